#include "Classes/Building/CleanGraphAlg.h"

#include <QtCore/QHash>
#include <algorithm>
#include <utility>

namespace {
// Whether p lies exactly on the line through a and b and, if so, how far along: 0 at a, |ab|^2
// at b.
bool along(fw::Point a, fw::Point b, fw::Point p, double* at)
{
    const double dx = b.x - a.x, dy = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    if (!(dx * py - dy * px == 0))
        return false;
    *at = dx * px + dy * py;
    return true;
}
}  // namespace

std::vector<IRoomWall*> CleanGraphAlg::cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls)
{
    return cleanNodesInConnectedNodes(nodes, QSet<const IRoomWall*>(floorWalls.begin(), floorWalls.end()));
}

std::vector<IRoomWall*> CleanGraphAlg::cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const QSet<const IRoomWall*>& floorWalls)
{
    std::vector<IRoomWall*> accepted;
    QHash<const IRoomWall*, int> collected;  // wall -> position in accepted
    collected.reserve(qsizetype(nodes.size()) * 2);
    for (IRoomNode* node : nodes) {
        for (size_t i = 0; i < node->roomWallCount(); ++i) {
            IRoomWall* w = node->roomWallAt(i);
            if (floorWalls.contains(w) && !collected.contains(w)) {
                collected.insert(w, int(accepted.size()));
                accepted.push_back(w);
            }
        }
    }
    if (_removeCoveredWalls(accepted, collected)) {
        collected.clear();
        for (size_t i = 0; i < accepted.size(); ++i)
            collected.insert(accepted[i], int(i));
    }
    _removeIsolatedNodesUntilStable(nodes, accepted, collected);
    if (nodes.size() == 1) {
        nodes.clear();
        accepted.clear();
    }
    return accepted;
}

void CleanGraphAlg::_removeIsolatedNodesUntilStable(std::vector<IRoomNode*>& nodes, std::vector<IRoomWall*>& walls,
                                                    const QHash<const IRoomWall*, int>& wallPositions)
{
    // Each node's entries of the wall list (as often as its own list names them) and, back,
    // the nodes that name each wall: a removal then touches only its own nodes.
    std::vector<size_t> entryStart(nodes.size() + 1, 0);
    std::vector<int> entries;
    for (size_t n = 0; n < nodes.size(); ++n) {
        entryStart[n] = entries.size();
        for (size_t i = 0; i < nodes[n]->roomWallCount(); ++i) {
            const auto found = wallPositions.constFind(nodes[n]->roomWallAt(i));
            if (found != wallPositions.cend())
                entries.push_back(*found);
        }
    }
    entryStart[nodes.size()] = entries.size();
    std::vector<size_t> namedStart(walls.size() + 1, 0);
    for (int w : entries)
        ++namedStart[size_t(w) + 1];
    for (size_t w = 0; w < walls.size(); ++w)
        namedStart[w + 1] += namedStart[w];
    std::vector<int> namedBy(entries.size());
    std::vector<size_t> fill(namedStart.begin(), namedStart.end() - 1);
    for (size_t n = 0; n < nodes.size(); ++n)
        for (size_t e = entryStart[n]; e < entryStart[n + 1]; ++e)
            namedBy[fill[size_t(entries[e])]++] = int(n);

    std::vector<int> count(nodes.size());
    for (size_t n = 0; n < nodes.size(); ++n)
        count[n] = int(entryStart[n + 1] - entryStart[n]);
    std::vector<bool> wallGone(walls.size(), false), nodeGone(nodes.size(), false);
    std::vector<uint64_t> queuedIn(nodes.size(), 0);
    // The first scan looks at every node, each later one only at nodes that lost a wall.
    std::vector<int> scan;
    for (size_t n = 0; n < nodes.size(); ++n)
        scan.push_back(int(n));
    std::vector<int> marked, next;
    for (uint64_t round = 1; !scan.empty(); ++round) {
        marked.clear();
        for (int n : scan) {
            if (!nodeGone[size_t(n)] && count[size_t(n)] == 1)
                marked.push_back(n);
        }
        next.clear();
        for (int n : marked) {
            nodeGone[size_t(n)] = true;
            for (size_t e = entryStart[size_t(n)]; e < entryStart[size_t(n) + 1]; ++e) {
                const int w = entries[e];
                if (wallGone[size_t(w)])
                    continue;  // the one wall it had went with another node of this scan
                wallGone[size_t(w)] = true;
                for (size_t b = namedStart[size_t(w)]; b < namedStart[size_t(w) + 1]; ++b) {
                    const int other = namedBy[b];
                    --count[size_t(other)];
                    if (queuedIn[size_t(other)] != round) {
                        queuedIn[size_t(other)] = round;
                        next.push_back(other);
                    }
                }
                break;
            }
        }
        std::sort(next.begin(), next.end());
        scan.swap(next);
    }
    size_t keptWalls = 0;
    for (size_t w = 0; w < walls.size(); ++w) {
        if (!wallGone[w])
            walls[keptWalls++] = walls[w];
    }
    walls.resize(keptWalls);
    size_t keptNodes = 0;
    for (size_t n = 0; n < nodes.size(); ++n) {
        if (!nodeGone[n])
            nodes[keptNodes++] = nodes[n];
    }
    nodes.resize(keptNodes);
}

bool CleanGraphAlg::removeIsolatedNodes(std::vector<IRoomNode*>& nodes, std::vector<IRoomWall*>& wallOutput)
{
    const QSet<const IRoomWall*> inList(wallOutput.begin(), wallOutput.end());
    QSet<const IRoomNode*> markedNodes;
    QSet<const IRoomWall*> wallsToRemove;
    for (IRoomNode* node : nodes) {
        IRoomWall* only = nullptr;
        int count = 0;
        for (size_t i = 0; i < node->roomWallCount(); ++i) {
            IRoomWall* w = node->roomWallAt(i);
            if (inList.contains(w)) {
                ++count;
                only = w;
            }
        }
        if (count == 1) {
            markedNodes.insert(node);
            wallsToRemove.insert(only);
        }
    }
    if (markedNodes.isEmpty())
        return false;
    // The scan's findings go together, so a lone segment loses both ends at once.
    std::erase_if(wallOutput, [&](IRoomWall* w) { return wallsToRemove.contains(w); });
    std::erase_if(nodes, [&](IRoomNode* n) { return markedNodes.contains(n); });
    return true;
}

bool CleanGraphAlg::_isCovered(IRoomWall* wall, const QHash<const IRoomWall*, int>& listed, CoverSearch& search)
{
    IRoomNode* a = wall->roomOriginNode();
    IRoomNode* b = wall->roomDestinationNode();
    if (!a || !b || a == b)
        return false;
    const fw::Point pa = a->origin(), pb = b->origin();
    double end = 0;
    if (!along(pa, pb, pb, &end) || !(end > 0))
        return false;
    // Depth first from a along the line, every step nearer to b; the first step stops short of
    // b (two walls between the same two nodes are a room of their own).
    auto& [open, seen] = search;
    open.assign(1, {a, 0.0});
    seen.clear();
    while (!open.empty()) {
        const auto [n, from] = open.back();
        open.pop_back();
        for (size_t i = 0; i < n->roomWallCount(); ++i) {
            IRoomWall* w = n->roomWallAt(i);
            if (w == wall)
                continue;
            IRoomNode* m = w->roomCounterPart(n);
            double at = 0;
            // The geometry first: most walls leave in another direction, and the look-up costs more.
            if (!m || !along(pa, pb, m->origin(), &at) || !(at > from) || at > end || !listed.contains(w))
                continue;
            if (m == b) {
                if (n != a)
                    return true;
                continue;
            }
            if (at == end || std::find(seen.begin(), seen.end(), m) != seen.end())
                continue;
            seen.push_back(m);
            open.push_back({m, at});
        }
    }
    return false;
}

bool CleanGraphAlg::_removeCoveredWalls(std::vector<IRoomWall*>& walls, const QHash<const IRoomWall*, int>& listed)
{
    // Decided on the whole list first: a chain's own walls may be covered in turn, by shorter ones
    // that still join its ends.
    std::vector<bool> covered(walls.size(), false);
    bool any = false;
    CoverSearch search;
    for (size_t i = 0; i < walls.size(); ++i) {
        covered[i] = _isCovered(walls[i], listed, search);
        any = any || covered[i];
    }
    if (!any)
        return false;
    size_t kept = 0;
    for (size_t i = 0; i < walls.size(); ++i) {
        if (!covered[i])
            walls[kept++] = walls[i];
    }
    walls.resize(kept);
    return true;
}

bool CleanGraphAlg::removeCoveredWalls(std::vector<IRoomWall*>& walls)
{
    QHash<const IRoomWall*, int> listed;
    for (size_t i = 0; i < walls.size(); ++i)
        listed.insert(walls[i], int(i));
    return _removeCoveredWalls(walls, listed);
}
