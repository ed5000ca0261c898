#pragma once
// One storey of the height editor: it makes and owns the editing stubs of its floor's ceilings,
// nodes and free-standing walls, remembers which one is selected, answers the heights of its rooms
// at a plan point from the edited planes, and stands in the editor's stack of levels so that the
// storeys above follow a raised ceiling while the panel is open. Towards the panel's scene it is
// the storey as edited: the containers are built from its floor's items as it shows them, its stubs
// for the edited rooms, walls and nodes, read-only stand-ins for the rooms' virtual walls.

#include "Classes/Building/StackBuilding.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"

#include "Platform/Core/Object.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class Floor;
class SCEditorController;

class SCLevel : public fw::Object, public IStackLevel, public IDisplayingLevel {
    FW_OBJECT(SCLevel, fw::Object)
public:
    // The stubs made and the initial selected stub chosen: the sender's, else the first ceiling or
    // wall of the staged selection, else the floor's first ceiling or free wall.
    void initWithFloor(Floor* floor, SCEditorController* controller, fw::Object* sender, AccessorDoc& accessor);
    void connectWithStackBuilding(StackBuilding* stack);
    StackLayer* stackLayer() const;

    Floor* representedFloor() const { return _floor; }
    QString unique() const override;
    SCEditorController* scEditorController() const { return _scEditorController; }

    const std::map<QString, fw::Ref<SCEditingStub>>& editingStubs() const { return _editingStubs; }
    SCEditingStub* editingStubForUnique(const QString& unique) const;
    const std::vector<fw::Ref<EditingCeilingStub>>& editingCeilingStubs() const { return _ceilingStubs; }
    const std::vector<fw::Ref<EditingFreeWallStub>>& editingFreeWallStubs() const { return _freeWallStubs; }
    const std::map<QString, fw::Ref<EditingNodeStub>>& editingNodeStubs() const { return _nodeStubs; }
    const std::map<QString, fw::Ref<EditingRoomWallStub>>& editingRoomWallStubs() const { return _roomWallStubs; }
    EditingRoomWallStub* roomWallForUnique(const QString& unique) const;
    EditingFreeWallStub* freeWallForUnique(const QString& unique) const;
    EditingCeilingStub* ceilingForUnique(const QString& unique) const;
    EditingNodeStub* nodeForUnique(const QString& unique) const;
    // Every editing stub in a stable order: ceilings, nodes, free walls.
    std::vector<SCEditingStub*> allEditingStubs() const;
    SCEditingStub* selectedEditingStub() const { return _selectedEditingStub; }
    void setSelectedEditingStub(SCEditingStub* stub) { _selectedEditingStub = stub; }

    // The part of the storey the panel's copy shows (items whose plan bounds meet the area), so that
    // opening on one room of a large plan builds its surroundings, not the whole storey; none shows
    // everything. The stubs stay for the whole storey.
    void setShownArea(const std::optional<fw::Rect>& area);
    const std::optional<fw::Rect>& shownArea() const { return _shownArea; }

    EditingCeilingStub* ceilingAtPt(const fw::Point& point) const;
    // The edited ceiling or floor plane's height over the point; none where no room covers it.
    std::optional<float> heightAtPt(const fw::Point& point) const;
    std::optional<float> offsetToFloorAtPt(const fw::Point& point) const;
    // How far the edited floors lift an item over where the model's floors put it: furniture on
    // the room it stands in, a door or window on the higher of the rooms beside its wall.
    float editedBaseRise(Furniture* furniture) const;
    float editedBaseRise(Gap* gap) const;
    // The storey's part of the panel's copy follows the edit: its mirror plane to its start in the
    // stack, its walls, junctions and rooms to their edited values, its openings and furniture to
    // the edited floors (the caller holds the scene's write lock, or the copy is not shown yet).
    void updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor);
    void placeItemsOnEditedFloors(AssemblyContainer& assembly);

    SCLevel* underlyingLevel() const override;
    SCLevel* overlyingLevel() const override;
    // Where the storey stands while editing (the stack's start) and in the building.
    float stackHeightStart() const override;
    float stackHeightStartInBuildingScene() const;
    float defaultWallHeight() const;
    // The sum of the default wall heights of this storey and all under it.
    float stackHeightStartWithoutCeilingPanel() const;
    float absoluteHeight(float h) const { return h + stackHeightStartWithoutCeilingPanel(); }
    float relativeHeight(float h) const { return h - stackHeightStartWithoutCeilingPanel(); }
    float convertHeight(float h, const SCLevel* fromLevel) const;

    void keepCurrentStateForFinalUndo(fw::Array& descs, AccessorDoc& accessor);
    // The stacked default wall height into the floor.
    void applyAndSetupFinalUndo(AccessorDoc& accessor);

    // IFloor: the storey as edited.
    QString sourceFloorUnique() const override { return unique(); }
    float stackHeightSize() const override;
    float ceilingPanelThickness() const override;
    bool hasFloorPanel() const override;
    bool hasCeilingPanel() const override;
    bool isGroundFloor() const override;
    bool isHighestFloor() const override;
    quint64 indexInBuilding() const override;
    fw::Object* getCeilingForUnique(const QString& unique, AccessorDoc& accessor) override;
    FloorRefs& floorRefs() override;

    // IDisplayingLevel: the floor's items the scene is built from; the stubs answer what is edited.
    std::vector<Wall*> roomWallStubs() override;
    std::vector<Wall*> freeWallStubs() override;
    std::vector<VirtualWall*> roomVirtualWallStubs() override;
    std::vector<Node*> nodeStubs() override;
    std::vector<Ceiling*> ceilingStubs() override;
    std::vector<CeilingGroup*> ceilingGroupStubs() override;
    std::vector<Gap*> gapStubs() override;
    std::vector<Stair*> stairStubs() override;
    std::vector<Furniture*> furnitureStubs() override;
    IDisplayedNode* displayingNodeForUnique(const QString& unique) override { return nodeForUnique(unique); }
    IDisplayedCeiling* displayingCeilingForUnique(const QString& unique) override { return ceilingForUnique(unique); }
    IDisplayedWall* displayingWallForUnique(const QString& unique) override;
    SCVirtualWallStandIn* virtualWallForUnique(const QString& unique) const;

    // IStackLevel.
    fw::Array* getCeilings(AccessorDoc& accessor) override;
    float ceilingPanelThickness() override;
    Floor* floor() override { return _floor; }
    const PlaneDesc* floorPlaneOf(Ceiling* ceiling) override;
    const PlaneDesc* ceilingPlaneOf(Ceiling* ceiling) override;

private:
    SCEditingStub* _initialEditingStub(fw::Object* sender, AccessorDoc& accessor) const;
    EditingCeilingStub* _ceilingStubFor(const Ceiling* ceiling) const;

    SCEditorController* _scEditorController = nullptr;  // not retained
    Floor* _floor = nullptr;                            // not retained
    StackLayer* _stackLayer = nullptr;                  // the editor's stack owns it
    std::vector<fw::Ref<EditingCeilingStub>> _ceilingStubs;
    std::vector<fw::Ref<EditingFreeWallStub>> _freeWallStubs;
    std::map<QString, fw::Ref<EditingNodeStub>> _nodeStubs;
    std::map<QString, fw::Ref<EditingRoomWallStub>> _roomWallStubs;
    // Look-ups of the stubs above, by unique and by item (every wall side asks for its room).
    std::unordered_map<QString, EditingCeilingStub*> _ceilingStubsByUnique;
    std::unordered_map<const Ceiling*, EditingCeilingStub*> _ceilingStubsByItem;
    std::unordered_map<QString, EditingFreeWallStub*> _freeWallStubsByUnique;
    // The floor's items the scene shows read-only, made with the stubs.
    std::vector<VirtualWall*> _roomVirtualWalls;
    std::map<QString, fw::Ref<SCVirtualWallStandIn>> _virtualWallStandIns;
    std::vector<CeilingGroup*> _ceilingGroups;
    std::vector<Gap*> _gaps;
    std::vector<Furniture*> _furniture;
    std::vector<Stair*> _stairs;
    fw::Ref<fw::Array> _shownItems;  // holds the items above
    std::map<QString, fw::Ref<SCEditingStub>> _editingStubs;
    fw::Ref<fw::Array> _ceilings;
    SCEditingStub* _selectedEditingStub = nullptr;  // one of the own stubs
    // What the panel's copy is built from: everything, or what meets the shown area.
    struct Shown {
        std::vector<Wall*> roomWalls, freeWalls;
        std::vector<VirtualWall*> virtualWalls;
        std::vector<Node*> nodes;
        std::vector<Ceiling*> ceilings;
        std::vector<CeilingGroup*> groups;
        std::vector<Gap*> gaps;
        std::vector<Furniture*> furniture;
        std::vector<Stair*> stairs;
        std::vector<SCEditingStub*> stubs;
        std::vector<SCVirtualWallStandIn*> standIns;
    };
    std::optional<fw::Rect> _shownArea;
    std::optional<Shown> _shown;  // none while everything is shown
};
