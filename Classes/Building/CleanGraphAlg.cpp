#include "Classes/Building/CleanGraphAlg.h"

#include <QtCore/QSet>
#include <algorithm>

std::vector<IRoomWall*> CleanGraphAlg::cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls)
{
    const QSet<const IRoomWall*> floor(floorWalls.begin(), floorWalls.end());
    std::vector<IRoomWall*> accepted;
    QSet<const IRoomWall*> collected;
    for (IRoomNode* node : nodes) {
        for (size_t i = 0; i < node->roomWallCount(); ++i) {
            IRoomWall* w = node->roomWallAt(i);
            if (floor.contains(w) && !collected.contains(w)) {
                collected.insert(w);
                accepted.push_back(w);
            }
        }
    }
    while (removeIsolatedNodes(nodes, accepted)) {
    }
    if (nodes.size() == 1) {
        nodes.clear();
        accepted.clear();
    }
    return accepted;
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
