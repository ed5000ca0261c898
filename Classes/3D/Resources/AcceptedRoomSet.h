#pragma once
// The render-state stack of a scene draw: each entry limits rendering to the rooms (ceiling groups)
// reachable from the camera and keeps the gaps that lie outside them.

#include "Platform/Core/Object.h"

#include <cstdint>
#include <vector>

namespace fw {
class Set;
}
class AccessorDoc;

// The building as a scene's render state walks it, seen through the accessor. Ceiling groups and
// gaps are the building's own objects, handled here only as identities.
struct IRenderSceneBuilding {
    virtual ~IRenderSceneBuilding() = default;
    // The plan centre and height of the 3D view's camera representation; false without one.
    virtual bool cameraPosition(AccessorDoc* accessor, double& x, double& y, double& height) = 0;

    struct Ceiling {
        fw::Object* group = nullptr;        // its ceiling group
        float floorPlane[4] = {0, 1, 0, 0};  // a x + b y + c z = d, y up
        float ceilingPlane[4] = {0, 1, 0, 0};
    };
    struct FloorCeilings {
        float stackHeightStart = 0;
        std::vector<Ceiling> ceilings;  // those containing the plan point
    };
    // Per floor, in stacking order, the floor's ceilings (as the accessor sees them) that contain (x, y).
    virtual std::vector<FloorCeilings> ceilingsAt(AccessorDoc* accessor, double x, double y) = 0;
    virtual bool roomHasVirtualWall(fw::Object* group) = 0;
    // The ceiling groups on the far side of the portal gaps of the group's room walls.
    virtual std::vector<fw::Object*> groupsBehindPortals(fw::Object* group, AccessorDoc* accessor) = 0;
    // The ceiling groups of other floors that stairs join to the group (same stair, other id).
    virtual std::vector<fw::Object*> groupsAcrossStairs(fw::Object* group, AccessorDoc* accessor) = 0;
    virtual int32_t groupID(fw::Object* group) = 0;
    // Uniques of the building's gaps that lie neither on the room walls of the groups nor in a free wall.
    virtual fw::Ref<fw::Set> gapsOutside(const std::vector<fw::Object*>& groups, AccessorDoc* accessor) = 0;

    static IRenderSceneBuilding& absent();
};

struct ARSState {
    std::vector<int32_t> ids;   // accepted ceiling-group ids; empty accepts every room
    fw::Object* cameraGroup = nullptr;  // not retained
    std::vector<fw::Object*> groups;    // the reached ceiling groups, camera's first; not retained
    bool noVirtualWalls = false;        // no reached room has a virtual wall
    fw::Ref<fw::Set> gapUniques;        // retained
    ARSState* below = nullptr;
    int32_t count() const { return int32_t(ids.size()); }
};

class AcceptedRoomSet {
public:
    AcceptedRoomSet() = default;
    ~AcceptedRoomSet();
    AcceptedRoomSet(const AcceptedRoomSet&) = delete;
    AcceptedRoomSet& operator=(const AcceptedRoomSet&) = delete;

    void PushState();  // an empty entry
    // An entry for the rooms reachable from the camera's room: its ceiling-group ids (0 first), the
    // camera's group and the gaps outside those rooms. Empty when the camera is in no room.
    void PushState_RenderScene(AccessorDoc* accessor);
    void PopState();   // logs when the stack is empty
    const ARSState* Top() const { return state; }
    int Depth() const;
    // A room is accepted when its id is in the top entry's list or that list is empty (or no entry exists).
    bool IsAccepted(int32_t roomId) const;

private:
    ARSState* state = nullptr;
};
