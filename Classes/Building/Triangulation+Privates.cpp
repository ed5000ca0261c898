// The clipping loop.
#include "Classes/Building/Triangulation.h"

#include "Classes/Building/TriangulationPredicates.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <iterator>

static constexpr const char* kTriangulateName = "-[Triangulation(Privates) _triangulate]";

Triangulation::Remaining::Remaining(size_t n)
    : links(2 * n <= std::size(small) ? 0 : 2 * n)
    , next(links.empty() ? small : links.data())
    , previous(next + n)
    , count(n)
{
    for (size_t i = 0; i < n; ++i) {
        next[i] = uint32_t(i + 1 == n ? 0 : i + 1);
        previous[i] = uint32_t(i == 0 ? n - 1 : i - 1);
    }
}

void Triangulation::Remaining::remove(uint32_t corner)
{
    const uint32_t p = previous[corner], n = next[corner];
    next[p] = n;
    previous[n] = p;
    // The ring keeps the source's order, so the corner after the first is the next earliest.
    if (corner == first)
        first = n;
    if (--count == 0)
        first = 0;
}

void Triangulation::_triangulate(const std::vector<fw::Point>& origins)
{
    const NodeStubList& stubs = _triangulationSource->innerPoints();
    _pointCountAtClipping = stubs.size();
    _clippedOnTheStack = false;
    const size_t n = stubs.size();
    if (n < 3)
        return;
    _clippedOnTheStack = n <= kSmallRing && !_generalClippingOnly && _triangulateSmallRing(origins.data(), n, _corners);
    if (_clippedOnTheStack)
        return;
    const PointTable table = _pointTable(stubs);
    _corners.reserve(n - 2);
    Remaining remaining(n);
    _dropRepeatedPoints(remaining, table);
    const EarTestIndex lookup = _polygonFromNodeStubs(table, true);

    // Clipping tries the corner at the position; a success leaves the position on the corner
    // after the clipped one, a failure moves it on by one. A failed try changes nothing, and a
    // corner keeps failing until one of its neighbours is clipped (points never leave the
    // lookup), so the corners known to fail are passed over at once: the next corner tried is
    // the first one on from the position not known to fail. When every corner is known to
    // fail, no further clip is possible; with exact tests a simple outline always has an ear,
    // so only an outline that crosses itself stops with area left.
    CornerSet untried(n);
    for (uint32_t c = remaining.first, k = 0; k < remaining.count; ++k, c = remaining.next[c])
        untried.insert(c);
    uint32_t position = remaining.first;
    // Only the corners that fold now: one that does not is passed over when its turn comes,
    // or tried again as the neighbour of one that is left out.
    std::vector<uint32_t> folds;
    for (uint32_t c = remaining.first, k = 0; k < remaining.count; ++k, c = remaining.next[c]) {
        if (_foldsBack(c, remaining, table))
            folds.push_back(c);
    }
    _dropFolds(folds, remaining, table, untried, position);
    while (remaining.count >= 3) {
        if (remaining.count == 3) {
            // Three points on one line: a triangle of no area would only disturb the meshes
            // and the convex pieces built from the triangles.
            if (_remainingEnclosesNoArea(remaining, table))
                remaining.count = 0;
            else
                _removeRestFromRemaining(remaining, table);
            break;
        }
        const std::optional<uint32_t> corner = untried.nextFrom(position);
        if (!corner) {
            // Points left on one line (the base of a comb, a corner the outline touches twice)
            // enclose nothing: the polygon is covered.
            if (_remainingEnclosesNoArea(remaining, table))
                break;
            fw::logf("%s - %@", kTriangulateName, QStringLiteral("TRIANGULATION TERMINATED (ENDLESS LOOP)!"));
            fw::logf("%s - %@ : %i", kTriangulateName, QStringLiteral("\t[remaining count]"), int(remaining.count));
            fw::log(QStringLiteral(" "));
            break;
        }
        const uint32_t p = remaining.previous[*corner], next = remaining.next[*corner];
        untried.erase(*corner);
        if (_tryToRemoveNode(*corner, remaining, lookup)) {
            untried.insert(p);  // both have a new neighbour
            untried.insert(next);
            position = next;
            if (remaining.count >= 3) {
                folds.assign({p, next});
                _dropFolds(folds, remaining, table, untried, position);
            }
        } else {
            position = *corner;
        }
    }
}

void Triangulation::_appendTriangle(uint32_t p, uint32_t c, uint32_t n, const PointTable& table)
{
    _corners.push_back({uint32_t(table.firstPosition[p]), uint32_t(table.firstPosition[c]), uint32_t(table.firstPosition[n])});
}

bool Triangulation::_diagonalStartsInside(uint32_t from, uint32_t toward, uint32_t to, bool fromStart, const Remaining& remaining,
                                          const EarTestIndex& lookup)
{
    // The outline round `from` leaves it toward the ear's corner and toward `other`, its
    // other neighbour (the first one not on top of it). The new side from -> to must start
    // inside that angle; in a simple outline it always does, so this only turns away ears of
    // what is left of an outline that touches itself (a spike back to a shared corner).
    const std::vector<fw::Point>& o = lookup.table.origins;
    uint32_t other = fromStart ? remaining.previous[from] : remaining.next[from];
    for (size_t k = 0; k < remaining.count && o[other] == o[from]; ++k)
        other = fromStart ? remaining.previous[other] : remaining.next[other];
    if (o[other] == o[from])
        return false;
    const int t = lookup.turn;
    const int corner = fromStart ? triangulation::orientation(o[other], o[from], o[toward]) : triangulation::orientation(o[toward], o[from], o[other]);
    if (corner == -t)
        return true;  // a reflex angle holds every direction on the ear's side
    if (corner == t)  // along the other side counts: the outline touches itself there
        return fromStart ? triangulation::orientation(o[from], o[to], o[other]) != -t : triangulation::orientation(o[from], o[other], o[to]) != -t;
    // In line: straight on holds the ear's side, doubling back holds nothing.
    const fw::Point a(o[toward].x - o[from].x, o[toward].y - o[from].y), b(o[other].x - o[from].x, o[other].y - o[from].y);
    return a.x * b.x + a.y * b.y < 0;
}

bool Triangulation::_twinsStayOutside(uint32_t corner, const Remaining& remaining, const EarTestIndex& lookup)
{
    // Where the outline touches itself the pieces meeting at the point lie in angles of their
    // own, so a twin whose sides both stay out of the ear's angle has its piece outside it.
    // Twins at the ends of the new side cannot reach into the ear without a corner in it or a
    // crossing, which the ear test and a touching outline rule out.
    const PointTable& table = lookup.table;
    if (table.twin.empty())
        return true;
    const std::vector<fw::Point>& o = table.origins;
    const fw::Point& a = o[remaining.previous[corner]];
    const fw::Point& b = o[corner];
    const fw::Point& c = o[remaining.next[corner]];
    for (uint32_t j = table.twin[corner]; j != corner; j = table.twin[j]) {
        const uint32_t before = remaining.previous[j], after = remaining.next[j];
        if (remaining.next[before] != j)
            continue;  // clipped or left out already
        for (uint32_t x : {before, after}) {
            if (triangulation::orientation(a, b, o[x]) == lookup.turn && triangulation::orientation(b, c, o[x]) == lookup.turn)
                return false;
        }
    }
    return true;
}

bool Triangulation::_tryToRemoveNode(uint32_t corner, Remaining& remaining, const EarTestIndex& lookup)
{
    const uint32_t p = remaining.previous[corner], n = remaining.next[corner];
    if (!_polyIsValid(p, corner, n, lookup) || !_diagonalStartsInside(p, corner, n, true, remaining, lookup)
        || !_diagonalStartsInside(n, corner, p, false, remaining, lookup) || !_twinsStayOutside(corner, remaining, lookup))
        return false;
    _appendTriangle(p, corner, n, lookup.table);
    remaining.remove(corner);
    if (remaining.count <= 2)
        remaining.count = 0;
    return true;
}

void Triangulation::_removeNode(uint32_t corner, Remaining& remaining, const PointTable& table)
{
    _appendTriangle(remaining.previous[corner], corner, remaining.next[corner], table);
    remaining.remove(corner);
}

void Triangulation::_removeRestFromRemaining(Remaining& remaining, const PointTable& table)
{
    while (remaining.count > 3)
        _removeNode(remaining.first, remaining, table);
    if (remaining.count == 3) {
        const uint32_t a = remaining.first, b = remaining.next[a];
        _appendTriangle(a, b, remaining.next[b], table);
        remaining.count = 0;
    } else {
        fw::logf("%s - %@", "-[Triangulation(PrServices) _removeRestFromRemaining:]", QStringLiteral("[pRemaining count] != 3"));
    }
}

void Triangulation::_dropRepeatedPoints(Remaining& remaining, const PointTable& table)
{
    // A corner on top of the one before it adds no area and has no direction to turn by; it
    // stays on the outline through its twin, the earlier one.
    const uint32_t first = remaining.first;
    uint32_t c = remaining.next[first];
    for (size_t k = remaining.count - 1; k > 0 && remaining.count > 2; --k) {
        const uint32_t after = remaining.next[c];
        if (table.origins[c] == table.origins[remaining.previous[c]])
            remaining.remove(c);
        c = after;
    }
    if (remaining.count > 2 && table.origins[remaining.previous[first]] == table.origins[first])
        remaining.remove(remaining.previous[first]);  // the first point repeated at the end
}

bool Triangulation::_foldsBack(uint32_t corner, const Remaining& remaining, const PointTable& table)
{
    const fw::Point& p = table.origins[remaining.previous[corner]];
    const fw::Point& c = table.origins[corner];
    const fw::Point& n = table.origins[remaining.next[corner]];
    if (c == p)
        return true;
    if (c == n || triangulation::orientation(p, c, n) != 0)
        return false;
    // On one line: the sides point opposite ways. Their components have the signs of the
    // exact differences, so rounding cannot turn the sign of the product.
    return (c.x - p.x) * (n.x - c.x) + (c.y - p.y) * (n.y - c.y) < 0;
}

void Triangulation::_dropFolds(std::vector<uint32_t>& corners, Remaining& remaining, const PointTable& table, CornerSet& untried,
                               uint32_t& position)
{
    while (!corners.empty() && remaining.count >= 3) {
        const uint32_t c = corners.back();
        corners.pop_back();
        const uint32_t p = remaining.previous[c], n = remaining.next[c];
        if (remaining.next[p] != c || !_foldsBack(c, remaining, table))
            continue;  // gone already, or a real corner
        remaining.remove(c);
        untried.erase(c);
        untried.insert(p);
        untried.insert(n);
        if (position == c)
            position = n;
        corners.push_back(p);
        corners.push_back(n);
    }
    if (remaining.count < 3)
        remaining.count = 0;
}

bool Triangulation::_remainingEnclosesNoArea(const Remaining& remaining, const PointTable& table)
{
    // Spikes round a corner the outline touches twice enclose nothing: no area up to rounding.
    double twiceArea = 0, scale = 0;
    const fw::Point& o = table.origins[remaining.first];
    for (uint32_t u = remaining.first, k = 0; k < remaining.count; ++k, u = remaining.next[u]) {
        const fw::Point& p = table.origins[u];
        const fw::Point& q = table.origins[remaining.next[u]];
        const double term = (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
        twiceArea += term;
        scale += std::fabs(term);
    }
    if (std::fabs(twiceArea) <= 1e-12 * scale)
        return true;
    // Exactly: all corners on the line through two distinct ones.
    const uint32_t a = remaining.first;
    uint32_t b = remaining.next[a];
    for (size_t k = 1; k < remaining.count && table.origins[b] == table.origins[a]; ++k)
        b = remaining.next[b];
    if (table.origins[b] == table.origins[a])
        return true;
    uint32_t c = remaining.next[b];
    for (size_t k = 2; k < remaining.count; ++k, c = remaining.next[c]) {
        if (triangulation::orientation(table.origins[a], table.origins[b], table.origins[c]) != 0)
            return false;
    }
    return true;
}
