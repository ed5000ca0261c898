#pragma once
// A one-pass variant of the cleaning step; the room finder does not use it.

#include "Classes/Model/RoomGraph.h"

#include <vector>

class DropNodesAlg {
public:
    // One pass: walls whose two ends do not both have another wall of the list are removed.
    static void dropIsolatedOnesFromWalls(std::vector<IRoomWall*>& walls);
};
