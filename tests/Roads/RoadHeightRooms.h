#pragma once
// The plans the height editor's roads draw with the wall tool.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Transactions/AccessorDoc.h"

// Two rooms apart, 4 × 3 m and 3 × 3 m, drawn and found as rooms, the tool put down; false when
// the rooms did not come.
inline bool roadHeightTwoRooms(RoadDriver& d, MyDocument* doc)
{
    const fw::Point o = roadPlanOrigin(d, doc);
    roadDrawRoom(d, doc, fw::Point(o.x, o.y), 400, 300);
    roadDrawRoom(d, doc, fw::Point(o.x + 600, o.y), 300, 300);
    const bool found = d.waitUntil([&] {
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* ceilings = doc->building()->selectedFloor()->getCeilings(a);
        return ceilings && ceilings->count() == 2;
    });
    d.keyChord(QStringLiteral("Escape"));
    return found;
}
