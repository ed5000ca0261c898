#pragma once
// A camera's world transform at the eye looking at the target (its -z towards the target, y up;
// straight down the plan's -y is up on the picture), for the tests that aim a scene's camera.

#include "Classes/Base/pilTransform3D.h"

#include <cmath>

inline pilTransform3D<float> lookAtTransform(const pilVector3D<float>& eye, const pilVector3D<float>& target)
{
    const pilVector3D<float> back = (eye - target).Normalized();
    const pilVector3D<float> up = std::fabs(back.y) > 0.99f ? pilVector3D<float>(0, 0, -1) : pilVector3D<float>(0, 1, 0);
    const pilVector3D<float> right = up.Cross(back).Normalized();
    pilTransform3D<float> t;
    t.xAxis = right;
    t.yAxis = back.Cross(right);
    t.zAxis = back;
    t.translation = eye;
    return t;
}
