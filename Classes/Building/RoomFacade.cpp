#include "Classes/Building/RoomFacade.h"

#include "Classes/Building/CleanGraphAlg.h"
#include "Classes/Building/FindCirclesAlg.h"
#include "Classes/Building/RoomReuse.h"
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
    return _roomsForNodes(nodes, floorWalls, nullptr, nullptr);
}

RoomDictionary RoomFacade::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls, RoomReuse& reuse)
{
    return _roomsForNodes(nodes, floorWalls, nullptr, &reuse);
}

RoomDictionary RoomFacade::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                         std::vector<fw::Ref<Room>>& containerRooms)
{
    return _roomsForNodes(nodes, floorWalls, &containerRooms, nullptr);
}

RoomDictionary RoomFacade::_roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                          std::vector<fw::Ref<Room>>* containerRooms, RoomReuse* reuse)
{
    static constexpr const char* name = "+[RoomFacade roomsForNodes:floorWalls:containerRooms:]";
    // No walk passes a node without a position, so it bounds no room; say so once per node.
    for (IRoomNode* n : nodes) {
        const fw::Point p = n->origin();
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            fw::logf("%s - %@ : %@", name, QStringLiteral("node contains nan-values"), n->unique());
    }
    RoomDictionary result;
    // One set for all components: a set per component made plans of many small rooms quadratic.
    const QSet<const IRoomWall*> floor(floorWalls.begin(), floorWalls.end());
    auto split = fw::make<SplitGraphAlg>();
    for (const std::vector<IRoomNode*>& graph : split->connectedGraphsFromNodes(nodes)) {
        std::vector<IRoomNode*> component = graph;
        const std::vector<IRoomWall*> accepted = CleanGraphAlg::cleanNodesInConnectedNodes(component, floor);
        auto search = fw::make<FindCirclesAlg>();
        search->roomsForNodes(component, floorWalls, accepted, containerRooms, reuse);
        RoomDictionary rooms = search->takeRooms();
        for (auto it = rooms.begin(); it != rooms.end();) {
            const bool* before = reuse ? reuse->validOf(it->second.get()) : nullptr;
            bool keep = before ? *before : RoomValidate::roomIsValid(it->second.get());
            if (!before && keep && _hasTooShortWall(it->second.get())) {
                fw::logf("%s - %@ : %@", name, QStringLiteral("wall shorter than the minimum wall length in room"), it->first);
                keep = false;
            } else if (reuse && !before) {
                reuse->add(it->second, keep);
            }
            it = keep ? std::next(it) : rooms.erase(it);
        }
        // Moved over, not copied; what stays behind has a unique an earlier component found.
        if (result.empty())
            result.swap(rooms);
        else
            result.merge(rooms);
        for (auto& [unique, room] : rooms) {
            fw::logf("%s - %@ : %@", name, QStringLiteral("room exists more than one time! unique"), unique);
            result[unique] = room;
        }
    }
    return result;
}
