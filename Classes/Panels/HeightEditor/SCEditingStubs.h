#pragma once
// The height editor's editable proxies of one storey's rooms, free-standing walls and nodes. The
// editor never changes the model while it is open: a ceiling stub keeps its own copies of the
// room's floor and ceiling planes, a node stub its own height and floor offset, and everything the
// panel shows and its handles read is taken from these copies. On Apply the stubs describe the
// model values they are about to change (for the one final undo step) and write them.

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/DisplayingStubs.h"
#include "Classes/Panels/HeightEditor/SCConnectInfos.h"
#include "Classes/Panels/HeightEditor/SCSelections.h"
#include "Classes/Transactions/UndoSCCommands.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <map>
#include <vector>

class Ceiling;
class EditingCeilingStub;
class EditingNodeStub;
class Node;
class PlaneDesc;
class SCEditorController;
class SCLevel;
class VirtualWall;
class Wall;

// A selection delegate that owns nothing of the panel's scene: what the editor hands the scene
// while nothing is selected, and what every editing stub answers unless its kind says otherwise.
class SCOwnsNothingOfTheScene : public IAssemblySelectionDelegate {
public:
    QString selectedFloorUnique() override { return QString(); }
    bool wallsLeftSideIsPartOfSelection(Wall*) override { return false; }
    bool wallsRightSideIsPartOfSelection(Wall*) override { return false; }
    bool wallsTopSideIsPartOfSelection(Wall*) override { return false; }
    bool wallsBottomSideIsPartOfSelection(Wall*) override { return false; }
    bool wallsOriginSideIsPartOfSelection(Wall*) override { return false; }
    bool wallsDestinationSideIsPartOfSelection(Wall*) override { return false; }
    bool nodeIsPartOfSelection(Node*) override { return false; }
    bool ceilingIsPartOfSelection(Ceiling*) override { return false; }
    bool gapIsPartOfSelection(Gap*) override { return false; }
    bool stairIsPartOfSelection(Stair*) override { return false; }
    bool furnitureIsPartOfSelection(Furniture*) override { return false; }
};

// Every editing stub stands for its item on its level in the panel's scene (the containers read
// the edited values through it, and hold and pick the item itself) and says which parts of the
// scene belong to it while selected.
class SCEditingStub : public fw::Object, public ISCEditingStub, public virtual IDisplayingStub,
                      public SCOwnsNothingOfTheScene {
    FW_OBJECT(SCEditingStub, fw::Object)
public:
    SCEditorController* scEditorController() const { return _scEditorController; }
    SCLevel* level() const { return _level; }
    virtual fw::Object* representedObject() const = 0;
    virtual SCSelection* selection() const { return nullptr; }
    const std::vector<fw::Ref<ConnectInfo>>& cinfos() const { return _cinfos; }
    std::vector<ConnectInfo*> cinfosForCurrentKey() const;
    virtual bool canBeSelectedInEditor() const { return false; }
    virtual bool usesNodeUnique(const QString& nodeUnique) const { return false; }
    // The edited height for the current key at a node (the snapping's question).
    virtual float heightForNodeUnique(const QString& nodeUnique);
    // The stub became selected, or its selection or the key mode changed.
    virtual void updateAfterSelectionChange(AccessorDoc& accessor);
    virtual void keepCurrentStateForFinalUndo(fw::Array& descs, AccessorDoc& accessor) {}
    virtual void applyAndSetupFinalUndo(AccessorDoc& accessor) {}
    // The item's containers in the panel's copy take the edited values (the caller holds the
    // scene's write lock).
    virtual void updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor) {}

    // ISCEditingStub.
    QString unique() const override { return _unique; }
    QString floorUnique() const override;
    QString nameForUndoChangeHeightCmd(AccessorDoc& accessor) override;
    QString nameForUndoModifyTriangleSelectionCmd(AccessorDoc& accessor) override;
    QString nameForUndoSelectSCEditingStubCmd(AccessorDoc& accessor) override;

    // IDisplayingStub: the item, on the level.
    fw::Object* displayedObject() override { return representedObject(); }
    QString displayedUnique() override { return _unique; }
    QString displayedFloorUnique() override { return floorUnique(); }
    IDisplayingLevel* displayingLevel() const override;

    // IAssemblySelectionDelegate: the building's selected storey.
    QString selectedFloorUnique() override;

protected:
    void _initStub(const QString& unique, SCLevel* level, SCEditorController* controller);
    void _forbidden(const char* operation, const char* why) const;

    std::vector<fw::Ref<ConnectInfo>> _cinfos;

private:
    QString _unique;
    SCLevel* _level = nullptr;                          // not retained
    SCEditorController* _scEditorController = nullptr;  // not retained
};

// A room's ceiling: its two planes, one corner handle per room node and one plane handle per key.
class EditingCeilingStub : public SCEditingStub, public DisplayingCeilingShape {
    FW_OBJECT(EditingCeilingStub, SCEditingStub)
public:
    void initWithCeiling(Ceiling* ceiling, SCLevel* level, SCEditorController* controller, AccessorDoc& accessor);
    Ceiling* ceiling() const { return _ceiling.get(); }
    fw::Object* representedObject() const override;
    QString name() const;

    SCTriangleSelection* triangleSelection() const { return _selection.get(); }
    SCSelection* selection() const override { return _selection.get(); }
    PlaneDesc* floorPlaneDesc() const { return _floorPlaneDesc.get(); }
    PlaneDesc* ceilingPlaneDesc() const { return _ceilingPlaneDesc.get(); }
    // The scene's rooms stand on the edited copies.
    PlaneDesc* displayedFloorPlane() override { return _floorPlaneDesc.get(); }
    PlaneDesc* displayedCeilingPlane() override { return _ceilingPlaneDesc.get(); }
    // "height" the ceiling copy, "offsetToFloor" the floor copy; another key logs.
    PlaneDesc* planeDescForKey(const QString& key) const;
    PlaneDesc* planeDescForCurrentKey() const;
    PlaneDesc* planeDescForKey(const QString& key, PlaneDesc** counterPart) const;

    // The room's nodes in order, a point just inside the room at each, and its shape.
    QStringList nodeUniques() const;
    fw::Point innerPointOriginForNodeUnique(const QString& nodeUnique) const;
    std::vector<fw::Point> innerPoints() const;
    bool containsPoint(const fw::Point& point) const;
    fw::Rect closeBounds() const;
    QStringList nodeUniquesForSCTriangle() const;

    CCInfo* ccinfoForKey(const QString& key) const;
    CCInfo* ccinfoForCurrentKey() const;
    std::vector<NCInfo*> ncinfosForCurrentKey() const;
    std::vector<NCInfo*> ncinfosForCurrentKeysCounterPart() const;
    NCInfo* ncinfoForKey(const QString& key, const QString& nodeUnique) const;
    NCInfo* ncinfoForCurrentKeyAndNodeUnique(const QString& nodeUnique) const;
    LCInfo* makeLCInfo(NCInfo* ncinfo1, NCInfo* ncinfo2);
    void destroyLCInfo(LCInfo* lcinfo);

    bool canBeSelectedInEditor() const override { return true; }
    bool usesNodeUnique(const QString& nodeUnique) const override;
    float heightForNodeUnique(const QString& nodeUnique) override;
    void keepCurrentStateForFinalUndo(fw::Array& descs, AccessorDoc& accessor) override;
    void applyAndSetupFinalUndo(AccessorDoc& accessor) override;
    QString nameForUndoChangeHeightCmd(AccessorDoc& accessor) override;
    QString nameForUndoModifyTriangleSelectionCmd(AccessorDoc& accessor) override;
    QString nameForUndoSelectSCEditingStubCmd(AccessorDoc& accessor) override;
    void updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor) override;

    // The room's walls, corners, floor, ceiling, the openings in its walls and the items standing
    // in it.
    bool wallsLeftSideIsPartOfSelection(Wall* wall) override { return _isOwnSide(wall, true); }
    bool wallsRightSideIsPartOfSelection(Wall* wall) override { return _isOwnSide(wall, false); }
    bool wallsTopSideIsPartOfSelection(Wall* wall) override;
    bool wallsBottomSideIsPartOfSelection(Wall* wall) override { return wallsTopSideIsPartOfSelection(wall); }
    bool wallsOriginSideIsPartOfSelection(Wall* wall) override { return wallsTopSideIsPartOfSelection(wall); }
    bool wallsDestinationSideIsPartOfSelection(Wall* wall) override { return wallsTopSideIsPartOfSelection(wall); }
    bool nodeIsPartOfSelection(Node* node) override;
    bool ceilingIsPartOfSelection(Ceiling* ceiling) override;
    bool gapIsPartOfSelection(Gap* gap) override;
    bool stairIsPartOfSelection(Stair* stair) override;
    bool furnitureIsPartOfSelection(Furniture* furniture) override;

protected:
    Ceiling* shownCeiling() const override { return _ceiling.get(); }

private:
    void _makeNCInfosWithKey(const QString& key);
    void _makeCCInfoWithKey(const QString& key);
    QString _roomUndoName(const char* key, AccessorDoc& accessor) const;
    bool _isOwnSide(Wall* wall, bool leftFirst) const;
    bool _containsItemAt(const fw::Point& point) const;

    fw::Ref<Ceiling> _ceiling;
    fw::Ref<SCTriangleSelection> _selection;
    fw::Ref<PlaneDesc> _floorPlaneDesc, _ceilingPlaneDesc;
};

// A node of the storey: the edited end values that the free walls meeting there share.
class EditingNodeStub : public SCEditingStub, public DisplayingNodeShape {
    FW_OBJECT(EditingNodeStub, SCEditingStub)
public:
    void initWithNode(Node* node, SCLevel* level, SCEditorController* controller);
    Node* node() const { return _node.get(); }
    fw::Object* representedObject() const override;
    float height() const { return _height; }
    void setHeight(float height) { _height = height; }
    float offsetToFloor() const { return _offsetToFloor; }
    void setOffsetToFloor(float offset) { _offsetToFloor = offset; }
    void updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor) override;

    // The scene's junction stands at the edited values.
    float displayedHeight() override { return _height; }
    float displayedOffsetToFloor() override { return _offsetToFloor; }

protected:
    Node* shownNode() const override { return _node.get(); }

private:
    fw::Ref<Node> _node;
    float _height = 0, _offsetToFloor = 0;
};

// A free-standing wall: a handle per end and key and one per key for the whole wall.
class EditingFreeWallStub : public SCEditingStub, public DisplayingWallShape {
    FW_OBJECT(EditingFreeWallStub, SCEditingStub)
public:
    void initWithWall(Wall* wall, SCLevel* level, SCEditorController* controller,
                      const std::map<QString, fw::Ref<EditingNodeStub>>& nodeStubs);
    Wall* wall() const { return _wall.get(); }
    fw::Object* representedObject() const override;
    SCSelection* selection() const override { return _selection.get(); }
    EditingNodeStub* originNodeStub() const { return _originNodeStub; }
    EditingNodeStub* destinationNodeStub() const { return _destinationNodeStub; }
    QString originNodeUnique() const;
    QString destinationNodeUnique() const;

    float hvalForNodeUnique(const QString& nodeUnique, const QString& key) const;
    void setHVal(float value, const QString& nodeUnique, const QString& key);
    float originHeightForKey(const QString& key) const;
    float destinationHeightForKey(const QString& key) const;
    HCInfo* hcinfoForCurrentKey() const;
    std::vector<FCInfo*> fcinfos() const;
    std::vector<FCInfo*> fcinfosForCurrentKey() const;
    FCInfo* fcinfoForCurrentKeyAndNodeUnique(const QString& nodeUnique) const;

    bool canBeSelectedInEditor() const override { return true; }
    bool usesNodeUnique(const QString& nodeUnique) const override;
    float heightForNodeUnique(const QString& nodeUnique) override;
    void keepCurrentStateForFinalUndo(fw::Array& descs, AccessorDoc& accessor) override;
    void applyAndSetupFinalUndo(AccessorDoc& accessor) override;
    QString nameForUndoChangeHeightCmd(AccessorDoc& accessor) override;
    QString nameForUndoModifyTriangleSelectionCmd(AccessorDoc& accessor) override;
    QString nameForUndoSelectSCEditingStubCmd(AccessorDoc& accessor) override;
    void updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor) override;

    // The scene's wall stands between its ends' edited values.
    float displayedEndHeight(bool atOrigin, bool offset) override;

    // The wall itself, its two ends and the openings in it.
    bool wallsLeftSideIsPartOfSelection(Wall* wall) override { return _isSelf(wall); }
    bool wallsRightSideIsPartOfSelection(Wall* wall) override { return _isSelf(wall); }
    bool wallsTopSideIsPartOfSelection(Wall* wall) override { return _isSelf(wall); }
    bool wallsBottomSideIsPartOfSelection(Wall* wall) override { return _isSelf(wall); }
    bool wallsOriginSideIsPartOfSelection(Wall* wall) override { return _isSelf(wall); }
    bool wallsDestinationSideIsPartOfSelection(Wall* wall) override { return _isSelf(wall); }
    bool nodeIsPartOfSelection(Node* node) override;
    bool gapIsPartOfSelection(Gap* gap) override;

protected:
    Wall* shownWall() const override { return _wall.get(); }

private:
    bool _isSelf(Wall* wall) const;
    EditingNodeStub* _endStub(const QString& nodeUnique, const char* operation) const;
    fw::Ref<Wall> _wall;
    fw::Ref<SCFreeWallStubSelection> _selection;
    EditingNodeStub* _originNodeStub = nullptr;  // the level's, not retained
    EditingNodeStub* _destinationNodeStub = nullptr;
};

// A wall between rooms: it edits nothing itself; its faces follow the edited planes of the rooms
// on either side (the level's ceiling stubs), its ends the level's node stubs.
class EditingRoomWallStub : public SCEditingStub, public DisplayingWallShape {
    FW_OBJECT(EditingRoomWallStub, SCEditingStub)
public:
    void initWithWall(Wall* wall, SCLevel* level, EditingCeilingStub* leftSideCeilingStub,
                      EditingCeilingStub* rightSideCeilingStub, SCEditorController* controller,
                      const std::map<QString, fw::Ref<EditingNodeStub>>& nodeStubs);
    void init();  // refused
    Wall* wall() const { return _wall.get(); }
    fw::Object* representedObject() const override;
    EditingCeilingStub* leftSideCeilingStub() const { return _leftSideCeilingStub; }
    EditingCeilingStub* rightSideCeilingStub() const { return _rightSideCeilingStub; }
    // The side room's edited plane; null without a room on that side.
    PlaneDesc* leftCeilingPlane() const;
    PlaneDesc* rightCeilingPlane() const;
    PlaneDesc* leftFloorPlane() const;
    PlaneDesc* rightFloorPlane() const;

    // Without a room on either side the wall stands between its end nodes' edited values.
    float displayedEndHeight(bool atOrigin, bool offset) override;
    void updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor) override;

protected:
    Wall* shownWall() const override { return _wall.get(); }

private:
    float _endValue(bool atOrigin, bool offset) const;
    fw::Ref<Wall> _wall;
    EditingCeilingStub* _leftSideCeilingStub = nullptr;  // the level's, not retained
    EditingCeilingStub* _rightSideCeilingStub = nullptr;
    EditingNodeStub* _originNodeStub = nullptr;
    EditingNodeStub* _destinationNodeStub = nullptr;
};

// A room's virtual wall as the level shows it: read-only, standing on the level's edited nodes
// and rooms. It is no editing stub: nothing of it is edited or selected.
class SCVirtualWallStandIn : public fw::Object, public DisplayingWallShape {
    FW_OBJECT(SCVirtualWallStandIn, fw::Object)
public:
    void initWithWall(VirtualWall* wall, SCLevel* level);
    VirtualWall* virtualWall() const { return _wall.get(); }

    fw::Object* displayedObject() override;
    QString displayedUnique() override;
    QString displayedFloorUnique() override;
    IDisplayingLevel* displayingLevel() const override;
    // Its end nodes' edited values.
    float displayedEndHeight(bool atOrigin, bool offset) override;
    // Its container in the panel's copy takes the edited values (the caller holds the scene's
    // write lock).
    void updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor);

protected:
    Wall* shownWall() const override;

private:
    fw::Ref<VirtualWall> _wall;
    SCLevel* _level = nullptr;  // not retained
};
