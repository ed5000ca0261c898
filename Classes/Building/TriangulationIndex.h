#pragma once
// Lookup structures for the ear test of large polygons. They answer exactly what plain scans
// answer; they only skip points, edges and corners that cannot matter, so that clipping a
// polygon of thousands of corners does not test every point for every corner.

#include "Classes/Building/TriangulationPredicates.h"
#include "Platform/Graphics/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// Some of the source's points in a tree of boxes (split at the median, x and y in turn), for
// the question whether one lies in a triangle. Each box is bounded twice: upright, and turned
// along its points. A stretch of a curved or slanted wall makes a thin turned box, which the
// long thin ear triangles running beside it (fans along a corridor) pass without entering.
class TrianglePointTree {
public:
    // positions: the points to file, as positions in points (which must outlive the tree).
    TrianglePointTree(const std::vector<fw::Point>& points, std::vector<uint32_t> positions);

    // Calls visit(position) for every filed point that may lie in the closed triangle of the
    // given turn (+1 counter-clockwise, -1 clockwise), at least for all inside it or on its
    // sides, until visit answers true; answers whether one did.
    template <class Visit>
    bool anyInTriangle(const fw::Point& a, const fw::Point& b, const fw::Point& c, int turn, Visit visit) const;

private:
    struct Box {
        double minX, minY, maxX, maxY;  // upright, exact
        double ox, oy, ux, uy;          // the turned box's origin and axis u; v is u turned left
        double sMin, sMax, tMin, tMax;  // its extent along u and v, widened by margin_
        uint32_t begin, end;            // positions_[begin .. end)
        uint32_t children;              // index of the first of two children; 0 for a leaf
    };
    // The triangle of a query with what every box's test reads of it: its corners, the
    // directions of its sides and the margin each side's test allows.
    struct Query {
        Query(const fw::Point& a, const fw::Point& b, const fw::Point& c, int turn, double margin);
        fw::Point corner[3];
        double dx[3], dy[3], slack[3];
        int turn;
    };
    void build(uint32_t box, uint32_t begin, uint32_t end, bool alongX);
    // Whether the turned box lies wholly outside the triangle, by more than rounding could blur.
    bool separated(const Box& box, const Query& query) const;

    const std::vector<fw::Point>& points_;
    std::vector<uint32_t> positions_;
    // No more points than two leaves hold: no boxes, a plain scan of positions_ in their order.
    bool flat_ = false;
    std::vector<fw::Point> filed_;  // points_[positions_[i]], side by side for the leaf scans; each leaf in x order
    std::vector<Box> boxes_;
    uint32_t leafSize_ = 8;
    double margin_ = 0;  // far above the rounding of the projections, far below any plan distance
};

// A set of positions 0 .. n - 1 that answers the first member at or after a position, going
// round past the end.
class CornerSet {
public:
    explicit CornerSet(size_t n);
    CornerSet(const CornerSet&) = delete;  // words_ and summary_ point into bits_
    CornerSet& operator=(const CornerSet&) = delete;
    void insert(uint32_t position);
    void erase(uint32_t position);
    std::optional<uint32_t> nextFrom(uint32_t position) const;

private:
    std::optional<uint32_t> firstAtOrAfter(size_t position) const;
    size_t size_;
    std::vector<uint64_t> bits_;  // the words, then their summary: one allocation for both
    uint64_t small_[2] = {0, 0};  // the same for up to 64 positions, without an allocation
    uint64_t* words_;
    uint64_t* summary_;  // bit w: words_[w] is not empty
    size_t summarySize_;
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
bool TrianglePointTree::anyInTriangle(const fw::Point& a, const fw::Point& b, const fw::Point& c, int turn, Visit visit) const
{
    const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (flat_) {
        for (uint32_t i : positions_) {
            const fw::Point& q = points_[i];
            if (q.x >= minX && q.x <= maxX && q.y >= minY && q.y <= maxY && visit(i))
                return true;
        }
        return false;
    }
    if (boxes_.empty())
        return false;
    // Leaves are scanned without the turned boxes: a tree of one leaf needs no query.
    std::optional<Query> query;
    uint32_t pending[80];  // one sibling per level at most
    int count = 0;
    pending[count++] = 0;
    while (count > 0) {
        const Box& box = boxes_[pending[--count]];
        if (box.maxX < minX || box.minX > maxX || box.maxY < minY || box.minY > maxY)
            continue;
        if (box.children == 0) {
            // A few points in x order: their own upright bounds cost less than the turned box's
            // test.
            const fw::Point* first = filed_.data() + box.begin;
            const fw::Point* last = filed_.data() + box.end;
            for (const fw::Point* q = std::lower_bound(first, last, minX, [](const fw::Point& p, double x) { return p.x < x; });
                 q != last && q->x <= maxX; ++q) {
                if (q->y < minY || q->y > maxY)
                    continue;
                const uint32_t i = uint32_t(q - filed_.data());
                if (visit(positions_[i]))
                    return true;
            }
            continue;
        }
        if (turn != 0) {
            if (!query)
                query.emplace(a, b, c, turn, margin_);
            if (separated(box, *query))
                continue;
        }
        pending[count++] = box.children + 1;
        pending[count++] = box.children;
    }
    return false;
}
