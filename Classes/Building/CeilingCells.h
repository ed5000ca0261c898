#pragma once
// Positions of a floor's ceilings sorted into cells of the plan by their corners' bounds, widened
// by the margin a ceiling's inner outline may lie beyond them. A point is looked for in its cell
// and among the ceilings kept for every point (no bounds, or over too many cells), in list order.
#include "Platform/Graphics/Geometry.h"
#include <QtGlobal>
#include <vector>

class CeilingCells {
public:
    // A ceiling's inner outline lies within its room's nodes widened by the widest wall.
    static constexpr double OutlineMargin = 200;

    // bounds[i] is the i-th ceiling's corner box (an empty rect where none is kept).
    void sort(const std::vector<fw::Rect>& bounds);
    void clear();
    // Calls visit(i) for every position that may hold the point, ascending. The point is a number.
    template <class Visit>
    void visit(const fw::Point& p, Visit&& visit) const
    {
        const std::vector<size_t>* cell = cellAt(p);
        size_t a = 0, b = 0;
        const size_t na = cell ? cell->size() : 0, nb = everywhere_.size();
        while (a < na || b < nb)
            visit((b >= nb || (a < na && (*cell)[a] < everywhere_[b])) ? (*cell)[a++] : everywhere_[b++]);
    }

private:
    const std::vector<size_t>* cellAt(const fw::Point& p) const;
    std::vector<std::vector<size_t>> cells_;  // positions, ascending
    std::vector<size_t> everywhere_;          // without bounds, or over too many cells
    double originX_ = 0, originY_ = 0, cell_ = 1;
    qint64 columns_ = 0, rows_ = 0;
};
