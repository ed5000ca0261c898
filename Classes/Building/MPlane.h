#pragma once
// A plane normal · P = d over the plan, with P = (x, height, y). The normal is not normalised.

#include "Classes/Base/pilVector3D.h"

struct MPlane {
    pilVector3D<float> normal;
    float d = -0.0f;

    MPlane() = default;
    MPlane(const MPlane&) = default;
    MPlane& operator=(const MPlane&) = default;
    // The plane through three plan points (x, y) at their heights h.
    MPlane(double x1, double y1, double h1, double x2, double y2, double h2, double x3, double y3, double h3);
};
