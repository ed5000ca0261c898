#pragma once
// An axis-aligned box: minimum and maximum corners. The empty box has every minimum at
// +infinity and every maximum at -infinity, so that extending it by any point gives that point.

#include "Classes/Base/pilVector3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

struct AABB {
    float minX = std::numeric_limits<float>::infinity();
    float minY = std::numeric_limits<float>::infinity();
    float minZ = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    float maxY = -std::numeric_limits<float>::infinity();
    float maxZ = -std::numeric_limits<float>::infinity();

    static AABB Empty() { return {}; }
    static AABB FromCorners(const pilVector3D<float>& lo, const pilVector3D<float>& hi)
    {
        return {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    }

    // A minimum at +infinity or a maximum at -infinity on any axis.
    bool IsEmpty() const
    {
        const float inf = std::numeric_limits<float>::infinity();
        return minX == inf || minY == inf || minZ == inf || maxX == -inf || maxY == -inf || maxZ == -inf;
    }
    // Some extent is +infinity.
    bool HasInfiniteExtent() const
    {
        const float inf = std::numeric_limits<float>::infinity();
        return maxX - minX == inf || maxY - minY == inf || maxZ - minZ == inf;
    }
    void Extend(const pilVector3D<float>& p)
    {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), minZ = std::min(minZ, p.z);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y), maxZ = std::max(maxZ, p.z);
    }
    void Merge(const AABB& o)
    {
        minX = std::min(minX, o.minX), minY = std::min(minY, o.minY), minZ = std::min(minZ, o.minZ);
        maxX = std::max(maxX, o.maxX), maxY = std::max(maxY, o.maxY), maxZ = std::max(maxZ, o.maxZ);
    }
    pilVector3D<float> Min() const { return {minX, minY, minZ}; }
    pilVector3D<float> Max() const { return {maxX, maxY, maxZ}; }
    bool operator==(const AABB& o) const
    {
        return minX == o.minX && minY == o.minY && minZ == o.minZ && maxX == o.maxX && maxY == o.maxY &&
               maxZ == o.maxZ;
    }
};
