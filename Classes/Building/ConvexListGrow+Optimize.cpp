// Fusing neighbouring pieces.
#include "Classes/Building/ConvexListGrow.h"

#include "Classes/Building/ConvexUtils.h"
#include "Platform/Core/Log.h"

#include <algorithm>

// Fuses at most one pair and returns at once, because the erase shifts the positions both loops
// run over. The caller repeats the call until it answers false; each success leaves one piece
// fewer, so that repetition ends.
bool ConvexListGrow::_canOptimize()
{
    if (!_triangulationSource)
        return false;
    const NodeStubList& points = _triangulationSource->innerPoints();
    for (size_t a = 0; a < _convexes.size(); ++a) {
        for (size_t j = a + 1; j < _convexes.size(); ++j) {
            std::vector<uint32_t> fusion;
            if (!_canFusionConvex(_convexes[a].get(), _convexes[j].get(), &fusion))
                continue;
            if (fusion.empty()) {
                fw::logf("%s - %@ == NULL", "-[ConvexListGrow(Optimize) _canOptimize]", QStringLiteral("fusion"));
                continue;
            }
            // Two convex pieces can share an edge and still form an L or a dent. The area is not
            // looked at here, so a fused piece may exceed the limit kept while growing.
            if (!ConvexUtils::indicesAreConvex(fusion, points))
                continue;
            _convexes[a]->setIndices(fusion);
            _convexes[a]->addPolys(_convexes[j]->polys());
            _convexes.erase(_convexes.begin() + std::ptrdiff_t(j));
            return true;
        }
    }
    return false;
}

bool ConvexListGrow::_canFusionConvex(const ConvexQueue* convex1, const ConvexQueue* andConvex, std::vector<uint32_t>* outFusion)
{
    const std::vector<uint32_t>& p = convex1->indices();
    const std::vector<uint32_t>& q = andConvex->indices();
    std::vector<uint32_t> shared;
    for (uint32_t v : p) {
        if (std::find(q.begin(), q.end(), v) != q.end() && std::find(shared.begin(), shared.end(), v) == shared.end())
            shared.push_back(v);
    }
    // One common corner is only a touch, so a pair goes on only with exactly two; otherwise
    // outFusion stays as it was.
    if (shared.size() != 2)
        return false;
    outFusion->clear();
    bool copiedQ = false;
    // Walks p and puts the whole of q, rotated to start at the shared corner, in place of the
    // first shared corner met. With p {0,1,2} and q {2,1,3}, 0 is copied, corner 1 brings in
    // 1,3,2, and the final 2 is skipped, giving {0,1,3,2}.
    for (uint32_t v : p) {
        const bool isShared = v == shared[0] || v == shared[1];
        if (!isShared) {
            outFusion->push_back(v);
            continue;
        }
        if (copiedQ)
            continue;  // the second shared entry came with Q's outline
        copiedQ = true;
        const auto pos = std::find(q.begin(), q.end(), v);
        if (pos == q.end()) {
            fw::logf("%s - %@", "-[ConvexListGrow(OptServices) _canFusionConvex:andConvex:outFusion:]", QStringLiteral("pos == -1"));
            continue;
        }
        const size_t start = size_t(pos - q.begin());
        for (size_t k = 0; k < q.size(); ++k)
            outFusion->push_back(q[(start + k) % q.size()]);
    }
    return true;
}
