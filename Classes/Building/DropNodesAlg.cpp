/*
 * Thins a wall list by keeping the walls that meet another listed wall at both ends; a missing end
 * node counts as unconnected.
 */
#include "Classes/Building/DropNodesAlg.h"

#include <QtCore/QSet>
#include <algorithm>

void DropNodesAlg::dropIsolatedOnesFromWalls(std::vector<IRoomWall*>& walls)
{
    const QSet<const IRoomWall*> inList(walls.begin(), walls.end());
    auto hasOtherWall = [&](const IRoomNode* node, const IRoomWall* wall) {
        if (!node)
            return false;
        for (size_t i = 0; i < node->roomWallCount(); ++i) {
            const IRoomWall* w = node->roomWallAt(i);
            if (w != wall && inList.contains(w))
                return true;
        }
        return false;
    };
    // Marking before erasing judges each wall against the full list: an open chain A-B-C loses A
    // and C but keeps B.
    QSet<const IRoomWall*> marked;
    for (IRoomWall* w : walls) {
        if (!hasOtherWall(w->roomOriginNode(), w) || !hasOtherWall(w->roomDestinationNode(), w))
            marked.insert(w);
    }
    std::erase_if(walls, [&](IRoomWall* w) { return marked.contains(w); });
}
