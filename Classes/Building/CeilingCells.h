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
    // Files position i by its corner box in the cells sorted last, or takes it out again (the box
    // it was filed with): a box beyond them is kept for every point. Positions stay ascending.
    void file(size_t i, const fw::Rect& corners);
    void unfile(size_t i, const fw::Rect& corners);
    // How many positions are kept for every point.
    size_t everywhereCount() const { return everywhere_.size(); }
    // Whether a ceiling of this corner box would be filed in cells (not kept for every point).
    bool filesInCells(const fw::Rect& corners) const;
    // Calls visit(i) for every position filed where the area (a closed rectangle) reaches and
    // every position kept for every point; a position may come more than once.
    template <class Visit>
    void visitArea(const fw::Rect& area, Visit&& visit) const
    {
        for (size_t i : everywhere_)
            visit(i);
        qint64 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (!clippedSpan(area, x0, x1, y0, y1))
            return;
        for (qint64 y = y0; y <= y1; ++y)
            for (qint64 x = x0; x <= x1; ++x)
                for (size_t i : cells_[size_t(y * columns_ + x)])
                    visit(i);
    }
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
    // The cells of a widened corner box, when it lies within them and over few enough.
    bool span(const fw::Rect& corners, qint64& x0, qint64& x1, qint64& y0, qint64& y1) const;
    void refile(size_t i, const fw::Rect& corners, bool add);
    // The cells an area meets, clipped to them; false when it meets none.
    bool clippedSpan(const fw::Rect& area, qint64& x0, qint64& x1, qint64& y0, qint64& y1) const;
    std::vector<std::vector<size_t>> cells_;  // positions, ascending
    std::vector<size_t> everywhere_;          // without bounds, or over too many cells
    double originX_ = 0, originY_ = 0, cell_ = 1;
    qint64 columns_ = 0, rows_ = 0;
};
