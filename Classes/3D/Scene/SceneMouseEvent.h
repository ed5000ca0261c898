#pragma once
// The mouse records a 3D view hands to its scene: an event, and an event resolved into a hit.

#include "Classes/Base/pilVector3D.h"

#include <cstdint>

class ObjectNode;

struct SceneMouseEvent {
    int32_t kind = 0;  // 0 from the 3D view
    float x = 0;       // location in view coordinates
    float y = 0;
    uint64_t modifierFlags = 0;
};

struct SceneMouseHit {
    SceneMouseEvent event;
    pilVector3D<float> point;
    ObjectNode* node = nullptr;
    int32_t pickId = -1;
};
