#pragma once
// The render-state stack of a scene draw: each entry limits rendering to the rooms (ceiling groups)
// reachable from the camera and keeps the gaps that lie outside them.

#include "Platform/Core/Object.h"

#include <cstdint>
#include <vector>

namespace fw {
class Set;
}

struct ARSState {
    std::vector<int32_t> ids;   // accepted ceiling-group ids; empty accepts every room
    fw::Object* cameraGroup = nullptr;  // not retained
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
    void PopState();   // logs when the stack is empty
    const ARSState* Top() const { return state; }
    int Depth() const;
    // A room is accepted when its id is in the top entry's list or that list is empty (or no entry exists).
    bool IsAccepted(int32_t roomId) const;

private:
    ARSState* state = nullptr;
};
