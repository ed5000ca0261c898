#pragma once
// The convexity test and the area and centre of convex pieces.

#include "Classes/Model/INodeStub.h"
#include "Platform/Graphics/Geometry.h"

#include <cstdint>
#include <vector>

class ConvexQueue;

class ConvexUtils {
public:
    // Concave as soon as two consecutive corners turn different ways.
    static bool pointsAreConcave(const NodeStubList& points);
    static bool pointsAreConvex(const NodeStubList& points) { return !pointsAreConcave(points); }
    // Positions outside the points make the outline not convex.
    static bool indicesAreConvex(const std::vector<uint32_t>& indices, const NodeStubList& inPoints);
    static float areaOfConvexSQM(const ConvexQueue* convex);
    static fw::Point centerOfConvex(const ConvexQueue* convex);
    static std::vector<uint32_t> convexBreakIndicesFromPoints(const NodeStubList& points);

private:
    // The turning classes (first > 180, second > 180) at the corner W of E, O, W, B.
    static void _turnClasses(const NodeStubList& points, size_t i, bool* first, bool* second);
};
