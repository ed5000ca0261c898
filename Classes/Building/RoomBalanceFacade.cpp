#include "Classes/Building/RoomBalanceFacade.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/PlanItem.h"

#include <QtCore/QSet>

RoomDictionary RoomBalanceFacade::addedRoomsFromNewRooms(const RoomDictionary& newRooms, const RoomDictionary& andOldRooms)
{
    RoomDictionary added;
    for (const auto& [unique, room] : newRooms) {
        if (andOldRooms.find(unique) == andOldRooms.end())
            added[unique] = room;
    }
    return added;
}

RoomDictionary RoomBalanceFacade::balancedCGRooms(const RoomDictionary& cgRooms, const RoomDictionary& toForCRooms,
                                                  const std::vector<IRoomNode*>& selectedFloorNodes)
{
    RoomDictionary result = cgRooms;
    // Per ceiling-group room: its own nodes and every node of the floor inside it.
    std::vector<QSet<QString>> covers;
    for (const auto& [unique, group] : cgRooms) {
        QSet<QString> set;
        for (const auto& n : group->nodes())
            set.insert(n->unique());
        const PlanPolygon outline = group->outline();
        for (IRoomNode* n : selectedFloorNodes) {
            if (outline.containsPoint(n->origin()))
                set.insert(n->unique());
        }
        covers.push_back(std::move(set));
    }
    for (const auto& [unique, room] : toForCRooms) {
        QSet<QString> own;
        for (const auto& n : room->nodes())
            own.insert(n->unique());
        bool covered = false;
        for (const QSet<QString>& c : covers) {
            if (c.contains(own)) {
                covered = true;
                break;
            }
        }
        if (covered)
            continue;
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
