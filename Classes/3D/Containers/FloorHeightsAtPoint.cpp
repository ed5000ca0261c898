/*
 * Finds the room under an item's centre once, in the constructor, and then answers floor and
 * ceiling heights from it. A building floor fills ceiling and a displaying level fills
 * shownCeiling, never both, and the getters test them in that order. With neither set they use the
 * storey's stack.
 */
#include "Classes/3D/Containers/FloorHeightsAtPoint.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/DisplayingStubs.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Model/GraphicsBaseObject.h"

#include <cmath>

namespace {
// The first room of the level's that holds the point, as the level shows it.
IDisplayedCeiling* shownCeilingForPoint(IDisplayingLevel* level, double x, double y)
{
    // Where rooms overlap at the point, the first in the level's order wins.
    for (Ceiling* c : level->ceilingStubs())
        if (IDisplayedCeiling* shown = DisplayedCeilingOn(level, c); shown && shown->displayedContainsPoint(fw::Point(x, y)))
            return shown;
    return nullptr;
}

// A vertical plane has no height; the surface stays on the storey's base.
float shownPlaneHeight(PlaneDesc* plane, double x, double y)
{
    // A missing plane counts as height 0, the same as a plane with no finite height at the point.
    const float h = plane ? PlaneHeightAt(plane->plane(), x, y) : 0.0f;
    return std::isfinite(h) ? h : 0.0f;
}
}  // namespace

FloorHeightsAtPoint::FloorHeightsAtPoint(fw::Object* item, AccessorDoc& accessor, IFloor* storey)
    : floor(dynamic_cast<Floor*>(storey))
{
    // An item of another class leaves the point at 0, 0, and the room is then searched for there.
    if (auto* g = dynamic_cast<GraphicsBaseObject*>(item)) {
        const fw::Point p = g->centerPoint();
        pointX = p.x;
        pointY = p.y;
    }
    // Without a storey the stack values stay 0 and no room is set, so both heights are 0.
    if (!storey)
        return;
    if (floor)
        ceiling = dynamic_cast<Ceiling*>(CeilingForPoint(accessor, floor, pointX, pointY));
    else if (auto* level = dynamic_cast<IDisplayingLevel*>(storey))
        shownCeiling = shownCeilingForPoint(level, pointX, pointY);
    stackStart = storey->stackHeightStart();
    stackSize = storey->stackHeightSize();
}

float FloorHeightsAtPoint::GetCeilingHeight() const
{
    if (ceiling)
        return stackStart + HeightOnCeilingPlane_Relative(ceiling, pointX, pointY);
    if (shownCeiling)
        return stackStart + shownPlaneHeight(shownCeiling->displayedCeilingPlane(), pointX, pointY);
    // With a stack start of 2.5 and a size of 2.6 and no room, the ceiling is at 5.1 and the floor
    // at 2.5.
    return stackStart + stackSize;
}

float FloorHeightsAtPoint::GetFloorHeight() const
{
    if (ceiling)
        return stackStart + HeightOnFloorPlane_Relative(ceiling, pointX, pointY);
    if (shownCeiling)
        return stackStart + shownPlaneHeight(shownCeiling->displayedFloorPlane(), pointX, pointY);
    return stackStart;
}
