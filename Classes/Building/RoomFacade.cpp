#include "Classes/Building/RoomFacade.h"

#include "Classes/Building/CleanGraphAlg.h"
#include "Classes/Building/FindCirclesAlg.h"
#include "Classes/Building/RoomValidate.h"
#include "Classes/Building/SplitGraphAlg.h"
#include "Classes/Model/Wall.h"
#include "Platform/Core/Log.h"

#include <QtCore/QSet>
#include <cmath>

bool RoomFacade::_hasTooShortWall(Room* room)
{
    for (const RoomWallRef& w : room->walls()) {
        const fw::Point a = w->roomOriginNode()->origin(), b = w->roomDestinationNode()->origin();
        if (!Wall::length2LongEnough(float((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y))))
            return true;
    }
    return false;
}

RoomDictionary RoomFacade::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls)
{
    std::vector<fw::Ref<Room>> containers;
    return roomsForNodes(nodes, floorWalls, containers);
}

RoomDictionary RoomFacade::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                         std::vector<fw::Ref<Room>>& containerRooms)
{
    static constexpr const char* name = "+[RoomFacade roomsForNodes:floorWalls:containerRooms:]";
    // No walk passes a node without a position, so it bounds no room; say so once per node.
    for (IRoomNode* n : nodes) {
        const fw::Point p = n->origin();
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            fw::logf("%s - %@ : %@", name, QStringLiteral("node contains nan-values"), n->unique());
    }
    RoomDictionary result;
    std::vector<fw::Ref<Room>> found;  // in the order found, for the consistency check
    auto split = fw::make<SplitGraphAlg>();
    for (const std::vector<IRoomNode*>& graph : split->connectedGraphsFromNodes(nodes)) {
        std::vector<IRoomNode*> component = graph;
        const std::vector<IRoomWall*> accepted = CleanGraphAlg::cleanNodesInConnectedNodes(component, floorWalls);
        auto search = fw::make<FindCirclesAlg>();
        for (const auto& [unique, room] : search->roomsForNodes(component, floorWalls, accepted, containerRooms)) {
            if (!RoomValidate::roomIsValid(room.get()))
                continue;
            if (_hasTooShortWall(room.get())) {
                fw::logf("%s - %@ : %@", name, QStringLiteral("wall shorter than the minimum wall length in room"), unique);
                continue;
            }
            result[unique] = room;
            found.push_back(room);
        }
    }
    // By a hash of the uniques seen: comparing pairs made large plans quadratic.
    QSet<QString> seen;
    seen.reserve(qsizetype(found.size()));
    for (const fw::Ref<Room>& room : found) {
        if (seen.contains(room->unique()))
            fw::logf("%s - %@ : %@", name, QStringLiteral("room exists more than one time! unique"), room->unique());
        else
            seen.insert(room->unique());
    }
    return result;
}
