/*
 * Sorts ceiling positions into a uniform grid, so that a point is tested against the few ceilings
 * near it. sort() lays the grid out from the widened boxes and fills it; file() and unfile() then
 * change single entries without moving the grid. A position is held either by the cells its
 * widened box covers or by the list kept for every point, and span() makes that choice for later
 * changes. Both kinds of list stay ascending, because visit() merges them into list order.
 */
#include "Classes/Building/CeilingCells.h"

#include <algorithm>
#include <cmath>

namespace {
// A box over exactly 64 cells, such as 8 by 8, is still filed in them; 9 by 8 makes 72 and goes to
// the list kept for every point. This bounds the work and memory one large ceiling costs.
constexpr qint64 MostCellsOfACeiling = 64;
}  // namespace

void CeilingCells::clear()
{
    cells_.clear(), everywhere_.clear();
    columns_ = rows_ = 0;
}

void CeilingCells::sort(const std::vector<fw::Rect>& corners)
{
    clear();
    std::vector<fw::Rect> bounds;
    bounds.reserve(corners.size());
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, area = 0;
    for (fw::Rect b : corners) {
        // An empty rect stays unwidened, so the filing loop below can still recognise it.
        if (b != fw::Rect()) {
            b = fw::Rect(b.origin.x - OutlineMargin, b.origin.y - OutlineMargin, b.size.width + 2 * OutlineMargin,
                         b.size.height + 2 * OutlineMargin);
            minX = std::min(minX, b.origin.x), minY = std::min(minY, b.origin.y);
            maxX = std::max(maxX, b.origin.x + b.size.width), maxY = std::max(maxY, b.origin.y + b.size.height);
            area += b.size.width * b.size.height;
        }
        bounds.push_back(b);
    }
    // Without a usable extent no grid is laid: cells_ stays empty and each point is tested against
    // all positions. The negated comparison also catches a NaN area.
    if (bounds.empty() || !(area > 0) || !std::isfinite(maxX - minX) || !std::isfinite(maxY - minY)) {
        for (size_t i = 0; i < bounds.size(); ++i)
            everywhere_.push_back(i);
        return;
    }
    // About one ceiling a cell; bounded before the conversion, as a read plan's far-off ceiling
    // would overflow the integer.
    cell_ = std::max(1.0, std::sqrt(area / double(bounds.size())));
    originX_ = minX, originY_ = minY;
    // Two corner boxes of 600 by 600 side by side widen to 1000 by 1000 each, so a cell is 1000
    // wide; the extent of 1600 by 1000 gives 2 columns and 2 rows.
    columns_ = qint64(std::min(4096.0, std::floor((maxX - minX) / cell_) + 1));
    rows_ = qint64(std::min(4096.0, std::floor((maxY - minY) / cell_) + 1));
    // Where the cap of 4096 cut the count, cells grow until they span the extent again. The tiny
    // factor keeps the far edge's index below the count.
    cell_ = std::max({cell_, (maxX - minX) / double(columns_), (maxY - minY) / double(rows_)}) * (1 + 1e-9);
    cells_.resize(size_t(columns_ * rows_));
    for (size_t i = 0; i < bounds.size(); ++i) {
        const fw::Rect& b = bounds[i];
        if (b == fw::Rect()) {
            everywhere_.push_back(i);
            continue;
        }
        const qint64 x0 = qint64((b.origin.x - originX_) / cell_), x1 = qint64((b.origin.x + b.size.width - originX_) / cell_);
        const qint64 y0 = qint64((b.origin.y - originY_) / cell_), y1 = qint64((b.origin.y + b.size.height - originY_) / cell_);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > MostCellsOfACeiling) {
            everywhere_.push_back(i);
            continue;
        }
        for (qint64 y = std::max<qint64>(0, y0); y <= std::min(rows_ - 1, y1); ++y)
            for (qint64 x = std::max<qint64>(0, x0); x <= std::min(columns_ - 1, x1); ++x)
                cells_[size_t(y * columns_ + x)].push_back(i);
    }
}

const std::vector<size_t>* CeilingCells::cellAt(const fw::Point& p) const
{
    // The negated comparisons turn away NaN as well, before anything is converted to an integer.
    // On null, visit() still goes through the positions kept for every point.
    if (cells_.empty() || !(p.x >= originX_) || !(p.y >= originY_))
        return nullptr;
    const double fx = (p.x - originX_) / cell_, fy = (p.y - originY_) / cell_;
    if (!(fx < double(columns_)) || !(fy < double(rows_)))
        return nullptr;
    return &cells_[size_t(qint64(fy) * columns_ + qint64(fx))];
}

namespace {
fw::Rect widened(const fw::Rect& b)
{
    return fw::Rect(b.origin.x - CeilingCells::OutlineMargin, b.origin.y - CeilingCells::OutlineMargin,
                    b.size.width + 2 * CeilingCells::OutlineMargin, b.size.height + 2 * CeilingCells::OutlineMargin);
}

void insertAscending(std::vector<size_t>& at, size_t i)
{
    at.insert(std::lower_bound(at.begin(), at.end(), i), i);
}

void eraseAscending(std::vector<size_t>& at, size_t i)
{
    if (auto it = std::lower_bound(at.begin(), at.end(), i); it != at.end() && *it == i)
        at.erase(it);
}
}  // namespace

// False means the position belongs in everywhere_. A box only partly inside the cells is refused
// too, since cellAt() finds no cell for a point in the part outside.
bool CeilingCells::span(const fw::Rect& corners, qint64& x0, qint64& x1, qint64& y0, qint64& y1) const
{
    if (cells_.empty() || corners == fw::Rect())
        return false;
    const fw::Rect b = widened(corners);
    const double fx0 = (b.origin.x - originX_) / cell_, fx1 = (b.origin.x + b.size.width - originX_) / cell_;
    const double fy0 = (b.origin.y - originY_) / cell_, fy1 = (b.origin.y + b.size.height - originY_) / cell_;
    // Within the cells: a point beyond them looks at no cell.
    if (!(fx0 >= 0 && fy0 >= 0 && fx1 < double(columns_) && fy1 < double(rows_)))
        return false;
    x0 = qint64(fx0), x1 = qint64(fx1), y0 = qint64(fy0), y1 = qint64(fy1);
    return (x1 - x0 + 1) * (y1 - y0 + 1) <= MostCellsOfACeiling;
}

bool CeilingCells::clippedSpan(const fw::Rect& area, qint64& x0, qint64& x1, qint64& y0, qint64& y1) const
{
    if (cells_.empty())
        return false;
    const double fx0 = (area.origin.x - originX_) / cell_, fx1 = (area.origin.x + area.size.width - originX_) / cell_;
    const double fy0 = (area.origin.y - originY_) / cell_, fy1 = (area.origin.y + area.size.height - originY_) / cell_;
    if (!(fx1 >= 0 && fy1 >= 0 && fx0 < double(columns_) && fy0 < double(rows_)))
        return false;
    // Clamped while still double, so a huge area cannot overflow the conversion: from -2.5 to 1.2
    // becomes columns 0 to 1.
    x0 = qint64(std::max(0.0, std::floor(fx0))), y0 = qint64(std::max(0.0, std::floor(fy0)));
    x1 = qint64(std::min(double(columns_ - 1), std::floor(fx1))), y1 = qint64(std::min(double(rows_ - 1), std::floor(fy1)));
    return true;
}

bool CeilingCells::filesInCells(const fw::Rect& corners) const
{
    qint64 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    return span(corners, x0, x1, y0, y1);
}

void CeilingCells::file(size_t i, const fw::Rect& corners) { refile(i, corners, true); }

void CeilingCells::unfile(size_t i, const fw::Rect& corners) { refile(i, corners, false); }

// Adding and removing share one choice of lists, so a position is found again only with the same
// box and the grid unchanged since it was filed.
void CeilingCells::refile(size_t i, const fw::Rect& corners, bool add)
{
    auto at = [&](std::vector<size_t>& list) { add ? insertAscending(list, i) : eraseAscending(list, i); };
    qint64 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!span(corners, x0, x1, y0, y1)) {
        at(everywhere_);
        return;
    }
    for (qint64 y = y0; y <= y1; ++y)
        for (qint64 x = x0; x <= x1; ++x)
            at(cells_[size_t(y * columns_ + x)]);
}
