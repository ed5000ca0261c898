#pragma once
// The mesh pick ids of the surfaces that touch inside each room, linked in the pick-id registry so
// that a baker's shadow rays from one pass through its neighbours: the room's walls at each of its
// nodes, in a chain, and every wall of the room with the floor and ceiling surfaces of the group's
// ceilings. Links are only ever added (an id given back takes its own links with it), so a pass
// links only the groups whose links may differ from those it made last: groups new to the floor,
// or whose id, ceilings, triangles or room changed, and those whose room has a wall the maps step
// gave other side ids. (A wall's ids and a node's order of walls change with neither moving.) The
// registry then holds what linking every group gives.

#include <vector>

class AccessorDoc;
class CeilingGroup;
class Floor;

struct PickIdLinks {
    // Links the groups of the accessor's floor that may have changed; with everyGroup, all of them.
    static void link(AccessorDoc& accessor, bool everyGroup = false);
    // The groups the floor's last pass linked, in list order (not retained).
    static std::vector<const CeilingGroup*> lastLinked(Floor* floor);
    // Every pass links every group, the updater's way before (the bench's baseline).
    static bool& byFullPass();
};
