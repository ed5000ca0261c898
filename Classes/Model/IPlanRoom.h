#pragma once
// A room as the nodes and walls see it (rooms are found by the building above them).

#include "Classes/Model/RoomGraph.h"

#include <cstddef>

class IPlanRoom {
public:
    // Builds the unique again from the nodes' uniques (after one of them changed).
    virtual void buildUnique() = 0;
    virtual bool containsWall(const IRoomWall* wall) const = 0;
    virtual size_t nodeCount() const = 0;

protected:
    ~IPlanRoom() = default;
};
