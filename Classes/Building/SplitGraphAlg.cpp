#include "Classes/Building/SplitGraphAlg.h"

FW_DEFINE_CLASS(SplitGraphAlg, fw::Object, fw::NotArchivable)

const std::vector<std::vector<IRoomNode*>>& SplitGraphAlg::connectedGraphsFromNodes(const std::vector<IRoomNode*>& nodes)
{
    _remaining = nodes;
    _placed.reserve(qsizetype(nodes.size()));
    for (size_t next = 0; next < _remaining.size(); ++next) {
        IRoomNode* first = _remaining[next];
        if (!first || _placed.contains(first))
            continue;  // already in an earlier component
        std::vector<IRoomNode*> graph;
        _recursivelyAddNode(first, graph);
        _graphs.push_back(std::move(graph));
    }
    _remaining.clear();
    return _graphs;
}

void SplitGraphAlg::_recursivelyAddNode(IRoomNode* node, std::vector<IRoomNode*>& toGraph)
{
    // Depth first with an explicit stack: a component can hold thousands of nodes.
    struct Frame {
        IRoomNode* node;
        size_t nextWall;
    };
    std::vector<Frame> stack;
    auto visit = [&](IRoomNode* n) {
        if (!n || _placed.contains(n))
            return;
        _placed.insert(n);
        toGraph.push_back(n);
        stack.push_back({n, 0});
    };
    visit(node);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.nextWall >= f.node->roomWallCount()) {
            stack.pop_back();
            continue;
        }
        IRoomWall* wall = f.node->roomWallAt(f.nextWall++);
        IRoomNode* other = wall ? wall->roomCounterPart(f.node) : nullptr;
        visit(other);  // may reallocate the stack: f is not used after this
    }
}
