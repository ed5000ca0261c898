#pragma once
// Heights of room planes at plan points, and the six ways an item finds its base height above
// its floor ("$baseheightmode"): on the room's floor, under the ceiling, stacked on furniture,
// at a manual offset, at the building's zero level, at the ceiling height. Relative heights
// are measured from the floor's base (its stack height start).

#include "Classes/Building/MPlane.h"
#include "Platform/Core/Dictionary.h"

class AccessorDoc;
class Ceiling;
class Floor;

// h with (x, h, y) on the plane; NaN for a vertical plane (n.y = 0), which has no height.
float PlaneHeightAt(const MPlane& plane, double x, double y);

float HeightOnFloorPlane_Relative(Ceiling* ceiling, double x, double y);
float HeightOnCeilingPlane_Relative(Ceiling* ceiling, double x, double y);
// The plane height of the ceiling under the point; 0 (floor) or the floor's default wall height
// (ceiling) where no ceiling lies under it.
float HeightOnFloorPlaneForPoint_Relative(const fw::Point& point, Floor* floor, AccessorDoc& accessor, bool* found = nullptr);
float HeightOnCeilingPlaneForPoint_Relative(const fw::Point& point, Floor* floor, AccessorDoc& accessor, bool* found = nullptr);

class StackDesc {
public:
    enum Mode { OnFloor = 0, UnderCeiling = 1, Stacked = 2, Manual = 3, OnBuildingZero = 10, CeilingHeight = 100 };
    virtual ~StackDesc() = default;
    // The one instance of the mode the properties choose (on the floor when none or unknown).
    static const StackDesc& GetInstance(const fw::Dictionary* properties);
    virtual Mode mode() const = 0;
    virtual float DoGetBaseHeight(const fw::Dictionary* properties, AccessorDoc& accessor, Floor* floor) const = 0;
    virtual float DoGetBaseHeightAtPoint_Relative(const fw::Dictionary* properties, AccessorDoc& accessor, Floor* floor,
                                                  double x, double y) const = 0;
    float DoGetHeight(const fw::Dictionary* properties) const;
};

float BaseHeightAtPoint_Relative(const fw::Point& point, const fw::Dictionary* properties, Floor* floor, AccessorDoc& accessor);
