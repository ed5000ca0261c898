#pragma once
// Strips a component of its dangling chains of walls.

#include "Classes/Model/RoomGraph.h"

#include <vector>

class CleanGraphAlg {
public:
    // Shrinks the component in place and answers its accepted walls (floor walls only).
    static std::vector<IRoomWall*> cleanNodesInConnectedNodes(std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls);
    // One scan: nodes with exactly one wall of the list go, with that wall. Answers whether any went.
    static bool removeIsolatedNodes(std::vector<IRoomNode*>& nodes, std::vector<IRoomWall*>& wallOutput);
};
