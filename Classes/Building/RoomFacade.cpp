/*
 * Turns the nodes and walls of a floor into rooms: it splits them into connected parts, cleans
 * each part, searches it for cycles and drops rooms that fail the checks. The public overloads
 * differ only in what they pass to _roomsForNodes: container rooms to fill, a reuse table, or
 * traces to note. A trace lets a later change skip the full search: rewalkPart must succeed first,
 * then roomsAfterRewalk brings the room dictionary up to date with the paths it reported. Both
 * ways judge rooms through _keep.
 */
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
        // Takes the squared length, so no root is needed; one short wall decides for the whole
        // room.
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

RoomDictionary RoomFacade::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls, RoomReuse& reuse,
                                         std::vector<PartTrace>& traces)
{
    return _roomsForNodes(nodes, floorWalls, nullptr, &reuse, &traces);
}

static constexpr const char* roomFacadeName = "+[RoomFacade roomsForNodes:floorWalls:containerRooms:]";

bool RoomFacade::_keep(const QString& unique, const fw::Ref<Room>& room, RoomReuse* reuse, bool* quiet)
{
    // A verdict from the table is final here: no check runs again, nothing is logged and quiet
    // stays as it was.
    const bool* before = reuse ? reuse->validOf(room.get()) : nullptr;
    if (before)
        return *before;
    bool keep = RoomValidate::roomIsValid(room.get());
    if (keep && _hasTooShortWall(room.get())) {
        fw::logf("%s - %@ : %@", roomFacadeName, QStringLiteral("wall shorter than the minimum wall length in room"), unique);
        *quiet = false;
        // Leaves before the table is told, so the next finding checks this room again and logs it
        // again.
        return false;
    }
    // Rooms that failed roomIsValid are noted as well, with keep false, which spares them a second
    // check.
    if (reuse)
        reuse->add(room, keep);
    // A room of another wall count than node count logged when made; the table leaves it out.
    if (room->walls().size() != room->nodeCount())
        *quiet = false;
    return keep;
}

RoomDictionary RoomFacade::_roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                          std::vector<fw::Ref<Room>>* containerRooms, RoomReuse* reuse, std::vector<PartTrace>* traces)
{
    bool quiet = true;
    // No walk passes a node without a position, so it bounds no room; say so once per node.
    for (IRoomNode* n : nodes) {
        const fw::Point p = n->origin();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            fw::logf("%s - %@ : %@", roomFacadeName, QStringLiteral("node contains nan-values"), n->unique());
            quiet = false;
        }
    }
    RoomDictionary result;
    // One set for all components: a set per component made plans of many small rooms quadratic.
    const QSet<const IRoomWall*> floor(floorWalls.begin(), floorWalls.end());
    auto split = fw::make<SplitGraphAlg>();
    const std::vector<std::vector<IRoomNode*>>& graphs = split->connectedGraphsFromNodes(nodes);
    // One trace per part, so the index g serves both lists.
    if (traces)
        traces->assign(graphs.size(), PartTrace());
    for (size_t g = 0; g < graphs.size(); ++g) {
        const std::vector<IRoomNode*>& graph = graphs[g];
        // The cleaning works on a copy, so the list from the split stays as it is.
        std::vector<IRoomNode*> component = graph;
        const std::vector<IRoomWall*> accepted = CleanGraphAlg::cleanNodesInConnectedNodes(component, floor);
        auto search = fw::make<FindCirclesAlg>();
        search->roomsForNodes(component, floorWalls, accepted, containerRooms, reuse);
        RoomDictionary rooms = search->takeRooms();
        for (auto it = rooms.begin(); it != rooms.end();)
            it = _keep(it->first, it->second, reuse, &quiet) ? std::next(it) : rooms.erase(it);
        if (traces) {
            // A node without a position anywhere logs for every part: none is quiet then.
            (*traces)[g].search = search;
            (*traces)[g].quiet = quiet && !search->madeAtWalk();
        }
        // Moved over, not copied; what stays behind has a unique an earlier component found.
        if (result.empty())
            result.swap(rooms);
        else
            result.merge(rooms);
        for (auto& [unique, room] : rooms) {
            fw::logf("%s - %@ : %@", roomFacadeName, QStringLiteral("room exists more than one time! unique"), unique);
            result[unique] = room;
        }
    }
    return result;
}

bool RoomFacade::rewalkPart(PartTrace& trace, const std::vector<IRoomNode*>& moved, std::vector<std::vector<IRoomNode*>>& touched)
{
    if (!trace.search || !trace.quiet)
        return false;
    // A moved node without a finite position refuses the rewalk but keeps the trace's search, as
    // no walk has been tried yet.
    for (IRoomNode* n : moved) {
        const fw::Point p = n->origin();
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    if (!trace.search->rewalk(moved, touched)) {
        // Once a rewalk has failed, the search is let go, so later calls stop at the first test.
        trace.search = {};
        return false;
    }
    return true;
}

void RoomFacade::roomsAfterRewalk(PartTrace& trace, const std::vector<std::vector<IRoomNode*>>& touched, RoomReuse& reuse, RoomDictionary& rooms,
                                  std::vector<std::pair<QString, fw::Ref<Room>>>* changes)
{
    // Made in walk order and checked in unique order, as the finding does; a later walk's room
    // replaces an earlier one of the same unique.
    RoomDictionary fresh;
    for (const std::vector<IRoomNode*>& path : touched) {
        // A room kept for this very path is preferred; a new one is made only when the table has
        // none.
        fw::Ref<Room> room = reuse.take(path.data(), path.size());
        if (!room)
            room = Room::roomWithNodes(path);
        fresh.insert_or_assign(room->unique(), room);
    }
    bool quiet = true;
    for (const auto& [unique, room] : fresh) {
        // A room that fails is also removed from rooms, where the same unique may still stand from
        // before the move.
        const bool keep = _keep(unique, room, &reuse, &quiet);
        if (keep)
            rooms.insert_or_assign(unique, room);
        else
            rooms.erase(unique);
        if (changes)
            changes->emplace_back(unique, keep ? room : fw::Ref<Room>());
    }
    // The touched rooms alone decide this, because rewalkPart accepts only a trace that was quiet
    // before.
    trace.quiet = quiet;
}
