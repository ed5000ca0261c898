// The clipping loop.
#include "Classes/Building/Triangulation.h"

#include "Platform/Core/Log.h"

#include <cmath>

static constexpr const char* kTriangulateName = "-[Triangulation(Privates) _triangulate]";

void Triangulation::_triangulate()
{
    const NodeStubList& stubs = _triangulationSource->innerPoints();
    _pointCountAtClipping = stubs.size();
    if (!_pointsAreFinite(stubs)) {
        fw::logf("%s - %@", kTriangulateName, QStringLiteral("innerPoints contain nan-values"));
        return;
    }
    const size_t n = stubs.size();
    if (n < 3)
        return;
    const PointTable table = _pointTable(stubs);
    std::vector<uint64_t> remaining(n);
    for (size_t i = 0; i < n; ++i)
        remaining[i] = i;
    EarTestIndex lookup = _polygonFromNodeStubs(remaining, table);

    // A failed try changes nothing but the position, so once a whole round of corners has
    // failed none ever will: stop there rather than after a fixed number of steps, which would
    // leave finely drawn spirals half covered.
    int index = 0;
    size_t failuresInRow = 0;
    while (remaining.size() >= 3) {
        if (failuresInRow >= remaining.size()) {
            // Points left on one line (the base of a comb, a corner the outline touches twice)
            // enclose nothing: the polygon is covered.
            if (_remainingEnclosesNoArea(remaining, table))
                break;
            fw::logf("%s - %@", kTriangulateName, QStringLiteral("TRIANGULATION TERMINATED (ENDLESS LOOP)!"));
            fw::logf("%s - %@ : %i", kTriangulateName, QStringLiteral("\t[remaining count]"), int(remaining.size()));
            fw::log(QStringLiteral(" "));
            break;
        }
        if (remaining.size() >= 4) {
            const bool success = _tryToRemoveNode(index, remaining, table, lookup);
            failuresInRow = success ? 0 : failuresInRow + 1;
            index = _incrementIndex(index, success, remaining, table);
        } else if (_remainingEnclosesNoArea(remaining, table)) {
            // Three points on one line: a triangle of no area would only disturb the meshes
            // and the convex pieces built from the triangles.
            remaining.clear();
        } else {
            _removeRestFromRemaining(remaining, table);
        }
    }
}

bool Triangulation::_tryToRemoveNode(int index, std::vector<uint64_t>& remaining, const PointTable& table, EarTestIndex& lookup)
{
    const int k = int(remaining.size());
    const uint64_t p = remaining[size_t(index == 0 ? k - 1 : index - 1)];
    const uint64_t c = remaining[size_t(index)];
    const uint64_t n = remaining[size_t(index + 1 == k ? 0 : index + 1)];
    if (!_polyIsValid(p, c, n, lookup, table))
        return false;
    _triangles.push_back(Poly::polyWithTriangulationSource(_triangulationSource, table.firstPosition[p], table.firstPosition[c],
                                                           table.firstPosition[n]));
    remaining.erase(remaining.begin() + index);
    lookup.remaining.remove(c);
    if (remaining.size() <= 2)
        remaining.clear();
    return true;
}

int Triangulation::_incrementIndex(int index, bool success, const std::vector<uint64_t>& remaining, const PointTable& table) const
{
    const int k = int(remaining.size());
    if (k == 0)
        return 0;
    if (success)
        return index == k ? index - k : index;  // now names the point after the clipped one
    index = index + 1 >= k ? 0 : index + 1;
    for (int tries = 0; tries < k && _triangleIsEmptyForIndex(index, remaining, table); ++tries)
        index = index + 1 >= k ? 0 : index + 1;
    return index;
}

void Triangulation::_removeNode(int index, std::vector<uint64_t>& remaining, const PointTable& table)
{
    const int k = int(remaining.size());
    const uint64_t p = remaining[size_t(index == 0 ? k - 1 : index - 1)];
    const uint64_t c = remaining[size_t(index)];
    const uint64_t n = remaining[size_t(index + 1 == k ? 0 : index + 1)];
    _triangles.push_back(Poly::polyWithTriangulationSource(_triangulationSource, table.firstPosition[p], table.firstPosition[c],
                                                           table.firstPosition[n]));
    remaining.erase(remaining.begin() + index);
}

void Triangulation::_removeRestFromRemaining(std::vector<uint64_t>& remaining, const PointTable& table)
{
    while (remaining.size() > 3)
        _removeNode(0, remaining, table);
    if (remaining.size() == 3) {
        _triangles.push_back(Poly::polyWithTriangulationSource(_triangulationSource, table.firstPosition[remaining[0]],
                                                               table.firstPosition[remaining[1]], table.firstPosition[remaining[2]]));
        remaining.clear();
    } else {
        fw::logf("%s - %@", "-[Triangulation(PrServices) _removeRestFromRemaining:]", QStringLiteral("[pRemaining count] != 3"));
    }
}

bool Triangulation::_remainingEnclosesNoArea(const std::vector<uint64_t>& remaining, const PointTable& table)
{
    double twiceArea = 0;
    for (size_t i = 0; i < remaining.size(); ++i) {
        const fw::Point& a = table.origins[size_t(remaining[i])];
        const fw::Point& b = table.origins[size_t(remaining[i + 1 == remaining.size() ? 0 : i + 1])];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    // Less than a square of the shortest wall.
    return std::fabs(twiceArea) / 2.0 < 1.0;
}
