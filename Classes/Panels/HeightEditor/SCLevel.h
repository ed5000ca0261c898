#pragma once
// One storey of the height editor: it makes and owns the editing stubs of its floor's ceilings,
// nodes and free-standing walls, remembers which one is selected, answers the heights of its rooms
// at a plan point from the edited planes, and stands in the editor's stack of levels so that the
// storeys above follow a raised ceiling while the panel is open.

#include "Classes/Building/StackBuilding.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"

#include "Platform/Core/Object.h"

#include <map>
#include <optional>
#include <vector>

class Floor;
class SCEditorController;

class SCLevel : public fw::Object, public IStackLevel {
    FW_OBJECT(SCLevel, fw::Object)
public:
    // The stubs made and the initial selected stub chosen: the sender's, else the first ceiling or
    // wall of the staged selection, else the floor's first ceiling or free wall.
    void initWithFloor(Floor* floor, SCEditorController* controller, fw::Object* sender, AccessorDoc& accessor);
    void connectWithStackBuilding(StackBuilding* stack);
    StackLayer* stackLayer() const;

    Floor* representedFloor() const { return _floor; }
    QString unique() const;
    SCEditorController* scEditorController() const { return _scEditorController; }

    const std::map<QString, fw::Ref<SCEditingStub>>& editingStubs() const { return _editingStubs; }
    SCEditingStub* editingStubForUnique(const QString& unique) const;
    const std::vector<fw::Ref<EditingCeilingStub>>& ceilingStubs() const { return _ceilingStubs; }
    const std::vector<fw::Ref<EditingFreeWallStub>>& freeWallStubs() const { return _freeWallStubs; }
    const std::map<QString, fw::Ref<EditingNodeStub>>& nodeStubs() const { return _nodeStubs; }
    // Every editing stub in a stable order: ceilings, nodes, free walls.
    std::vector<SCEditingStub*> allEditingStubs() const;
    SCEditingStub* selectedEditingStub() const { return _selectedEditingStub; }
    void setSelectedEditingStub(SCEditingStub* stub) { _selectedEditingStub = stub; }

    EditingCeilingStub* ceilingAtPt(const fw::Point& point) const;
    // The edited ceiling or floor plane's height over the point; none where no room covers it.
    std::optional<float> heightAtPt(const fw::Point& point) const;
    std::optional<float> offsetToFloorAtPt(const fw::Point& point) const;

    SCLevel* underlyingLevel() const;
    SCLevel* overlyingLevel() const;
    // Where the storey stands while editing (the stack's start) and in the building.
    float stackHeightStart() const;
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
    std::map<QString, fw::Ref<SCEditingStub>> _editingStubs;
    fw::Ref<fw::Array> _ceilings;
    SCEditingStub* _selectedEditingStub = nullptr;  // one of the own stubs
};
