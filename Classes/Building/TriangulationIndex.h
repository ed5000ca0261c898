#pragma once
// Lookup structures for the ear test of large polygons. Both answer exactly what the plain
// scans answer (the same containment rule on the same points and edges); they only skip
// points and edges that cannot matter, so that clipping a polygon of thousands of corners
// does not test every point and every edge for every corner.

#include "Platform/Graphics/Geometry.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// The source's points on a grid of about one point per cell.
class TrianglePointGrid {
public:
    explicit TrianglePointGrid(const std::vector<fw::Point>& points);

    // Calls visit(position) for every point that may lie strictly inside the triangle (at
    // least all that do) until visit answers true; answers whether one did.
    template <class Visit>
    bool anyInTriangle(const fw::Point& a, const fw::Point& b, const fw::Point& c, Visit visit) const;

private:
    int cellX(double x) const;
    int cellY(double y) const;
    // The columns the triangle may reach within the rows around one row.
    std::pair<int, int> columnsInRow(const fw::Point& a, const fw::Point& b, const fw::Point& c, int row) const;

    int columns_ = 1, rows_ = 1;
    double minX_ = 0, minY_ = 0, cellW_ = 1, cellH_ = 1;
    std::vector<uint32_t> cellStart_;  // points of cell i: positions_[cellStart_[i] .. cellStart_[i + 1])
    std::vector<uint32_t> positions_;
};

// The outline of the points not yet clipped, with its edges filed by height, for the test
// whether a point lies inside it (non-zero winding, points on the outline outside).
class RemainingOutline {
public:
    // positions: the outline in boundary order, as positions in points.
    RemainingOutline(const std::vector<fw::Point>& points, const std::vector<uint64_t>& positions);

    // The corner at `position` is clipped: its neighbours are joined.
    void remove(uint64_t position);
    bool containsPoint(const fw::Point& p);

private:
    int band(double y) const;
    void file(uint32_t from, uint32_t to);

    const std::vector<fw::Point>& points_;
    std::vector<uint32_t> next_, previous_;
    std::vector<bool> alive_;
    size_t count_ = 0;
    std::multiset<double> xs_, ys_;
    int bands_ = 1;
    double minY_ = 0, bandH_ = 1;
    // Edges (from, to) by the bands they span; entries of edges gone since are dropped when met.
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> filed_;
};

template <class Visit>
bool TrianglePointGrid::anyInTriangle(const fw::Point& a, const fw::Point& b, const fw::Point& c, Visit visit) const
{
    if (positions_.empty())
        return false;
    const int r0 = cellY(std::min({a.y, b.y, c.y})), r1 = cellY(std::max({a.y, b.y, c.y}));
    for (int r = r0; r <= r1; ++r) {
        const auto [c0, c1] = columnsInRow(a, b, c, r);
        for (int col = c0; col <= c1; ++col) {
            const size_t cell = size_t(r) * size_t(columns_) + size_t(col);
            for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                if (visit(positions_[i]))
                    return true;
            }
        }
    }
    return false;
}
