/*
 * Finds which rooms are new against an older set, and completes ceiling-group rooms with the
 * ceiling rooms that none of them covers. Covering is a matter of node uniques: a group covers a
 * ceiling room when its own nodes plus the floor nodes inside its outline include all nodes of
 * that room. The accessor overload collects the floor's nodes and hands them to the overload that
 * does the work. Nothing is kept between calls.
 */
#include "Classes/Building/RoomBalanceFacade.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/PlanItem.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

RoomDictionary RoomBalanceFacade::addedRoomsFromNewRooms(const RoomDictionary& newRooms, const RoomDictionary& andOldRooms)
{
    RoomDictionary added;
    for (const auto& [unique, room] : newRooms) {
        // Only the uniques are compared, so a room that changed under the same unique does not
        // count as added.
        if (andOldRooms.find(unique) == andOldRooms.end())
            added[unique] = room;
    }
    return added;
}

RoomDictionary RoomBalanceFacade::balancedCGRooms(const RoomDictionary& cgRooms, const RoomDictionary& toForCRooms,
                                                  const std::vector<IRoomNode*>& selectedFloorNodes)
{
    RoomDictionary result = cgRooms;
    // The floor's nodes by x, each read once: an outline holds only points strictly inside its
    // bounds, so a group tests only the nodes within those instead of every node of the floor.
    struct FloorNode {
        fw::Point at;
        IRoomNode* node;
    };
    std::vector<FloorNode> byX;
    byX.reserve(selectedFloorNodes.size());
    // Nodes with a nan or infinite position stay out: a nan has no order and would spoil the sort
    // and the binary search below.
    for (IRoomNode* n : selectedFloorNodes)
        if (const fw::Point p = n->origin(); std::isfinite(p.x) && std::isfinite(p.y))
            byX.push_back({p, n});
    std::stable_sort(byX.begin(), byX.end(), [](const FloorNode& a, const FloorNode& b) { return a.at.x < b.at.x; });
    // Per ceiling-group room: its own nodes and every node of the floor inside it; and per node
    // unique the covers holding it, since a cover of a room holds each of the room's nodes.
    std::vector<QSet<QString>> covers;
    QHash<QString, std::vector<int>> coversOfNode;
    for (const auto& [unique, group] : cgRooms) {
        QSet<QString> set;
        for (const auto& n : group->nodes())
            set.insert(n->unique());
        const PlanPolygon outline = group->outline();
        if (!outline.points().empty()) {
            double x0 = outline.points().front().x, x1 = x0, y0 = outline.points().front().y, y1 = y0;
            for (const fw::Point& q : outline.points()) {
                x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
            }
            // Starts past the nodes lying exactly on the left bound. With bounds 0 to 4, nodes at
            // x 0 are skipped, one at 3 is tested, and one at 4 ends the loop.
            auto it = std::upper_bound(byX.begin(), byX.end(), x0, [](double x, const FloorNode& f) { return x < f.at.x; });
            for (; it != byX.end() && it->at.x < x1; ++it)
                if (it->at.y > y0 && it->at.y < y1 && outline.containsPoint(it->at))
                    set.insert(it->node->unique());
        }
        // The index this cover gets from the push_back below.
        const int at = int(covers.size());
        for (const QString& u : set)
            coversOfNode[u].push_back(at);
        covers.push_back(std::move(set));
    }
    for (const auto& [unique, room] : toForCRooms) {
        QSet<QString> own;
        for (const auto& n : room->nodes())
            own.insert(n->unique());
        // A room without nodes counts as covered once there is some group.
        bool covered = own.isEmpty() && !covers.empty();
        // One node is enough to pick candidates, since a cover of the whole room must hold it too.
        // If that node is in covers 0 and 2, only those two are compared with the full set.
        if (!own.isEmpty())
            if (const auto it = coversOfNode.constFind(*own.constBegin()); it != coversOfNode.constEnd())
                covered = std::any_of(it->begin(), it->end(), [&](int c) { return covers[size_t(c)].contains(own); });
        if (covered)
            continue;
        // Not covered, yet its unique is taken by a group: the group's room stays in the result.
        if (cgRooms.find(unique) != cgRooms.end()) {
            fw::logf("%s - %@", "+[RoomBalanceFacade balancedCGRooms:toForCRooms:accessor:]", QStringLiteral("error in algorithm"));
            continue;
        }
        result[unique] = Room::roomWithRoom(room.get());
    }
    return result;
}

RoomDictionary RoomBalanceFacade::balancedCGRooms(const RoomDictionary& cgRooms, const RoomDictionary& toForCRooms, AccessorDoc& accessor)
{
    static constexpr const char* name = "+[RoomBalanceFacade balancedCGRooms:toForCRooms:accessor:]";
    std::vector<IRoomNode*> nodes;
    const fw::Array* list = accessor.behaviour ? accessor.behaviour->NodesInFloor() : nullptr;
    // Without a list the balance still runs, on the groups' own nodes alone.
    if (!list)
        PlanItem::logAbsentOnce(name, "nodes of the selected floor");
    else {
        for (const fw::Value& v : *list) {
            if (auto* node = dynamic_cast<IRoomNode*>(v.toObject()))
                nodes.push_back(node);
            else if (v.toObject())
                PlanItem::logAbsentOnce(name, "room node of a floor node");
        }
    }
    return balancedCGRooms(cgRooms, toForCRooms, nodes);
}
