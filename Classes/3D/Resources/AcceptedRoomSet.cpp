/*
 * Keeps a linked stack of render states and answers whether a room may be drawn. For a scene, the
 * camera's plan point and height pick the ceiling group it stands in, a search through portals and
 * stairs collects the groups reachable from there, and their ids become the accepted list.
 * Questions about the building go through the IRenderSceneBuilding seam. Only the top entry
 * decides, and an entry with no ids accepts every room, so a failed camera lookup hides nothing.
 */
#include "Classes/3D/Resources/AcceptedRoomSet.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/Set.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Answers as a building with no camera and no rooms. Since cameraPosition returns false,
// PushState_RenderScene leaves its new entry empty and every room stays accepted.
struct AbsentRenderSceneBuilding final : IRenderSceneBuilding {
    bool cameraPosition(AccessorDoc*, double&, double&, double&) override
    {
        fw::logMissing("RenderContext::PushState_RenderScene (camera representation)");
        return false;
    }
    std::vector<FloorCeilings> ceilingsAt(AccessorDoc*, double, double) override { return {}; }
    bool roomHasVirtualWall(fw::Object*) override { return false; }
    std::vector<fw::Object*> groupsBehindPortals(fw::Object*, AccessorDoc*) override { return {}; }
    std::vector<fw::Object*> groupsAcrossStairs(fw::Object*, AccessorDoc*) override { return {}; }
    int32_t groupID(fw::Object*) override { return 0; }
    fw::Ref<fw::Set> gapsOutside(const std::vector<fw::Object*>&, AccessorDoc*) override { return {}; }
};

// Height of the plan point on the plane, above the floor's start; none on a vertical plane.
bool roomPlaneHeight(const float plane[4], float stackStart, double x, double y, double& h)
{
    // A vertical plane has no single height above a plan point, and the division below needs a
    // non-zero b.
    if (plane[1] == 0)
        return false;
    // Solves a x + b y + c z = d for y, with the plan's y used as z. For the plane (0.5, 1, 0, 3),
    // a start of 3 and x = 2 this gives 3 + (3 - 1) / 1 = 5.
    h = double(stackStart) + (double(plane[3]) - double(plane[0]) * x - double(plane[2]) * y) / double(plane[1]);
    return std::isfinite(h);
}

fw::Object* cameraCeilingGroup(IRenderSceneBuilding& building, AccessorDoc* accessor, double x, double y, double h)
{
    for (const IRenderSceneBuilding::FloorCeilings& floor : building.ceilingsAt(accessor, x, y))
        for (const IRenderSceneBuilding::Ceiling& c : floor.ceilings) {
            double floorHeight = 0, ceilingHeight = 0;
            if (!roomPlaneHeight(c.floorPlane, floor.stackHeightStart, x, y, floorHeight) ||
                !roomPlaneHeight(c.ceilingPlane, floor.stackHeightStart, x, y, ceilingHeight))
                continue;
            // Both bounds are inclusive and the first match in the listed order wins, so a height
            // shared by two floors goes to the floor listed first. A room with a virtual wall is
            // passed over and the search goes on.
            if (floorHeight <= h && h <= ceilingHeight && c.group && !building.roomHasVirtualWall(c.group))
                return c.group;
        }
    return nullptr;
}

// Depth first from the group, through portals and then stairs; each group once, in the order reached.
void collectReachableGroups(IRenderSceneBuilding& building, AccessorDoc* accessor, fw::Object* start,
                            std::vector<fw::Object*>& reached)
{
    // Groups are marked when pushed, not when popped. A group with two reached neighbours is
    // therefore stacked once, and portals that lead in a circle still let the loop end.
    std::unordered_set<fw::Object*> seen{start};
    std::vector<fw::Object*> stack{start};
    // An explicit stack: a building of many rooms in a row must not exhaust the thread's stack.
    while (!stack.empty()) {
        fw::Object* group = stack.back();
        stack.pop_back();
        reached.push_back(group);
        std::vector<fw::Object*> next = building.groupsBehindPortals(group, accessor);
        const std::vector<fw::Object*> stairs = building.groupsAcrossStairs(group, accessor);
        next.insert(next.end(), stairs.begin(), stairs.end());
        // Pushed in reverse so that the first neighbour is visited first.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            if (*it && seen.insert(*it).second)
                stack.push_back(*it);
    }
}

}  // namespace

IRenderSceneBuilding& IRenderSceneBuilding::absent()
{
    static AbsentRenderSceneBuilding building;
    return building;
}
FW_SEAM_NAME(IRenderSceneBuilding);

AcceptedRoomSet::~AcceptedRoomSet()
{
    while (state) {
        ARSState* below = state->below;
        delete state;
        state = below;
    }
}

void AcceptedRoomSet::PushState()
{
    auto* entry = new ARSState();
    entry->below = state;
    state = entry;
}

void AcceptedRoomSet::PushState_RenderScene(AccessorDoc* accessor)
{
    // Pushed before any check that can return early, so each call needs exactly one PopState
    // whether or not a camera room was found.
    PushState();
    IRenderSceneBuilding& building = fw::Seam<IRenderSceneBuilding>::get();
    double x = 0, y = 0, h = 0;
    if (!building.cameraPosition(accessor, x, y, h))
        return;
    fw::Object* cameraGroup = cameraCeilingGroup(building, accessor, x, y, h);
    if (!cameraGroup)
        return;
    std::vector<fw::Object*> reached;
    collectReachableGroups(building, accessor, cameraGroup, reached);
    state->cameraGroup = cameraGroup;
    state->gapUniques = building.gapsOutside(reached, accessor);
    state->ids.reserve(reached.size() + 1);
    // With reached ids 4 and 7 the list becomes 0, 4, 7, so id 0 is accepted together with the
    // reached rooms.
    state->ids.push_back(0);
    for (fw::Object* group : reached)
        state->ids.push_back(building.groupID(group));
    // The camera's own room has already passed this test, so only another reached room can make
    // the flag false.
    state->noVirtualWalls = std::none_of(reached.begin(), reached.end(),
                                         [&](fw::Object* group) { return building.roomHasVirtualWall(group); });
    // Moved last, because the gaps, the ids and the flag above are all worked out from this list.
    state->groups = std::move(reached);
}

void AcceptedRoomSet::PopState()
{
    if (!state) {
        fw::logf("%s - %@ == NULL", "PopState", QStringLiteral("this->state"));
        return;
    }
    ARSState* below = state->below;
    delete state;
    state = below;
}

int AcceptedRoomSet::Depth() const
{
    int n = 0;
    for (const ARSState* s = state; s; s = s->below)
        ++n;
    return n;
}

bool AcceptedRoomSet::IsAccepted(int32_t roomId) const
{
    // Entries further down are not consulted, so pushing an empty entry lifts the limit until it
    // is popped.
    if (!state || state->ids.empty())
        return true;
    return std::find(state->ids.begin(), state->ids.end(), roomId) != state->ids.end();
}
