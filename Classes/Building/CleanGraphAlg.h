#pragma once
// Strips a component of its dangling chains of walls, and of walls lying on a chain of others.

#include "Classes/Model/RoomGraph.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <utility>
#include <vector>

class CleanGraphAlg {
public:
    // Shrinks the component in place and answers its accepted walls (floor walls only).
    static std::vector<IRoomWall*> cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls);
    // The same with the floor walls as a set, made once for all components of a floor.
    static std::vector<IRoomWall*> cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const QSet<const IRoomWall*>& floorWalls);
    // One scan: nodes with exactly one wall of the list go, with that wall. Answers whether any went.
    static bool removeIsolatedNodes(std::vector<IRoomNode*>& nodes, std::vector<IRoomWall*>& wallOutput);
    // Takes out every wall whose two ends are joined by a chain of other walls of the list through
    // nodes exactly on it: the walk would tie there, so the chain alone bounds the rooms beside
    // it. Answers whether any went.
    static bool removeCoveredWalls(std::vector<IRoomWall*>& walls);

private:
    // The nodes still to walk from (with how far along the wall they lie) and those met.
    using CoverSearch = std::pair<std::vector<std::pair<IRoomNode*, double>>, std::vector<IRoomNode*>>;
    static bool _isCovered(IRoomWall* wall, const QHash<const IRoomWall*, int>& listed, CoverSearch& search);
    static bool _removeCoveredWalls(std::vector<IRoomWall*>& walls, const QHash<const IRoomWall*, int>& listed);
    // Scans repeated until nothing goes, without scanning again what no removal touched.
    static void _removeIsolatedNodesUntilStable(std::vector<IRoomNode*>& nodes, std::vector<IRoomWall*>& walls,
                                                const QHash<const IRoomWall*, int>& wallPositions);
};
