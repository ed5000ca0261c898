#pragma once
// What moves along when the selection is dragged (the nodes of selected walls, the doors and
// windows of walls whose both ends move), and mirroring the selected walls.

#include "Classes/FloorPlan/Manager.h"

#include "Platform/Core/Set.h"

class DependencyManager : public Manager {
    FW_OBJECT(DependencyManager, Manager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    // The selection updater calls this after every change of the selection.
    void selectionDidChange(AccessorDoc& accessor);
    fw::Set* dependenciesForDragging() const { return _dependenciesForDragging.get(); }
    fw::Set* dependentGaps() const { return _dependentGaps.get(); }
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    static fw::Ref<fw::Set> draggingDependenciesForSelectable(fw::Object* item, AccessorDoc& accessor);
    static fw::Ref<fw::Set> draggingDependenciesForSelectables(const fw::Array& items, AccessorDoc& accessor);
    static fw::Ref<fw::Set> dependentGapsForDraggingDependencies(const fw::Set& dependencies, AccessorDoc& accessor);

private:
    fw::Ref<fw::Set> _dependenciesForDragging = fw::make<fw::Set>();
    fw::Ref<fw::Set> _dependentGaps = fw::make<fw::Set>();
};

class FlipManager : public Manager {
    FW_OBJECT(FlipManager, Manager)
public:
    bool canFlip(AccessorDoc& accessor);
    void flip(AccessorDoc& accessor);
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}
};
