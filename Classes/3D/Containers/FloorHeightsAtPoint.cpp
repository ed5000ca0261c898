#include "Classes/3D/Containers/FloorHeightsAtPoint.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Model/GraphicsBaseObject.h"

FloorHeightsAtPoint::FloorHeightsAtPoint(fw::Object* item, AccessorDoc& accessor, Floor* theFloor) : floor(theFloor)
{
    if (auto* g = dynamic_cast<GraphicsBaseObject*>(item)) {
        const fw::Point p = g->centerPoint();
        pointX = p.x;
        pointY = p.y;
    }
    if (!floor)
        return;
    ceiling = dynamic_cast<Ceiling*>(CeilingForPoint(accessor, floor, pointX, pointY));
    stackStart = floor->stackHeightStart();
    stackSize = floor->stackHeightSize();
}

float FloorHeightsAtPoint::GetCeilingHeight() const
{
    return stackStart + (ceiling ? HeightOnCeilingPlane_Relative(ceiling, pointX, pointY) : stackSize);
}

float FloorHeightsAtPoint::GetFloorHeight() const
{
    return stackStart + (ceiling ? HeightOnFloorPlane_Relative(ceiling, pointX, pointY) : 0.0f);
}
