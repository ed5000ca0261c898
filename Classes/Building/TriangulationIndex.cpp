#include "Classes/Building/TriangulationIndex.h"

#include "Classes/Base/PlanPolygon.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

int sideFor(size_t count) { return std::max(1, int(std::ceil(std::sqrt(double(count))))); }

// Cell of a coordinate; floor of a quotient by a positive step keeps the order of coordinates.
int cellOf(double v, double origin, double step, int count) { return std::clamp(int(std::floor((v - origin) / step)), 0, count - 1); }

}  // namespace

namespace {

// Points per leaf. Few points are scanned faster than turned boxes are tested; among many, the
// thin turned boxes of small groups keep the long ear triangles beside slanted walls out.
uint32_t leafSizeFor(size_t count) { return count <= 512 ? 32 : 8; }

}  // namespace

TrianglePointTree::TrianglePointTree(const std::vector<fw::Point>& points, std::vector<uint32_t> positions)
    : points_(points), positions_(std::move(positions))
{
    if (positions_.empty())
        return;
    leafSize_ = leafSizeFor(positions_.size());
    if (positions_.size() <= 2 * leafSize_) {
        // A leaf or two: scanning the few points costs less than sorting them into boxes (counted
        // on stars and random outlines of 80 corners; at four leaves spirals lose).
        flat_ = true;
        return;
    }
    double scale = 1;
    for (uint32_t p : positions_)
        scale = std::max({scale, std::fabs(points_[p].x), std::fabs(points_[p].y)});
    margin_ = scale * 1e-9;
    boxes_.reserve(2 * positions_.size() / leafSize_ + 2);
    boxes_.push_back({});
    build(0, 0, uint32_t(positions_.size()), true);
    filed_.reserve(positions_.size());
    for (uint32_t p : positions_)
        filed_.push_back(points_[p]);
}

void TrianglePointTree::build(uint32_t at, uint32_t begin, uint32_t end, bool alongX)
{
    Box box{};
    box.begin = begin;
    box.end = end;
    const fw::Point& first = points_[positions_[begin]];
    box.minX = box.maxX = first.x;
    box.minY = box.maxY = first.y;
    for (uint32_t i = begin; i < end; ++i) {
        const fw::Point& p = points_[positions_[i]];
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    if (end - begin > leafSize_) {
        // Only boxes with children are tested turned; a leaf's points are tested by their own
        // bounds. The turned box runs from the first point toward the one farthest from it.
        double far = 0, ux = 1, uy = 0;
        for (uint32_t i = begin; i < end; ++i) {
            const fw::Point& p = points_[positions_[i]];
            const double dx = p.x - first.x, dy = p.y - first.y, d = dx * dx + dy * dy;
            if (d > far) {
                far = d;
                ux = dx;
                uy = dy;
            }
        }
        const double length = std::hypot(ux, uy);
        box.ox = first.x;
        box.oy = first.y;
        box.ux = ux / length;
        box.uy = uy / length;
        box.sMin = box.tMin = 0;
        box.sMax = box.tMax = 0;
        for (uint32_t i = begin; i < end; ++i) {
            const fw::Point& p = points_[positions_[i]];
            const double s = (p.x - box.ox) * box.ux + (p.y - box.oy) * box.uy;
            const double t = (p.y - box.oy) * box.ux - (p.x - box.ox) * box.uy;
            box.sMin = std::min(box.sMin, s);
            box.sMax = std::max(box.sMax, s);
            box.tMin = std::min(box.tMin, t);
            box.tMax = std::max(box.tMax, t);
        }
        box.sMin -= margin_;
        box.tMin -= margin_;
        box.sMax += margin_;
        box.tMax += margin_;
        // x and y in turn, so that rows of points on one line (the walls of a comb) end up in
        // boxes of their own.
        if (box.maxY == box.minY)
            alongX = true;
        else if (box.maxX == box.minX)
            alongX = false;
        const uint32_t middle = begin + (end - begin) / 2;
        std::nth_element(positions_.begin() + begin, positions_.begin() + middle, positions_.begin() + end, [&](uint32_t i, uint32_t j) {
            return alongX ? points_[i].x < points_[j].x : points_[i].y < points_[j].y;
        });
        box.children = uint32_t(boxes_.size());
        boxes_.push_back({});
        boxes_.push_back({});
        build(box.children, begin, middle, !alongX);
        build(box.children + 1, middle, end, !alongX);
    } else {
        // A leaf in x order: a scan starts at the triangle's least x and stops past its most.
        std::sort(positions_.begin() + begin, positions_.begin() + end, [&](uint32_t i, uint32_t j) { return points_[i].x < points_[j].x; });
    }
    boxes_[at] = box;
}

TrianglePointTree::Query::Query(const fw::Point& a, const fw::Point& b, const fw::Point& c, int t, double margin)
    : corner{a, b, c}, turn(t)
{
    for (int k = 0; k < 3; ++k) {
        const fw::Point& from = corner[k];
        const fw::Point& to = corner[k == 2 ? 0 : k + 1];
        dx[k] = to.x - from.x;
        dy[k] = to.y - from.y;
        slack[k] = -margin * (std::fabs(dx[k]) + std::fabs(dy[k]));
    }
}

bool TrianglePointTree::separated(const Box& box, const Query& query) const
{
    // Along the box's own axes: the triangle's corners all beyond one end.
    const fw::Point(&corner)[3] = query.corner;
    double sLow = 0, sHigh = 0, tLow = 0, tHigh = 0;
    for (int k = 0; k < 3; ++k) {
        const double dx = corner[k].x - box.ox, dy = corner[k].y - box.oy;
        const double s = dx * box.ux + dy * box.uy, t = dy * box.ux - dx * box.uy;
        sLow = k == 0 ? s : std::min(sLow, s);
        sHigh = k == 0 ? s : std::max(sHigh, s);
        tLow = k == 0 ? t : std::min(tLow, t);
        tHigh = k == 0 ? t : std::max(tHigh, t);
    }
    if (sHigh < box.sMin - margin_ || sLow > box.sMax + margin_ || tHigh < box.tMin - margin_ || tLow > box.tMax + margin_)
        return true;
    // Along each side's normal: the box corner farthest inside still outside. The side's line
    // function at o + s u + t v is linear in s and t.
    const int turn = query.turn;
    for (int k = 0; k < 3; ++k) {
        const fw::Point& a = corner[k];
        const double dx = query.dx[k], dy = query.dy[k];
        const double atOrigin = turn * (dx * (box.oy - a.y) - dy * (box.ox - a.x));
        const double alongU = turn * (dx * box.uy - dy * box.ux);
        const double alongV = turn * (dx * box.ux + dy * box.uy);
        const double farthest = atOrigin + std::max(box.sMin * alongU, box.sMax * alongU) + std::max(box.tMin * alongV, box.tMax * alongV);
        if (farthest < query.slack[k])
            return true;
    }
    return false;
}

CornerSet::CornerSet(size_t n)
    : size_(n)
    , bits_(n <= 64 ? 0 : (n + 63) / 64 + ((n + 63) / 64 + 63) / 64, 0)
    , words_(n <= 64 ? small_ : bits_.data())
    , summary_(n <= 64 ? small_ + 1 : bits_.data() + (n + 63) / 64)
    , summarySize_(((n + 63) / 64 + 63) / 64)
{
}

void CornerSet::insert(uint32_t p)
{
    words_[p / 64] |= uint64_t(1) << (p % 64);
    summary_[p / 4096] |= uint64_t(1) << ((p / 64) % 64);
}

void CornerSet::erase(uint32_t p)
{
    uint64_t& w = words_[p / 64];
    w &= ~(uint64_t(1) << (p % 64));
    if (w == 0)
        summary_[p / 4096] &= ~(uint64_t(1) << ((p / 64) % 64));
}

std::optional<uint32_t> CornerSet::firstAtOrAfter(size_t p) const
{
    if (p >= size_)
        return std::nullopt;
    size_t w = p / 64;
    const uint64_t here = words_[w] & (~uint64_t(0) << (p % 64));
    if (here)
        return uint32_t(w * 64 + size_t(std::countr_zero(here)));
    // The next word that is not empty, by the summary.
    ++w;
    for (size_t s = w / 64; s < summarySize_; ++s) {
        uint64_t bits = summary_[s];
        if (s == w / 64)
            bits &= ~uint64_t(0) << (w % 64);
        if (bits) {
            const size_t word = s * 64 + size_t(std::countr_zero(bits));
            return uint32_t(word * 64 + size_t(std::countr_zero(words_[word])));
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> CornerSet::nextFrom(uint32_t p) const
{
    if (const auto r = firstAtOrAfter(p))
        return r;
    return firstAtOrAfter(0);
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
