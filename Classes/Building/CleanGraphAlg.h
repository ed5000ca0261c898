#pragma once
// Strips a component of its dangling chains of walls.

#include "Classes/Model/RoomGraph.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <vector>

class CleanGraphAlg {
public:
    // Shrinks the component in place and answers its accepted walls (floor walls only).
    static std::vector<IRoomWall*> cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls);
    // The same with the floor walls as a set, made once for all components of a floor.
    static std::vector<IRoomWall*> cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const QSet<const IRoomWall*>& floorWalls);
    // One scan: nodes with exactly one wall of the list go, with that wall. Answers whether any went.
    static bool removeIsolatedNodes(std::vector<IRoomNode*>& nodes, std::vector<IRoomWall*>& wallOutput);

private:
    // Scans repeated until nothing goes, without scanning again what no removal touched.
    static void _removeIsolatedNodesUntilStable(std::vector<IRoomNode*>& nodes, std::vector<IRoomWall*>& walls,
                                                const QHash<const IRoomWall*, int>& wallPositions);
};
