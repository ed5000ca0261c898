#pragma once
// One flap of a door or window model (a leaf, a sash, a sliding panel): its box in the model's
// local frame and its kind. The scene's flap nodes and the plan's door symbols share this record.

#include <QString>
#include <cstdint>

#include "Classes/Base/pilVector3D.h"

struct FlapNodeProperties {
    pilVector3D<float> pos;
    pilVector3D<float> size;
    // 0 none, 1 to 4 the swing wedges, 101 sliding to the right, 102 sliding to the left.
    int32_t direction = 0;
    float maxAngle = 0;  // degrees
    QString Describe() const;
};
