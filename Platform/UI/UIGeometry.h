/*
 * Small inline helpers over Rect and Point, in which a rect without positive width and height
 * counts as empty.
 */
#pragma once
// Rect arithmetic the UI layer needs internally.

#include "Platform/Graphics/Geometry.h"

#include <algorithm>

namespace fw::uigeom {

// The negated comparisons make a NaN size count as empty too.
inline bool empty(const Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }
inline double maxX(const Rect& r) { return r.origin.x + r.size.width; }
inline double maxY(const Rect& r) { return r.origin.y + r.size.height; }
inline bool contains(const Rect& r, const Point& p)
{
    // The far edges are outside, so a point on the edge shared by two adjacent rects belongs to
    // just one.
    return p.x >= r.origin.x && p.x < maxX(r) && p.y >= r.origin.y && p.y < maxY(r);
}
inline Rect unite(const Rect& a, const Rect& b)
{
    if (empty(a)) return empty(b) ? Rect() : b;
    if (empty(b)) return a;
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    return Rect(x0, y0, std::max(maxX(a), maxX(b)) - x0, std::max(maxY(a), maxY(b)) - y0);
}
inline Rect intersect(const Rect& a, const Rect& b)
{
    const double x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
    const double x1 = std::min(maxX(a), maxX(b)), y1 = std::min(maxY(a), maxY(b));
    // Rects that merely touch give the default Rect, not a strip of zero width.
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
inline Rect fromPoints(const Point& a, const Point& b)
{
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

}  // namespace fw::uigeom
