#pragma once
// Splits a floor's nodes into connected components along every wall, virtual walls included.

#include "Classes/Model/RoomGraph.h"
#include "Platform/Core/Object.h"

#include <QtCore/QSet>
#include <vector>

class SplitGraphAlg : public fw::Object {
    FW_OBJECT(SplitGraphAlg, fw::Object)
public:
    // Each component lists its nodes in the order reached (depth first). Call once.
    const std::vector<std::vector<IRoomNode*>>& connectedGraphsFromNodes(const std::vector<IRoomNode*>& nodes);

private:
    void _recursivelyAddNode(IRoomNode* node, std::vector<IRoomNode*>& toGraph);

    std::vector<IRoomNode*> _remaining;
    QSet<const IRoomNode*> _placed;
    std::vector<std::vector<IRoomNode*>> _graphs;
};
