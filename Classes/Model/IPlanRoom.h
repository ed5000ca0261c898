#pragma once
// A room as the nodes and walls see it (rooms are found by the building above them).

#include "Classes/Model/RoomGraph.h"

#include <QtCore/QString>

#include <cstddef>
#include <vector>

class IPlanRoom {
public:
    virtual const QString& unique() const = 0;
    virtual const std::vector<RoomNodeRef>& nodes() const = 0;
    virtual const std::vector<RoomWallRef>& walls() = 0;
    virtual bool containsNode(const IRoomNode* node) const = 0;
    virtual bool containsNodeUnique(const QString& unique) const = 0;
    // Builds the unique again from the nodes' uniques (after one of them changed).
    virtual void buildUnique() = 0;
    virtual bool containsWall(const IRoomWall* wall) const = 0;
    virtual size_t nodeCount() const = 0;

protected:
    ~IPlanRoom() = default;
};
