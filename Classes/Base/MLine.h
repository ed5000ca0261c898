#pragma once
// A plan line given by two points (centimetres).

#include "Platform/Graphics/Geometry.h"

struct MLine {
    fw::Point start;
    fw::Point end;
    constexpr MLine() = default;
    constexpr MLine(fw::Point s, fw::Point e) : start(s), end(e) {}
    constexpr MLine(double x1, double y1, double x2, double y2) : start(x1, y1), end(x2, y2) {}
    bool operator==(const MLine& o) const { return start == o.start && end == o.end; }
};
