#include "Classes/Building/TriangulationIndex.h"

#include "Classes/Base/PlanPolygon.h"

#include <algorithm>
#include <cmath>

namespace {

int sideFor(size_t count) { return std::max(1, int(std::ceil(std::sqrt(double(count))))); }

// Cell of a coordinate; floor of a quotient by a positive step keeps the order of coordinates.
int cellOf(double v, double origin, double step, int count) { return std::clamp(int(std::floor((v - origin) / step)), 0, count - 1); }

}  // namespace

TrianglePointGrid::TrianglePointGrid(const std::vector<fw::Point>& points)
{
    if (points.empty())
        return;
    double maxX = points[0].x, maxY = points[0].y;
    minX_ = maxX;
    minY_ = maxY;
    for (const fw::Point& p : points) {
        minX_ = std::min(minX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    columns_ = rows_ = sideFor(points.size());
    cellW_ = maxX > minX_ ? (maxX - minX_) / columns_ : 1.0;
    cellH_ = maxY > minY_ ? (maxY - minY_) / rows_ : 1.0;
    const size_t cells = size_t(columns_) * size_t(rows_);
    std::vector<uint32_t> cellOfPoint(points.size());
    cellStart_.assign(cells + 1, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        cellOfPoint[i] = uint32_t(size_t(cellY(points[i].y)) * size_t(columns_) + size_t(cellX(points[i].x)));
        ++cellStart_[cellOfPoint[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    positions_.resize(points.size());
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < points.size(); ++i)
        positions_[fill[cellOfPoint[i]]++] = uint32_t(i);
}

int TrianglePointGrid::cellX(double x) const { return cellOf(x, minX_, cellW_, columns_); }
int TrianglePointGrid::cellY(double y) const { return cellOf(y, minY_, cellH_, rows_); }

std::pair<int, int> TrianglePointGrid::columnsInRow(const fw::Point& a, const fw::Point& b, const fw::Point& c, int row) const
{
    // The triangle's extent in x over the band of this row and its two neighbours: wide
    // enough that rounding of the cells' borders cannot leave a point out.
    const double y0 = minY_ + (row - 1) * cellH_, y1 = minY_ + (row + 2) * cellH_;
    double lo = 0, hi = 0;
    bool any = false;
    auto take = [&](double x) {
        lo = any ? std::min(lo, x) : x;
        hi = any ? std::max(hi, x) : x;
        any = true;
    };
    const fw::Point* corners[3] = {&a, &b, &c};
    for (int e = 0; e < 3; ++e) {
        const fw::Point& u = *corners[e];
        const fw::Point& v = *corners[(e + 1) % 3];
        const double eLo = std::min(u.y, v.y), eHi = std::max(u.y, v.y);
        if (eHi < y0 || eLo > y1)
            continue;
        if (u.y == v.y) {
            take(u.x);
            take(v.x);
            continue;
        }
        for (double y : {std::max(eLo, y0), std::min(eHi, y1)})
            take(u.x + (y - u.y) * (v.x - u.x) / (v.y - u.y));
    }
    if (!any)
        return {1, 0};
    return {std::max(cellX(lo) - 1, 0), std::min(cellX(hi) + 1, columns_ - 1)};
}

RemainingOutline::RemainingOutline(const std::vector<fw::Point>& points, const std::vector<uint64_t>& positions)
    : points_(points), next_(points.size()), previous_(points.size()), alive_(points.size(), false), count_(positions.size())
{
    if (positions.empty())
        return;
    double maxY = points[size_t(positions[0])].y;
    minY_ = maxY;
    for (size_t i = 0; i < positions.size(); ++i) {
        const uint32_t p = uint32_t(positions[i]);
        next_[p] = uint32_t(positions[i + 1 == positions.size() ? 0 : i + 1]);
        previous_[p] = uint32_t(positions[i == 0 ? positions.size() - 1 : i - 1]);
        alive_[p] = true;
        xs_.insert(points[p].x);
        ys_.insert(points[p].y);
        minY_ = std::min(minY_, points[p].y);
        maxY = std::max(maxY, points[p].y);
    }
    bands_ = sideFor(positions.size());
    bandH_ = maxY > minY_ ? (maxY - minY_) / bands_ : 1.0;
    filed_.resize(size_t(bands_));
    for (uint64_t p : positions)
        file(uint32_t(p), next_[size_t(p)]);
}

int RemainingOutline::band(double y) const { return cellOf(y, minY_, bandH_, bands_); }

void RemainingOutline::file(uint32_t from, uint32_t to)
{
    const double a = points_[from].y, b = points_[to].y;
    const int last = band(std::max(a, b));
    for (int i = band(std::min(a, b)); i <= last; ++i)
        filed_[size_t(i)].emplace_back(from, to);
}

void RemainingOutline::remove(uint64_t position)
{
    const uint32_t c = uint32_t(position);
    if (!alive_[c])
        return;
    const uint32_t p = previous_[c], n = next_[c];
    alive_[c] = false;
    next_[p] = n;
    previous_[n] = p;
    xs_.erase(xs_.find(points_[c].x));
    ys_.erase(ys_.find(points_[c].y));
    --count_;
    file(p, n);
}

bool RemainingOutline::containsPoint(const fw::Point& p)
{
    // The same rule as PlanPolygon::containsPoint: only edges that reach the point's height
    // can cross its ray or carry it.
    if (count_ < 3 || !(p.x > *xs_.begin() && p.x < *xs_.rbegin() && p.y > *ys_.begin() && p.y < *ys_.rbegin()))
        return false;
    std::vector<std::pair<uint32_t, uint32_t>>& edges = filed_[size_t(band(p.y))];
    int winding = 0;
    for (size_t i = 0; i < edges.size();) {
        const auto [from, to] = edges[i];
        if (!alive_[from] || next_[from] != to) {
            edges[i] = edges.back();  // an edge clipped away since
            edges.pop_back();
            continue;
        }
        if (!PlanPolygon::windingStep(points_[from], points_[to], p, winding))
            return false;
        ++i;
    }
    return winding != 0;
}
