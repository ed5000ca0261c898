#pragma once
// Which items a copy or an undo must describe besides the chosen ones: a wall needs its nodes and
// takes its doors and windows along; a ceiling stands for its room's walls and nodes; deleting a
// node takes its walls with it, and a wall's deletion changes the rooms around it.

#include "Platform/Core/Array.h"

class AccessorDoc;

class CPDependencyManager {
public:
    // The items to describe for a copy: no lone nodes, the walls' nodes and gaps, the ceilings'
    // rooms, no camera and no room surfaces.
    static fw::Ref<fw::Array> dependenciesForItems(const fw::Array& items, AccessorDoc& accessor);
    // Everything a deletion of the items removes or changes, each object once.
    static fw::Ref<fw::Array> fullUndoDependenciesForItems(const fw::Array& items, AccessorDoc& accessor);

    static void removeAllNodes(fw::Array& items);
    static void removeAllCeilings(fw::Array& items);
    static void addDependentObjects(fw::Array& items);
    static void removeCameraRep(fw::Array& items, AccessorDoc& accessor);
};
