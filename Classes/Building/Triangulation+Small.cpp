// The clipping of rings on arrays. Where no two corners share a point, the general loop's twin
// tests pass at once, no corner is dropped as repeated and its point table is the identity;
// this is that loop, step for step and in the same order, on arrays of the ring's size class
// (on the stack up to 512 corners, one allocation beyond), so the triangles are the same.
#include "Classes/Building/Triangulation.h"

#include "Classes/Building/TriangulationIndex.h"
#include "Classes/Building/TriangulationPredicates.h"

#include <algorithm>
#include <type_traits>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

bool below(const fw::Point& a, const fw::Point& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// Room for N items that are not set up until written: zeroing the arrays of a small ring
// would cost more than clipping it.
template <class T, uint32_t N>
struct SmallRingStorage {
    SmallRingStorage() {}
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }
    union {
        T items[N];
    };
};

// The triangles clip() makes of a convex ring (see SmallRingClipper::convex): a fan from the
// last corner, whose last triangle it leaves out where the cross product comes out zero.
[[gnu::always_inline]] inline void fanInline(const fw::Point* o, uint32_t n, std::vector<Triangulation::Corners>& triangles)
{
    const fw::Point &a = o[n - 3], &b = o[n - 2], &c = o[n - 1];
    const bool last = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) != 0;
    // Into the caller's array (empty), which mostly has room already.
    triangles.reserve(n - 2);
    for (uint32_t k = 0; k + 3 < n; ++k)
        triangles.push_back({n - 1, k, k + 1});
    if (last)
        triangles.push_back({n - 3, n - 2, n - 1});
}

// Out of line where the clipper's frame is set up already: inline there, it costs the rings
// that are not convex.
[[gnu::noinline]] void fan(const fw::Point* o, uint32_t n, std::vector<Triangulation::Corners>& triangles)
{
    fanInline(o, n, triangles);
}

// Whether four corners are convex as SmallRingClipper::convex says, found before any of its
// arrays is set up (most rooms are rectangles). Four turns the same way, each strictly less
// than half a turn, add up to a whole number of turns below two: one, so the ring winds once
// and has one low corner without counting them.
bool isConvexQuadrilateral(const fw::Point* o)
{
    const int turn = triangulation::orientation(o[3], o[0], o[1]);
    return turn != 0 && triangulation::orientation(o[0], o[1], o[2]) == turn && triangulation::orientation(o[1], o[2], o[3]) == turn
        && triangulation::orientation(o[2], o[3], o[0]) == turn;
}

// 0, 1, 2, ...: the links of a fresh ring are runs of it.
template <class Index, uint32_t N>
struct Ascending {
    Index values[N + 1];
    constexpr Ascending() : values()
    {
        for (uint32_t i = 0; i <= N; ++i)
            values[i] = Index(i);
    }
};

// The bounds of an ear, which a blocking corner must be in before the exact test.
struct EarBounds {
    double minX, maxX, minY, maxY;
};

// Whether the blocking corner q, none of the ear's corners, keeps the ear a, b, c (of the
// outline's turn) from being clipped: in its bounds (in x too unless the caller's scan already
// is) and in the closed triangle. The new side c, a is tried first, as it leaves out most
// corners beside a long ear, but where only the exact test decides it (a corner on or next to
// its line, as in rows of teeth) after the ear's own sides: all three must hold.
template <bool kCheckX = true>
[[gnu::always_inline]] inline bool blocksEarApart(const fw::Point& q, const fw::Point& a, const fw::Point& b, const fw::Point& c, int turn,
                                                  const EarBounds& box)
{
    if ((kCheckX && (q.x < box.minX || q.x > box.maxX)) || q.y < box.minY || q.y > box.maxY)
        return false;
    const int side = triangulation::filteredOrientation(c, a, q);
    if (side == -turn)
        return false;
    if (triangulation::orientation(a, b, q) * turn < 0 || triangulation::orientation(b, c, q) * turn < 0)
        return false;
    return side != triangulation::kUndecided || triangulation::exactOrientation(c, a, q) * turn >= 0;
}

// The same for a blocking corner read by its point, which may be one of the ear's corners.
template <bool kCheckX = true>
[[gnu::always_inline]] inline bool blocksEar(const fw::Point& q, const fw::Point& a, const fw::Point& b, const fw::Point& c, int turn,
                                             const EarBounds& box)
{
    return q != a && q != b && q != c && blocksEarApart<kCheckX>(q, a, b, c, turn, box);
}

// The side of the blocking corners' grid for rings of up to n corners: about two corners a
// cell when all but a few block.
constexpr uint32_t gridSideFor(uint32_t n)
{
    uint32_t side = 16;
    while (2 * side * side < n)
        side *= 2;
    return side;
}

template <uint32_t N>
class SmallRingClipper {
public:
    static_assert(N <= 65536, "positions are kept in 16 bits");
    using Index = std::conditional_t<N <= 256, uint8_t, uint16_t>;
    static constexpr uint32_t kWords = (N + 63) / 64;
    // Above this many words of untried corners a summary word per 64 of them is kept, so that
    // finding the next untried corner does not read every word.
    static constexpr bool kSummary = kWords > 16;
    static constexpr uint32_t kSummaryWords = kSummary ? (kWords + 63) / 64 : 1;
    // Up to a word of corners the blocking ones are the bits of a mask, read in place by
    // position: an ear test leaves its own corners out by their bits and compares no points.
    static constexpr bool kMaskBlockers = N <= 64;

    // Reads the corners; false where two of them share a point.
    bool load(const fw::Point* points, uint32_t n);
    static constexpr uint32_t kPairwiseCorners = 10;
    // A ring whose corners all turn one way, strictly, and that has one corner lower (in y,
    // then x) than both its neighbours winds once round: its sides turn less than half a turn
    // each and go up from such a corner once per turn. So it is convex, and any three of its
    // corners in ring order turn as it does: every ear clip() tries is taken and no corner
    // folds. It tries the first corner with the last as its previous one, then the corner
    // after each ear, so the triangles fan from the last corner and the last three corners
    // are the last triangle. Such a ring needs neither the hash nor the links; load() says.
    bool convex() const { return convex_; }  // then fan() clips it
    // Clips into the caller's array (empty), which it leaves with some of the triangles where
    // it gives false: every corner fails with area left.
    bool clip(std::vector<Triangulation::Corners>& triangles);

private:
    bool hashFindsNoSharedPoint();
    void remove(uint32_t corner);
    bool foldsBack(uint32_t corner);
    void dropFolds(uint32_t& position);
    bool enclosesNoArea();
    // The same where three corners are left, inline: every clipping ends with it.
    [[gnu::always_inline]] inline bool lastThreeEncloseNoArea()
    {
        // The sum of enclosesNoArea for three corners: the terms of the sides from and back to
        // the first corner are zero, and the middle one is the cross product. The three in
        // line are the middle corner's turn, mostly known by now.
        const uint32_t middle = next_[first_];
        const fw::Point &o = o_[first_], &p = o_[middle], &q = o_[next_[middle]];
        const double term = (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
        return std::fabs(term) <= 1e-12 * std::fabs(term) || turnOf(middle) == 0;
    }
    bool isEar(uint32_t a, uint32_t b, uint32_t c);
    // afterClip: the turn `from` would have once the ear is clipped, where the test needs it.
    [[gnu::always_inline]] inline bool diagonalStartsInside(uint32_t from, uint32_t toward, uint32_t to, bool fromStart, int8_t& afterClip);
    // The turn at a corner with its neighbours now. Kept until one of them changes: the test
    // is exact, so the same three points in any cyclic order give the same answer.
    int turnOf(uint32_t c)
    {
        if (turnAt_[c] == kUnknown)
            turnAt_[c] = int8_t(triangulation::orientation(o_[previous_[c]], o_[c], o_[next_[c]]));
        return turnAt_[c];
    }
    bool tryToRemove(uint32_t corner);
    // The first untried corner at or after the position, going round; N when there is none.
    uint32_t nextUntried(uint32_t position) const;
    void insert(uint32_t c)
    {
        untried_[c / 64] |= uint64_t(1) << (c % 64);
        if constexpr (kSummary)
            summary_[c / 4096] |= uint64_t(1) << (c / 64 % 64);
    }
    void erase(uint32_t c)
    {
        const uint64_t left = untried_[c / 64] &= ~(uint64_t(1) << (c % 64));
        if constexpr (kSummary) {
            if (left == 0)
                summary_[c / 4096] &= ~(uint64_t(1) << (c / 64 % 64));
        }
    }
    void push(uint32_t c) { folds_[foldCount_++] = Index(c); }
    void record(uint32_t p, uint32_t c, uint32_t n) { triangles_->push_back({p, c, n}); }
    std::vector<Triangulation::Corners>* triangles_ = nullptr;  // the caller's, with room for all

    uint32_t size_ = 0;
    bool convex_ = false;
    const fw::Point* o_ = nullptr;  // the caller's points, read in place
    Index next_[N], previous_[N];
    static constexpr int8_t kUnknown = 2;
    int8_t turnAt_[N];
    uint32_t first_ = 0, count_ = 0;
    int turn_ = 0;
    uint64_t untried_[kWords];
    uint64_t summary_[kSummaryWords];  // bit w % 64 of word w / 64: untried_[w] is not empty
    // The corners that may block an ear (see cornersThatMayBlock). A few are kept in x order,
    // so that a test reads only those in the triangle's x range; many are filed in the cells
    // of a grid over their bounds, row by row, so that it reads the cells the triangle's
    // bounds reach, a run of each row.
    SmallRingStorage<fw::Point, N> blockers_;
    double blockerX_[N];
    uint32_t blockerCount_ = 0;
    uint64_t blockerMask_ = 0;
    static constexpr uint32_t kUnsortedBlockers = 8;
    bool sorted_ = true;
    void fileBlockers(const Index* picked);
    bool anyBlockerInGrid(const fw::Point& a, const fw::Point& b, const fw::Point& c, const EarBounds& box) const;
    // The cell of a coordinate: never less for a larger one, so a range of coordinates maps to
    // the cells between those of its ends.
    static uint32_t cellOf(double v, double origin, double scale, uint32_t cells)
    {
        const double t = (v - origin) * scale;
        return t >= double(cells - 1) ? cells - 1 : t > 0 ? uint32_t(t) : 0;
    }
    uint32_t columnOf(double x) const { return cellOf(x, gridMinX_, scaleX_, columns_); }
    uint32_t rowOf(double y) const { return cellOf(y, gridMinY_, scaleY_, rows_); }
    static constexpr uint32_t kGridSide = gridSideFor(N);
    static constexpr bool kMayFile = N > 64;
    // Large rings whose blocking corners leave most cells of the grid empty (along a line or
    // a circle: combs, stars) file them in the general loop's point tree instead, whose turned
    // boxes keep the long thin ears beside them out; spread corners read fewer in the grid.
    static constexpr bool kMayUseTree = N > 512;
    struct PointTree {
        std::vector<fw::Point> points;
        std::optional<TrianglePointTree> tree;
    };
    struct NoPointTree {};
    // Left out below that size: setting it up and taking it down cost a share of a small ring.
    [[no_unique_address]] std::conditional_t<kMayUseTree, PointTree, NoPointTree> tree_;
    bool grid_ = false;
    uint32_t columns_ = 1, rows_ = 1;
    double gridMinX_ = 0, gridMinY_ = 0, gridMaxX_ = 0, gridMaxY_ = 0, scaleX_ = 0, scaleY_ = 0;
    uint16_t cellStart_[kMayFile ? kGridSide * kGridSide + 1 : 1];
    // Each fold left out pushes two and pops one, so twice the corners and the two of a clip.
    Index folds_[2 * N + 4];
    uint32_t foldCount_ = 0;
    // Scratch of the loading, here rather than on the stack, which could not hold it for large
    // rings: the open hash of the points, the blocking corners (in ring order, which clip()
    // reads once more for the first folds) and their cells.
    using Bucket = std::conditional_t<N < 256, uint8_t, std::conditional_t<N < 65536, uint16_t, uint32_t>>;
    static constexpr uint32_t kBuckets = std::bit_ceil(2 * N);
    Bucket buckets_[kBuckets];
    Index picked_[N];
    uint16_t cellAt_[kMayFile ? N : 1];
    uint16_t fill_[kMayFile ? kGridSide * kGridSide : 1];
};

template <uint32_t N>
bool SmallRingClipper<N>::load(const fw::Point* points, uint32_t n)
{
    size_ = n;
    o_ = points;
    uint32_t low = 0;
    // With a mask of blocking corners, those turning either way are marked as the turns are
    // taken, which saves a second pass.
    uint64_t left = 0, right = 0;
    auto keep = [&](uint32_t i, int turn) {
        turnAt_[i] = int8_t(turn);
        if constexpr (kMaskBlockers) {
            left |= uint64_t(turn > 0) << i;
            right |= uint64_t(turn < 0) << i;
        }
    };
    keep(0, triangulation::orientation(o_[size_ - 1], o_[0], o_[1]));
    for (uint32_t i = 1; i + 1 < size_; ++i) {
        keep(i, triangulation::orientation(o_[i - 1], o_[i], o_[i + 1]));
        if (below(o_[i], o_[low]))
            low = i;
    }
    keep(size_ - 1, triangulation::orientation(o_[size_ - 2], o_[size_ - 1], o_[0]));
    if (below(o_[size_ - 1], o_[low]))
        low = size_ - 1;
    // The outline's turn is that of its lowest corner, which no other corner is on where the
    // ring is clipped here.
    turn_ = turnAt_[low] != 0 ? turnAt_[low] : triangulation::outlineOrientation(o_, size_);
    blockerCount_ = 0;
    if constexpr (kMaskBlockers) {
        // Those that do not turn as the outline does; with no turn, those that turn.
        const uint64_t all = ~uint64_t(0) >> (64 - size_);
        const uint64_t mask = turn_ > 0 ? all & ~left : turn_ < 0 ? all & ~right : left | right;
        blockerMask_ = mask;
        blockerCount_ = uint32_t(std::popcount(mask));
    } else {
        for (uint32_t i = 0; i < size_; ++i) {
            if (turnAt_[i] != turn_)
                picked_[blockerCount_++] = Index(i);
        }
    }
    convex_ = blockerCount_ == 0 && turn_ != 0;
    if (convex_) {
        uint32_t lowCorners = below(o_[0], o_[size_ - 1]) && below(o_[0], o_[1]);
        for (uint32_t i = 1; i + 1 < size_; ++i)
            lowCorners += below(o_[i], o_[i - 1]) && below(o_[i], o_[i + 1]);
        lowCorners += below(o_[size_ - 1], o_[size_ - 2]) && below(o_[size_ - 1], o_[0]);
        convex_ = lowCorners == 1;
        if (convex_)
            return true;
    }
    // Shared points: on a few corners by comparing pairs, which costs less than clearing and
    // filling the hash.
    if (size_ <= kPairwiseCorners) {
        for (uint32_t i = 1; i < size_; ++i) {
            for (uint32_t j = 0; j < i; ++j) {
                if (o_[j] == o_[i])
                    return false;
            }
        }
    } else if (!hashFindsNoSharedPoint())
        return false;
    if constexpr (N <= 64) {
        // Copied whole from a table: a few wide moves, whatever the ring's size.
        static constexpr Ascending<Index, N> ascending;
        std::memcpy(next_, ascending.values + 1, sizeof(next_));
        std::memcpy(previous_ + 1, ascending.values, sizeof(previous_) - sizeof(Index));
    } else {
        // Without a test a corner, which the compiler makes a few wide stores.
        for (uint32_t i = 0; i < size_; ++i) {
            next_[i] = Index(i + 1);
            previous_[i] = Index(i - 1);
        }
    }
    if (size_ < 3 || size_ > N)
        __builtin_unreachable();  // rings of three corners and more, in these arrays
    next_[size_ - 1] = 0;
    previous_[0] = Index(size_ - 1);
    first_ = 0;
    count_ = size_;
    if constexpr (!kMaskBlockers)
        fileBlockers(picked_);
    return true;
}

template <uint32_t N>
bool SmallRingClipper<N>::hashFindsNoSharedPoint()
{
    // Shared points by a small open hash of the coordinates (zero of either sign alike, as ==
    // takes them): a pairwise comparison costs the square of the corners. Sized to the ring,
    // at most half full.
    const uint32_t bucketCount = std::bit_ceil(2 * size_);
    Bucket* buckets = buckets_;
    std::memset(buckets, 0, bucketCount * sizeof(Bucket));
    const uint32_t mask = bucketCount - 1;
    const int shift = 64 - std::countr_zero(bucketCount);
    for (uint32_t i = 0; i < size_; ++i) {
        const uint64_t x = std::bit_cast<uint64_t>(o_[i].x + 0.0), y = std::bit_cast<uint64_t>(o_[i].y + 0.0);
        uint32_t s = uint32_t(((x ^ (y * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull) >> shift) & mask;
        for (; buckets[s] != 0; s = (s + 1) & mask) {
            if (o_[buckets[s] - 1] == o_[i])
                return false;
        }
        buckets[s] = Bucket(i + 1);
    }
    return true;
}

template <uint32_t N>
void SmallRingClipper<N>::fileBlockers(const Index* picked)
{
    grid_ = kMayFile && blockerCount_ > 48;
    // A few are read in full: sorting them costs more than the tests it saves.
    sorted_ = blockerCount_ > kUnsortedBlockers;
    if (!grid_ && !sorted_) {
        for (uint32_t k = 0; k < blockerCount_; ++k)
            blockers_[k] = o_[picked[k]];
        return;
    }
    if (!grid_) {
        for (uint32_t k = 0; k < blockerCount_; ++k)
            blockers_[k] = o_[picked[k]];
        std::sort(blockers_.items, blockers_.items + blockerCount_, [](const fw::Point& a, const fw::Point& b) { return a.x < b.x; });
        for (uint32_t k = 0; k < blockerCount_; ++k)
            blockerX_[k] = blockers_[k].x;
        return;
    }
    const fw::Point& first = o_[picked[0]];
    gridMinX_ = gridMaxX_ = first.x;
    gridMinY_ = gridMaxY_ = first.y;
    for (uint32_t k = 1; k < blockerCount_; ++k) {
        const fw::Point& q = o_[picked[k]];
        gridMinX_ = std::min(gridMinX_, q.x);
        gridMaxX_ = std::max(gridMaxX_, q.x);
        gridMinY_ = std::min(gridMinY_, q.y);
        gridMaxY_ = std::max(gridMaxY_, q.y);
    }
    // About two points a cell.
    // About two points a cell; as many columns as rows (cells shaped to the bounds were
    // slower on combs).
    columns_ = rows_ = std::clamp(uint32_t(std::ceil(std::sqrt(blockerCount_ / 2.0))), 1u, kGridSide);
    scaleX_ = gridMaxX_ > gridMinX_ ? columns_ / (gridMaxX_ - gridMinX_) : 0;
    scaleY_ = gridMaxY_ > gridMinY_ ? rows_ / (gridMaxY_ - gridMinY_) : 0;
    if (!std::isfinite(scaleX_))
        scaleX_ = 0;
    if (!std::isfinite(scaleY_))
        scaleY_ = 0;
    const uint32_t cells = columns_ * rows_;
    std::fill(cellStart_, cellStart_ + cells + 1, uint16_t(0));
    uint16_t* cellAt = cellAt_;
    for (uint32_t k = 0; k < blockerCount_; ++k) {
        const fw::Point& q = o_[picked[k]];
        cellAt[k] = uint16_t(rowOf(q.y) * columns_ + columnOf(q.x));
        ++cellStart_[cellAt[k] + 1];
    }
    for (uint32_t c = 0; c < cells; ++c)
        cellStart_[c + 1] = uint16_t(cellStart_[c + 1] + cellStart_[c]);
    uint16_t* fill = fill_;
    std::copy(cellStart_, cellStart_ + cells, fill);
    for (uint32_t k = 0; k < blockerCount_; ++k)
        blockers_[fill[cellAt[k]]++] = o_[picked[k]];
    if constexpr (kMayUseTree) {
        uint32_t occupied = 0;
        for (uint32_t c = 0; c < cells; ++c)
            occupied += cellStart_[c + 1] != cellStart_[c];
        if (5 * occupied < cells) {
            grid_ = false;
            tree_.points.assign(o_, o_ + size_);
            tree_.tree.emplace(tree_.points, std::vector<uint32_t>(picked, picked + blockerCount_));
        }
    }
}

template <uint32_t N>
bool SmallRingClipper<N>::anyBlockerInGrid(const fw::Point& a, const fw::Point& b, const fw::Point& c, const EarBounds& box) const
{
    if (box.maxX < gridMinX_ || box.minX > gridMaxX_ || box.maxY < gridMinY_ || box.minY > gridMaxY_)
        return false;
    const uint32_t x0 = columnOf(box.minX), x1 = columnOf(box.maxX), y0 = rowOf(box.minY), y1 = rowOf(box.maxY);
    for (uint32_t y = y0; y <= y1; ++y) {
        for (uint32_t k = cellStart_[y * columns_ + x0], end = cellStart_[y * columns_ + x1 + 1]; k < end; ++k) {
            if (blocksEar(blockers_[k], a, b, c, turn_, box))
                return true;
        }
    }
    return false;
}

template <uint32_t N>
void SmallRingClipper<N>::remove(uint32_t corner)
{
    const uint32_t p = previous_[corner], n = next_[corner];
    next_[p] = Index(n);
    previous_[n] = Index(p);
    turnAt_[p] = turnAt_[n] = kUnknown;
    if (corner == first_)
        first_ = n;
    if (--count_ == 0)
        first_ = 0;
}

template <uint32_t N>
bool SmallRingClipper<N>::foldsBack(uint32_t corner)
{
    // No corner lies on its neighbour here: only one on a line with them, doubling back.
    if (turnOf(corner) != 0)
        return false;
    const fw::Point& p = o_[previous_[corner]];
    const fw::Point& c = o_[corner];
    const fw::Point& n = o_[next_[corner]];
    return (c.x - p.x) * (n.x - c.x) + (c.y - p.y) * (n.y - c.y) < 0;
}

template <uint32_t N>
void SmallRingClipper<N>::dropFolds(uint32_t& position)
{
    while (foldCount_ > 0 && count_ >= 3) {
        const uint32_t c = folds_[--foldCount_];
        const uint32_t p = previous_[c], n = next_[c];
        if (next_[p] != c || !foldsBack(c))
            continue;
        remove(c);
        erase(c);
        insert(p);
        insert(n);
        if (position == c)
            position = n;
        push(p);
        push(n);
    }
    if (count_ < 3)
        count_ = 0;
}

template <uint32_t N>
bool SmallRingClipper<N>::enclosesNoArea()
{
    if (count_ == 3)
        return lastThreeEncloseNoArea();
    double twiceArea = 0, scale = 0;
    const fw::Point& o = o_[first_];
    for (uint32_t u = first_, k = 0; k < count_; ++k, u = next_[u]) {
        const fw::Point& p = o_[u];
        const fw::Point& q = o_[next_[u]];
        const double term = (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
        twiceArea += term;
        scale += std::fabs(term);
    }
    if (std::fabs(twiceArea) <= 1e-12 * scale)
        return true;
    const uint32_t a = first_, b = next_[a];
    uint32_t c = next_[b];
    for (uint32_t k = 2; k < count_; ++k, c = next_[c]) {
        if (triangulation::orientation(o_[a], o_[b], o_[c]) != 0)
            return false;
    }
    return true;
}

template <uint32_t N>
bool SmallRingClipper<N>::isEar(uint32_t a, uint32_t b, uint32_t c)
{
    if (turn_ == 0 || turnOf(b) != turn_)
        return false;
    const fw::Point& pa = o_[a];
    const fw::Point& pb = o_[b];
    const fw::Point& pc = o_[c];
    if constexpr (kMayUseTree) {
        if (tree_.tree) {
            return !tree_.tree->anyInTriangle(pa, pb, pc, turn_, [&](uint32_t j) {
                const fw::Point& q = o_[j];
                return q != pa && q != pb && q != pc && triangulation::inClosedTriangle(pa, pb, pc, turn_, q);
            });
        }
    }
    if constexpr (kMaskBlockers) {
        // No two corners share a point here, so the ear's own are the only ones to leave out;
        // where no other corner may block (most ears of a small ring), the bounds are not needed.
        uint64_t m = blockerMask_ & ~((uint64_t(1) << a) | (uint64_t(1) << b) | (uint64_t(1) << c));
        if (m == 0)
            return true;
        const EarBounds box{std::min({pa.x, pb.x, pc.x}), std::max({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}), std::max({pa.y, pb.y, pc.y})};
        for (; m != 0; m &= m - 1) {
            if (blocksEarApart(o_[std::countr_zero(m)], pa, pb, pc, turn_, box))
                return false;
        }
        return true;
    }
    const EarBounds box{std::min({pa.x, pb.x, pc.x}), std::max({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}), std::max({pa.y, pb.y, pc.y})};
    if (grid_)
        return !anyBlockerInGrid(pa, pb, pc, box);
    if (!sorted_) {
        for (uint32_t k = 0; k < blockerCount_; ++k) {
            if (blocksEar(blockers_[k], pa, pb, pc, turn_, box))
                return false;
        }
        return true;
    }
    for (uint32_t k = uint32_t(std::lower_bound(blockerX_, blockerX_ + blockerCount_, box.minX) - blockerX_); k < blockerCount_ && blockerX_[k] <= box.maxX; ++k) {
        if (blocksEar<false>(blockers_[k], pa, pb, pc, turn_, box))
            return false;
    }
    return true;
}

template <uint32_t N>
bool SmallRingClipper<N>::diagonalStartsInside(uint32_t from, uint32_t toward, uint32_t to, bool fromStart, int8_t& afterClip)
{
    // The general test with the neighbour found at once: no corner lies on top of another.
    // The angle at `from` is its turn now; the side to `to` against the other side is its
    // turn once the ear is clipped.
    const uint32_t other = fromStart ? previous_[from] : next_[from];
    const int t = turn_;
    const fw::Point* o = o_;
    const int corner = turnOf(from);
    if (corner == -t)
        return true;
    if (corner == t) {
        afterClip = int8_t(fromStart ? triangulation::orientation(o[other], o[from], o[to]) : triangulation::orientation(o[to], o[from], o[other]));
        return afterClip != -t;
    }
    const fw::Point a(o[toward].x - o[from].x, o[toward].y - o[from].y), b(o[other].x - o[from].x, o[other].y - o[from].y);
    return a.x * b.x + a.y * b.y < 0;
}

template <uint32_t N>
bool SmallRingClipper<N>::tryToRemove(uint32_t corner)
{
    const uint32_t p = previous_[corner], n = next_[corner];
    int8_t pAfter = kUnknown, nAfter = kUnknown;
    if (!isEar(p, corner, n) || !diagonalStartsInside(p, corner, n, true, pAfter) || !diagonalStartsInside(n, corner, p, false, nAfter))
        return false;
    record(p, corner, n);
    remove(corner);
    turnAt_[p] = pAfter;
    turnAt_[n] = nAfter;
    if (count_ <= 2)
        count_ = 0;
    return true;
}

template <uint32_t N>
uint32_t SmallRingClipper<N>::nextUntried(uint32_t position) const
{
    const uint32_t at = position / 64;
    if (const uint64_t here = untried_[at] & (~uint64_t(0) << (position % 64)))
        return at * 64 + uint32_t(std::countr_zero(here));
    if constexpr (kSummary) {
        // The next word that is not empty, by the summary: after `at` in its summary word,
        // then the summary words round from the next.
        const uint32_t s = at / 64;
        const uint32_t bit = at % 64;
        if (const uint64_t here = bit == 63 ? 0 : summary_[s] & (~uint64_t(0) << (bit + 1))) {
            const uint32_t w = s * 64 + uint32_t(std::countr_zero(here));
            return w * 64 + uint32_t(std::countr_zero(untried_[w]));
        }
        for (uint32_t k = 1; k <= kSummaryWords; ++k) {
            const uint32_t t = (s + k) % kSummaryWords;
            if (summary_[t] != 0) {
                const uint32_t w = t * 64 + uint32_t(std::countr_zero(summary_[t]));
                return w * 64 + uint32_t(std::countr_zero(untried_[w]));
            }
        }
        return N;
    }
    for (uint32_t k = 1; k <= kWords; ++k) {
        const uint32_t w = (at + k) % kWords;
        if (untried_[w] != 0)
            return w * 64 + uint32_t(std::countr_zero(untried_[w]));
    }
    return N;
}

template <uint32_t N>
bool SmallRingClipper<N>::clip(std::vector<Triangulation::Corners>& triangles)
{
    triangles_ = &triangles;
    triangles.reserve(size_ - 2);
    for (uint32_t w = 0; w < kWords; ++w)
        untried_[w] = size_ >= 64 * (w + 1) ? ~uint64_t(0) : size_ <= 64 * w ? 0 : (uint64_t(1) << (size_ % 64)) - 1;
    if constexpr (kSummary) {
        std::fill(summary_, summary_ + kSummaryWords, uint64_t(0));
        for (uint32_t w = 0; w < kWords; ++w) {
            if (untried_[w] != 0)
                summary_[w / 64] |= uint64_t(1) << (w % 64);
        }
    }
    uint32_t position = first_;
    foldCount_ = 0;
    // Only a corner that does not turn can fold back. Where the outline turns, those are among
    // the blocking corners, picked in ring order from the first: the same queue as a pass over
    // the whole ring, which an outline of no turn (whose blocking corners are those that turn)
    // still takes.
    const bool fromBlockers = turn_ != 0;
    if constexpr (kMaskBlockers) {
        for (uint64_t m = fromBlockers ? blockerMask_ : ~uint64_t(0) >> (64 - count_); m != 0; m &= m - 1) {
            if (foldsBack(uint32_t(std::countr_zero(m))))
                push(uint32_t(std::countr_zero(m)));
        }
    } else {
        for (uint32_t k = 0, end = fromBlockers ? blockerCount_ : count_; k < end; ++k) {
            const uint32_t c = fromBlockers ? picked_[k] : k;
            if (foldsBack(c))
                push(c);
        }
    }
    if (foldCount_ > 0)
        dropFolds(position);
    while (count_ >= 3) {
        if (count_ == 3) {
            if (lastThreeEncloseNoArea()) {
                count_ = 0;
            } else {
                const uint32_t a = first_, b = next_[a];
                record(a, b, next_[b]);
                count_ = 0;
            }
            break;
        }
        const uint32_t corner = nextUntried(position);
        if (corner == N)
            return enclosesNoArea();
        const uint32_t p = previous_[corner], next = next_[corner];
        erase(corner);
        if (tryToRemove(corner)) {
            insert(p);
            insert(next);
            position = next;
            // The clip can only make its two corners fold, and neither does while it turns.
            if (count_ >= 3 && (turnOf(next) == 0 || turnOf(p) == 0)) {
                foldCount_ = 0;
                push(p);
                push(next);
                dropFolds(position);
            }
        } else {
            position = corner;
        }
    }
    return true;
}

}  // namespace

template <uint32_t N>
static bool smallRingClipWith(SmallRingClipper<N>& clipper, const fw::Point* points, uint32_t n,
                              std::vector<Triangulation::Corners>& triangles)
{
    if (!clipper.load(points, n))
        return false;
    if (clipper.convex()) {
        fan(points, n, triangles);
        return true;
    }
    if (clipper.clip(triangles))
        return true;
    triangles.clear();
    return false;
}

template <uint32_t N>
static bool smallRingClip(const fw::Point* points, uint32_t n, std::vector<Triangulation::Corners>& triangles)
{
    if constexpr (N <= 512) {
        SmallRingClipper<N> clipper;
        return smallRingClipWith(clipper, points, n, triangles);
    } else {
        // Too large for a thread's stack: one allocation, left unset as on the stack.
        const std::unique_ptr<SmallRingClipper<N>> clipper(new SmallRingClipper<N>);
        return smallRingClipWith(*clipper, points, n, triangles);
    }
}

bool Triangulation::_triangulateSmallRing(const fw::Point* points, size_t n, std::vector<Corners>& triangles)
{
    // The smallest rings on arrays that fit them: setting up the larger ones costs a share of a
    // small ring's time.
    const uint32_t count = uint32_t(n);
    triangles.clear();
    if (n == 3 && triangulation::orientation(points[0], points[1], points[2]) != 0) {
        // Turning, so convex on three distinct points: the fan's one triangle, which it leaves
        // out where the cross product comes out zero.
        const fw::Point &a = points[0], &b = points[1], &c = points[2];
        if ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) != 0)
            triangles.assign(1, Corners{0, 1, 2});
        return true;
    }
    if (n <= 32) {
        if (n == 4 && isConvexQuadrilateral(points)) {
            fanInline(points, count, triangles);
            return true;
        }
        return smallRingClip<32>(points, count, triangles);
    }
    if (n <= 64)
        return smallRingClip<64>(points, count, triangles);
    if (n <= 512)
        return smallRingClip<512>(points, count, triangles);
    if (n <= 1024)
        return smallRingClip<1024>(points, count, triangles);
    if (n <= 4096)
        return smallRingClip<4096>(points, count, triangles);
    if (n <= 16384)
        return smallRingClip<16384>(points, count, triangles);
    return smallRingClip<uint32_t(kSmallRing)>(points, count, triangles);
}
