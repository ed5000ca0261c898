#pragma once
// Cuts one polygon of a Collada polygon set into triangles, on its 3D positions: degenerate
// corners are dropped, a polygon without notches becomes a fan, one with a notch is split at its
// first notch toward the nearest vertex inside the notch's angle, and each part cut the same way.

#include "Classes/3D/Resources/MeshMath.h"

#include <array>
#include <cstdint>
#include <vector>

struct ColladaTriangle {
    float positions[9] = {};
    float normals[9] = {};
    float texCoords[6] = {};
};

struct ColladaTriangleList {
    std::vector<ColladaTriangle> triangles;
    bool hasNormals = false;
    bool hasTexCoords = false;
};

namespace ColladaTriangulation {

struct Corner {
    double angle = 0;  // degrees
    bool notch = false;
    double cross = 0;
};

// anglesOfNotchesOnly: the angle of a corner that is no notch is left 0 (only notches' angles are read
// while cutting, and the arc cosine is most of a corner's cost).
Corner CornerAngle(const Vertex3f& p, const Vertex3f& c, const Vertex3f& n, bool anglesOfNotchesOnly = false);

// Each triangle as the numbers of its three corners in the polygon as given.
using CornerTriangles = std::vector<std::array<uint32_t, 3>>;
// Answers the number of triangles appended.
int TriangulatePolygon(const Vertex3f* positions, size_t count, CornerTriangles& triangles);
// The same with the corners' values copied; a triangle takes normals (texture coordinates) only
// where each of its corners has one. Normals and texture coordinates may be empty.
int TriangulatePolygon(const std::vector<Vertex3f>& positions, const std::vector<Vertex3f>& normals,
                       const std::vector<TexCoord2f>& texCoords, ColladaTriangleList& list);

}  // namespace ColladaTriangulation
