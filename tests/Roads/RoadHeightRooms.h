#pragma once
// The plans the height editor's roads draw with the wall tool.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <algorithm>
#include <cmath>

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

// A view point of the height editor's 3D view (y up from its bottom) on the screen.
inline QPoint roadHeightViewPointOnScreen(RoadDriver& d, SCGLView* view, fw::Point p)
{
    const QRect r = d.screenRect(static_cast<fw::View*>(view));
    const double sx = r.width() / std::max(1.0, d.onMain([&] { return view->bounds().size.width; }));
    return QPoint(r.left() + int(std::lround(p.x * sx)), r.bottom() - int(std::lround(p.y * sx)));
}
