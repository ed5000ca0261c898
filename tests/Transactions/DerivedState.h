#pragma once
// What the room and map updaters derive for a floor, in words that compare, and the same found
// again from the floor's walls as a document's load finds it.

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Format.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace derived_state {
inline QStringList derivedState(Floor* floor)
{
    AccessorFloor a(floor, AccessorReason::AdHocRead, false);
    FloorRefs& refs = floor->floorRefs();
    auto* groupsOf = dynamic_cast<CToCGMap*>(refs.cToCGMap.get());
    auto* sides = dynamic_cast<WallToCeilingMap*>(refs.wallToCeilingMap.get());
    auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(refs.itemToCGIDMap.get());
    auto* lights = dynamic_cast<StandardLightMap*>(refs.standardLightMap.get());
    QStringList out;
    if (!groupsOf || !sides || !ids || !lights)
        return {"maps missing"};
    for (const fw::Value& v : *a.newCeilings)
        if (auto* c = v.as<Ceiling>())
            out << fw::format("ceiling %@ area %.0f group %@ cgid %i", c->unique(), double(c->area()),
                              groupsOf->ceilingGroupUniqueForCeilingUnique(c->unique()),
                              ids->cgidForCeilingUnique(c->unique()));
    for (const fw::Value& v : *a.newCeilingGroups)
        if (auto* g = v.as<CeilingGroup>()) {
            QString bulbs;
            if (const auto* list = lights->lightsForCeilingGroupUnique(g->unique()))
                for (const StandardLightDesc& d : *list)
                    bulbs += fw::format(" (%.1f %.1f %.2f)", double(d.x), double(d.y), double(d.luminance));
            out << fw::format("group %@ area %.0f cgid %i bulbs%@", g->unique(), double(g->area()), g->cgid(), bulbs);
        }
    for (const fw::Value& v : *a.newWalls)
        if (auto* w = v.as<Wall>()) {
            int left = -1, right = -1;
            ids->wallRoomIds(w->unique(), &left, &right);
            out << fw::format("wall %@ sides %@ | %@ ids %i %i", w->unique(),
                              sides->leftSideCeilingUniqueForWallUnique(w->unique()),
                              sides->rightSideCeilingUniqueForWallUnique(w->unique()), left, right);
        }
    out.sort();
    return out;
}

// The floor's rooms found again from its walls, as a document does when it is read.
inline QStringList rebuiltState(Floor* floor)
{
    {
        AccessorFloor a(floor, AccessorReason::Load, false);
        RoomUpdater::updateRooms(a);
    }
    return derivedState(floor);
}

// The state without the uniques and room ids (counted building-wide): areas and bulbs, for plans
// drawn apart.
inline QStringList shapeOf(const QStringList& state)
{
    QStringList out;
    for (const QString& line : state)
        if (!line.startsWith("wall "))
            out << line.section(' ', 0, 0) + ' ' + line.section(' ', 2).remove(QRegularExpression("group \\S+ |cgid \\d+ ?"));
    out.sort();
    return out;
}

}  // namespace derived_state
