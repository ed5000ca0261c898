#pragma once
// A grid plan made through the item factory (the tests of large documents and the document bench).

#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"

#include <vector>

// A grid of rows × columns rooms of 300 × 250 on the floor, made through the item factory:
// (rows + 1)(columns + 1) nodes and (rows + 1) columns + rows (columns + 1) walls, every wall
// linked through its nodes to the next, so the archive nests as deep as the plan is large.
inline void drawGrid(Floor* floor, int rows, int columns)
{
    AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
    std::vector<Node*> grid;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            grid.push_back(static_cast<Node*>(FloorItemFactory::createNode(fw::Point(300.0 * c, 250.0 * r), nullptr, 250, false, accessor)));
    const auto at = [&](int r, int c) { return grid[size_t(r * (columns + 1) + c)]; };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            if (c < columns)
                FloorItemFactory::createWall(at(r, c), at(r, c + 1), nullptr, false, accessor);
            if (r < rows)
                FloorItemFactory::createWall(at(r, c), at(r + 1, c), nullptr, false, accessor);
        }
}
