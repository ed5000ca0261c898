#pragma once
// A 2D triangle with its edges and outward unit edge normals, its edge lines optionally pushed
// outward by a margin: the light-map rasteriser finds a triangle's lumels with it.

#include <cmath>
#include <utility>

struct TriangleEdges2D {
    struct V2 {
        float x = 0, y = 0;
    };
    V2 corners[3];
    V2 edges[3];
    V2 normals[3];

    // Corners are put counter-clockwise (the first and last swap otherwise), then moved by
    // margin along their edge's normal.
    void Set(V2 p, V2 q, V2 r, float margin)
    {
        if ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x) <= 0)
            std::swap(p, r);
        corners[0] = p, corners[1] = q, corners[2] = r;
        for (int k = 0; k < 3; ++k) {
            const V2& a = corners[k];
            const V2& b = corners[(k + 1) % 3];
            edges[k] = {b.x - a.x, b.y - a.y};
            const float l = std::sqrt(edges[k].x * edges[k].x + edges[k].y * edges[k].y);
            normals[k] = l > 0 ? V2{edges[k].y / l, -edges[k].x / l} : V2{};
        }
        for (int k = 0; k < 3; ++k)
            corners[k] = {corners[k].x + margin * normals[k].x, corners[k].y + margin * normals[k].y};
    }
    // On the inner side of all three edge lines (the lines count as inside).
    bool Contains(V2 p) const
    {
        for (int k = 0; k < 3; ++k)
            if ((p.x - corners[k].x) * normals[k].x + (p.y - corners[k].y) * normals[k].y > 0)
                return false;
        return true;
    }
};
