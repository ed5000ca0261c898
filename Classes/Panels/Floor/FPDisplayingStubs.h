#pragma once
// The read-only stand-ins through which the floor properties sheet's preview shows one storey's
// items on its level: each answers what its item answers, except that its storey is the level (its
// floor unique, document and start height), the other items it names are the level's stand-ins of
// them, and every inspector change is refused. The sheet's own kinds add the level's edited wall
// height: node heights, free wall ends and ceiling planes follow it, floor planes do not.

#include "Classes/3D/Containers/DisplayingStubs.h"
#include "Classes/Base/MLine.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

class AccessorDoc;
class Building;
class Ceiling;
class CeilingGroup;
class DisplayingCeilingGroupStub;
class DisplayingGapStub;
class EditingFloorStub;
class FloorAssemblyContainer;
class Furniture;
class Gap;
class DocumentHandle;
class Node;
class PlaneDesc;
class Selectable;
class Stair;
class VirtualWall;
class Wall;

class DisplayingStub : public fw::Object, public InspectorEditable, public virtual IDisplayingStub {
    FW_OBJECT(DisplayingStub, fw::Object)
public:
    DisplayingStub* initWithItem(Selectable* item, EditingFloorStub* level);

    EditingFloorStub* level() const { return _level; }
    // The represented item (null once it is gone).
    Selectable* representedSelectable() const;
    bool isSelected() const { return false; }
    fw::Point centerPoint() const;
    fw::Rect closeBounds() const;

    // IDisplayingStub: the stub itself, its item's unique on its level.
    fw::Object* displayedObject() override { return this; }
    QString displayedUnique() override { return unique(); }
    QString displayedFloorUnique() override { return floorUnique(); }
    IDisplayingLevel* displayingLevel() const override;

    // InspectorEditable: the item's dictionaries and edit brackets, the level's storey, no changes.
    fw::Dictionary* properties() const override;
    fw::Dictionary* userInterfaceProperties() const override;
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    QString unique() override;
    QString floorUnique() override;
    Floor* floor() const override;
    Building* building() const override;
    DocumentHandle* document() const override;
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    void editDidEndForKey(const QString& key, AccessorServices* accessor) override;
    void setFloatPropertyForKey(const QString& key, float value, float min, float max) override;
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max) override;
    void setStringPropertyForKey(const QString& key, const QString& value) override;
    void setUIPropertiesForKey(const QString& key) override;
    void removeUIPropertiesForKey(const QString& key) override;
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    void fieldEditorsWillBeRebuilt(AccessorServices*) override {}

    // Brings the stub's containers in the sheet's preview up to date with its item on the level.
    // Carefully: what can travel through the preview scene's queue does; the rest is written
    // directly, under the write lock the caller holds. A room's group does nothing: its containers
    // only hold the rooms', which the rooms' stubs update.
    virtual void updateScreen(AccessorDoc& accessor, bool carefully);

protected:
    void refused(const char* selector) const;
    // The level's sheet's preview; null (logged with the operation) while none is built.
    FloorAssemblyContainer* assemblyContainer(const char* operation) const;
    void overwrittenBySubclasses(const char* selector) const;
    fw::WeakRef<Selectable> _item;
    EditingFloorStub* _level = nullptr;  // not retained: the level owns its stubs
};

class DisplayingNodeStub : public DisplayingStub, public DisplayingNodeShape {
    FW_OBJECT(DisplayingNodeStub, DisplayingStub)
public:
    Node* node() const;
    fw::Point origin() const;
    virtual float height() const;
    virtual float offsetToFloor() const;
    bool hasIntersectionPath() const;
    bool isSelected() const;
    bool isCursorNode() const { return false; }

    // IDisplayedNode: the node's polygon, at the heights above.
    float displayedHeight() override { return height(); }
    float displayedOffsetToFloor() override { return offsetToFloor(); }
    // The column's exterior shown (1) or not (0) as the delegate has the node in its selection,
    // the interior left as the caller set it; without a delegate the node's own answer.
    void displayedForcedOpacity(NodeForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                AccessorServices* accessor) override;

    // The junction's column, when it has one.
    void updateScreen(AccessorDoc& accessor, bool carefully) override;

protected:
    Node* shownNode() const override { return node(); }
};

class DisplayingCeilingStub : public DisplayingStub, public DisplayingCeilingShape {
    FW_OBJECT(DisplayingCeilingStub, DisplayingStub)
public:
    Ceiling* representedCeiling() const;
    QString ceilingGroupUnique() const;
    bool containsPoint(fw::Point point) const;
    fw::Point center() const;
    // The level's stand-in of the ceiling's group (logged when the level has none).
    DisplayingCeilingGroupStub* ceilingGroup() const;
    // The one room of the level below (above) with this room's shape; null with none or several.
    DisplayingCeilingStub* underlyingCeiling() const;
    DisplayingCeilingStub* overlyingCeiling() const;
    // The level's stand-ins of the openings in the room's walls, in the room's order (a missing
    // one logged and left out).
    std::vector<DisplayingGapStub*> gapsAttachedToRoomWalls() const;
    // Both sides; a missing side is logged and does not stop the other.
    void updateScreen(AccessorDoc& accessor, bool carefully) override;
    // Supplied by the panels' kinds: the base logs and answers none.
    virtual PlaneDesc* floorPlaneDesc();
    virtual PlaneDesc* ceilingPlaneDesc();

    // IDisplayedCeiling: the room's surfaces with the planes above.
    PlaneDesc* displayedFloorPlane() override { return floorPlaneDesc(); }
    PlaneDesc* displayedCeilingPlane() override { return ceilingPlaneDesc(); }

protected:
    Ceiling* shownCeiling() const override { return representedCeiling(); }
};

class DisplayingCeilingGroupStub : public DisplayingStub {
    FW_OBJECT(DisplayingCeilingGroupStub, DisplayingStub)
public:
    CeilingGroup* ceilingGroupItem() const;
    int cgid() const;
    bool containsPoint(fw::Point point) const;
    // Of the group: the model's, as for the furniture and stairs.
    Building* building() const override;
    DocumentHandle* document() const override;
};

// The three kinds of wall: a room wall (type 1), a free wall (2) and a room's virtual wall (3).
class DisplayingWallStub : public DisplayingStub, public DisplayingWallShape {
    FW_OBJECT(DisplayingWallStub, DisplayingStub)
public:
    DisplayingWallStub* initWithWall(Wall* wall, EditingFloorStub* level);
    Wall* wall() const;
    int wallType() const;
    bool isVirtualWall() const;
    bool isFreeWall() const;
    MLine leftLine() const;
    MLine rightLine() const;
    MLine originLine() const;
    MLine destinationLine() const;
    QString leftSideCeilingUnique() const;
    QString rightSideCeilingUnique() const;
    bool isCursorWall() const { return false; }
    // The level's stand-ins of the wall's end nodes, side rooms and openings.
    DisplayingNodeStub* originNode() const;
    DisplayingNodeStub* destinationNode() const;
    DisplayingCeilingStub* leftSideCeiling() const;
    DisplayingCeilingStub* rightSideCeiling() const;
    std::vector<DisplayingGapStub*> gaps() const;
    // The side rooms' planes, asked of the stand-ins (null without a side room).
    PlaneDesc* leftCeilingPlane() const;
    PlaneDesc* rightCeilingPlane() const;
    PlaneDesc* leftFloorPlane() const;
    PlaneDesc* rightFloorPlane() const;
    // The end heights as the wall reads them from its end nodes.
    virtual float originHeight() const;
    virtual float destinationHeight() const;
    virtual float originOffsetToFloor() const;
    virtual float destinationOffsetToFloor() const;

    // IDisplayedWall: the wall's outline with the heights above; its end nodes and side rooms are
    // the level's stand-ins of them.
    float displayedEndHeight(bool atOrigin, bool offset) override;
    // Each of the six sides shown (1) or not (0) as the delegate has it in its selection, the
    // panel shown; without a delegate the wall's own answer.
    void displayedForcedOpacity(WallForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                AccessorServices* accessor) override;

    void updateScreen(AccessorDoc& accessor, bool carefully) override;

protected:
    Wall* shownWall() const override { return wall(); }
    virtual int expectedWallType() const = 0;
};

class DisplayingRoomWallStub : public DisplayingWallStub {
    FW_OBJECT(DisplayingRoomWallStub, DisplayingWallStub)
protected:
    int expectedWallType() const override { return 1; }
};

class DisplayingFreeWallStub : public DisplayingWallStub {
    FW_OBJECT(DisplayingFreeWallStub, DisplayingWallStub)
protected:
    int expectedWallType() const override { return 2; }
};

class DisplayingRoomVirtualWallStub : public DisplayingWallStub {
    FW_OBJECT(DisplayingRoomVirtualWallStub, DisplayingWallStub)
public:
    VirtualWall* virtualWall() const;

protected:
    int expectedWallType() const override { return 3; }
};

class DisplayingGapStub : public DisplayingStub, public IDisplayedTemplateItem {
    FW_OBJECT(DisplayingGapStub, DisplayingStub)
public:
    // IDisplayedTemplateItem: the opening's model on the level, in the level's room map, placed
    // on the level's start.
    XMLSelectable* displayedTemplateItem() override;
    IFloor* displayedStorey() override;
    Transform3D displayedTransform() override;

    Gap* gap() const;
    fw::Point origin() const;
    fw::Size size() const;
    float angle() const;
    bool isDockedToWall() const;
    // The level's stand-in of the gap's wall; null without one.
    DisplayingWallStub* wall() const;
    // Refused: only the building's scene sets a gap's wall.
    DisplayingWallStub* wallSetBySF() const;
    // Supplied by the panels' kinds: the base logs.
    void updateScreen(AccessorDoc& accessor, bool carefully) override;
};

class DisplayingFurnitureStub : public DisplayingStub, public virtual IDisplayedTemplateItem {
    FW_OBJECT(DisplayingFurnitureStub, DisplayingStub)
public:
    // IDisplayedTemplateItem: the model on the level (its rooms' heights at the item's centre,
    // the level's room map), standing on the level's start.
    XMLSelectable* displayedTemplateItem() override;
    IFloor* displayedStorey() override;
    Transform3D displayedTransform() override { return makeTransform3D(); }

    Furniture* furniture() const;
    virtual bool isStair() const { return false; }
    QString incompletePath() const;
    // The furniture's placement standing on the level's start height.
    Transform3D makeTransform3D() const;
    Building* building() const override;
    DocumentHandle* document() const override;
    // Supplied by the panels' kinds: the base logs.
    void updateScreen(AccessorDoc& accessor, bool carefully) override;
};

class DisplayingStairStub : public DisplayingFurnitureStub, public IDisplayedStair {
    FW_OBJECT(DisplayingStairStub, DisplayingFurnitureStub)
public:
    Stair* stair() const;
    // IDisplayedStair: the flights on the stair's level and the levels above it that it reaches,
    // each with its edited heights and its own count of steps; the stair stands at 0.
    Transform3D displayedTransform() override;
    Stair* displayedStair() override { return stair(); }
    std::vector<IFloor*> displayedFloorsForStairModels() override;
    std::vector<std::pair<IFloor*, IFloor*>> displayedFloorPairsForStairPanels() override;
    int displayedStairCount(IFloor* storey) override;
    bool isStair() const override { return true; }
    // "floorSpan" as stored; what the panel's levels above the stair's own allow; the lesser.
    unsigned unclippedFloorSpan() const;
    unsigned maxPossibleFloorSpan() const;
    unsigned clippedFloorSpan() const;
    // The stair's level and the levels above it that it reaches, lowest first.
    std::vector<EditingFloorStub*> stairPanelFloors() const;
};

// The sheet's own kinds: heights follow the level's edited default wall height (its fpDelta).
class FPEditingNodeStub : public DisplayingNodeStub {
    FW_OBJECT(FPEditingNodeStub, DisplayingNodeStub)
public:
    float height() const override;
};

class FPEditingFreeWallStub : public DisplayingFreeWallStub {
    FW_OBJECT(FPEditingFreeWallStub, DisplayingFreeWallStub)
public:
    float originHeight() const override;
    float destinationHeight() const override;
    float originOffsetToFloor() const override;
    float destinationOffsetToFloor() const override;
};

class FPEditingCeilingStub : public DisplayingCeilingStub {
    FW_OBJECT(FPEditingCeilingStub, DisplayingCeilingStub)
public:
    // The floor plane as it is; the ceiling plane raised by the level's delta at every plan point
    // (a plane without a height component stays as it is).
    PlaneDesc* floorPlaneDesc() override;
    PlaneDesc* ceilingPlaneDesc() override;

private:
    fw::Ref<PlaneDesc> _raised;  // the last answer, kept while it is read
};

// The sheet's opening and furniture kinds: placed on the level's start height again.
class FPDisplayingGapStub : public DisplayingGapStub {
    FW_OBJECT(FPDisplayingGapStub, DisplayingGapStub)
public:
    void updateScreen(AccessorDoc& accessor, bool carefully) override;
};

class FPDisplayingFurnitureStub : public DisplayingFurnitureStub {
    FW_OBJECT(FPDisplayingFurnitureStub, DisplayingFurnitureStub)
public:
    void updateScreen(AccessorDoc& accessor, bool carefully) override;
};

// The sheet's stair kind. Its flights and openings are sized to its levels and built only with the
// preview (the sheet builds it anew when one of those levels changes); the container is only
// placed again.
class FPDisplayingStairStub : public DisplayingStairStub {
    FW_OBJECT(FPDisplayingStairStub, DisplayingStairStub)
public:
    void updateScreen(AccessorDoc& accessor, bool carefully) override;
};
