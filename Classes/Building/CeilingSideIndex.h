#pragma once
// Where in a ceiling list the ceilings around a node, along a wall or of a unique stand, so that
// deciding a few walls' sides again reads only the ceilings at those walls. An index holds while
// its list's contents (kept by the accessors' copies of it) and the rooms' topology stamp do (a
// ceiling keeps its room, and a room its walls, until a room's nodes change); otherwise it is
// built again from the list.

#include "Classes/Model/RoomGraph.h"
#include "Platform/Core/Array.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <vector>

class CeilingSideIndex {
public:
    // The index of the list as it is now (main thread: the room updater's). An accessor stages
    // a new list for every action; while it shares the floor's elements, the floor's index serves.
    static const CeilingSideIndex& of(fw::Array& ceilings, fw::Array* floorCeilings);

    // Positions in list order; none when nothing is there.
    const std::vector<qint64>& aroundNode(const IRoomNode* node) const;
    const std::vector<qint64>& alongWall(const IRoomWall* wall) const;
    const std::vector<qint64>& ofUnique(const QString& unique) const;

private:
    void build(fw::Array& ceilings);
    quint64 contentsStamp_ = 0;
    quint64 roomsStamp_ = 0;
    QHash<const IRoomNode*, std::vector<qint64>> nodes_;
    QHash<const IRoomWall*, std::vector<qint64>> walls_;
    QHash<QString, std::vector<qint64>> uniques_;
};
