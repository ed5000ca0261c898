#pragma once
// One flap of a door or window model (a leaf, a sash, a sliding panel) as the plan draws it:
// its box in the model's local frame and its kind.

#include "Classes/Base/pilVector3D.h"

struct FlapNodeProperties {
    pilVector3D<float> pos;
    pilVector3D<float> size;
    // 0 none, 1 to 4 the swing wedges, 101 sliding to the right, 102 sliding to the left.
    int direction = 0;
    float maxangle = 0;  // degrees
};
