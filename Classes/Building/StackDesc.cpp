/*
 * Answers how high a room's floor or ceiling plane lies at a plan point, and how high an item's
 * base stands. Point queries look up the ceiling under the point, take one of its two planes and
 * solve that plane for the height. For items, GetInstance reads "$baseheightmode" and hands out
 * one of six stateless objects, to which BaseHeightAtPoint_Relative passes the same dictionary.
 * DoGetBaseHeight has no point to go by and builds on the floor's stack start and default wall
 * height, while the relative form leaves the stack start out.
 */
#include "Classes/Building/StackDesc.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <limits>

// Solves n.x*x + n.y*h + n.z*y = d for h, so the plan's y pairs with the normal's z. A level plane
// with normal (0, 1, 0) and d = 250 gives (0 + 0 - 250) / -1 = 250 at every point. The terms are
// worked out in double and narrowed only at the end.
float PlaneHeightAt(const MPlane& p, double x, double y)
{
    // Only an exact zero counts as vertical; a nearly vertical plane goes on to the division and
    // can give very large heights.
    if (p.normal.y == 0)
        return std::numeric_limits<float>::quiet_NaN();
    return float((double(p.normal.x) * x + double(p.normal.z) * y - double(p.d)) / -double(p.normal.y));
}

namespace {
// Shared by both plane queries; the function argument is there so that the log names the caller.
// Each failure is logged and answered with 0, which a caller can't tell from a plane that really
// lies at 0.
float planeHeightOf(Ceiling* ceiling, bool floorPlane, double x, double y, const char* function)
{
    if (!ceiling) {
        fw::logf("%s - %@ == NULL", function, "fpCeiling");
        return 0;
    }
    PlaneDesc* plane = floorPlane ? ceiling->floorPlaneDesc() : ceiling->ceilingPlaneDesc();
    if (!plane) {
        fw::logf("%s - %@ == NULL", function, "mplane");
        return 0;
    }
    const float h = PlaneHeightAt(plane->plane(), x, y);
    // A vertical plane has no height; the surface stays on the floor's base.
    if (!std::isfinite(h)) {
        fw::logf("%s - %@", function, "plane without heights");
        return 0;
    }
    return h;
}
}  // namespace

float HeightOnFloorPlane_Relative(Ceiling* c, double x, double y)
{
    return planeHeightOf(c, true, x, y, "HeightOnFloorPlane_Relative");
}

float HeightOnCeilingPlane_Relative(Ceiling* c, double x, double y)
{
    return planeHeightOf(c, false, x, y, "HeightOnCeilingPlane_Relative");
}

float HeightOnFloorPlaneForPoint_Relative(const fw::Point& p, Floor* floor, AccessorDoc& accessor, bool* found)
{
    Ceiling* c = Ceiling::ceilingForPoint(p, floor, accessor);
    // Tells a plane at height 0 from a point with no ceiling under it. It reports only the lookup,
    // so it is true even when the ceiling's plane turns out to have no height.
    if (found)
        *found = c != nullptr;
    return c ? HeightOnFloorPlane_Relative(c, p.x, p.y) : 0.0f;
}

float HeightOnCeilingPlaneForPoint_Relative(const fw::Point& p, Floor* floor, AccessorDoc& accessor, bool* found)
{
    Ceiling* c = Ceiling::ceilingForPoint(p, floor, accessor);
    if (found)
        *found = c != nullptr;
    // The default wall height below serves only points outside the ceilings; a ceiling whose plane
    // is missing or vertical gives 0 here.
    if (c)
        return HeightOnCeilingPlane_Relative(c, p.x, p.y);
    return floor ? floor->defaultWallHeight() : 0.0f;
}

// The item's own height, which the under-ceiling mode subtracts so that the item's top, not its
// base, meets the ceiling.
float StackDesc::DoGetHeight(const fw::Dictionary* properties) const
{
    return properties ? float(properties->objectForKey("height").toDouble()) : 0.0f;
}

namespace {
float propertyFloat(const fw::Dictionary* properties, const char* key)
{
    return properties ? float(properties->objectForKey(key).toDouble()) : 0.0f;
}
// Without a floor, both the stack start and the wall height count as 0.
float stackStart(Floor* f) { return f ? f->stackHeightStart() : 0.0f; }
float wallHeight(Floor* f) { return f ? f->defaultWallHeight() : 0.0f; }

// The absolute height is the plain stack start; the room's own floor plane counts only when a
// point is given.
class StackDescOnFloor final : public StackDesc {
public:
    Mode mode() const override { return OnFloor; }
    float DoGetBaseHeight(const fw::Dictionary*, AccessorDoc&, Floor* f) const override { return stackStart(f); }
    float DoGetBaseHeightAtPoint_Relative(const fw::Dictionary*, AccessorDoc& a, Floor* f, double x, double y) const override
    {
        return HeightOnFloorPlaneForPoint_Relative(fw::Point(x, y), f, a);
    }
};

class StackDescUnderCeiling final : public StackDesc {
public:
    Mode mode() const override { return UnderCeiling; }
    float DoGetBaseHeight(const fw::Dictionary* p, AccessorDoc&, Floor* f) const override
    {
        // With a stack start of 300, a wall height of 250 and an item 80 high, the base is at 300
        // + 250 - 80 = 470.
        return stackStart(f) + wallHeight(f) - DoGetHeight(p);
    }
    float DoGetBaseHeightAtPoint_Relative(const fw::Dictionary* p, AccessorDoc& a, Floor* f, double x, double y) const override
    {
        return HeightOnCeilingPlaneForPoint_Relative(fw::Point(x, y), f, a) - DoGetHeight(p);
    }
};

// Stacking on a piece of furniture needs a ray test against its meshes in the scene; until
// furniture stands in the scene no underlay carries items, so the item stands on the floor.
class StackDescStacked final : public StackDesc {
public:
    Mode mode() const override { return Stacked; }
    float DoGetBaseHeight(const fw::Dictionary*, AccessorDoc&, Floor* f) const override { return stackStart(f); }
    float DoGetBaseHeightAtPoint_Relative(const fw::Dictionary*, AccessorDoc& a, Floor* f, double x, double y) const override
    {
        return HeightOnFloorPlaneForPoint_Relative(fw::Point(x, y), f, a);
    }
};

// The offset is measured from the floor's base and room planes play no part: with a stack start of
// 300 and an offset of 40 the base is 340 absolute and 40 relative.
class StackDescManual final : public StackDesc {
public:
    Mode mode() const override { return Manual; }
    float DoGetBaseHeight(const fw::Dictionary* p, AccessorDoc&, Floor* f) const override
    {
        return stackStart(f) + propertyFloat(p, "$baseheightoffset");
    }
    float DoGetBaseHeightAtPoint_Relative(const fw::Dictionary* p, AccessorDoc&, Floor*, double, double) const override
    {
        return propertyFloat(p, "$baseheightoffset");
    }
};

class StackDescOnBuildingZero final : public StackDesc {
public:
    Mode mode() const override { return OnBuildingZero; }
    float DoGetBaseHeight(const fw::Dictionary*, AccessorDoc&, Floor*) const override { return 0; }
    float DoGetBaseHeightAtPoint_Relative(const fw::Dictionary*, AccessorDoc&, Floor*, double, double) const override { return 0; }
};

// Works like the under-ceiling mode without subtracting the item's height, so the base itself lies
// at the ceiling.
class StackDescCeilingHeight final : public StackDesc {
public:
    Mode mode() const override { return CeilingHeight; }
    float DoGetBaseHeight(const fw::Dictionary*, AccessorDoc&, Floor* f) const override { return stackStart(f) + wallHeight(f); }
    float DoGetBaseHeightAtPoint_Relative(const fw::Dictionary*, AccessorDoc& a, Floor* f, double x, double y) const override
    {
        return HeightOnCeilingPlaneForPoint_Relative(fw::Point(x, y), f, a);
    }
};
}  // namespace

// The instances are made on the first call and live until the program ends, so the returned
// reference can be kept. They hold no fields, which is why all items can share them.
const StackDesc& StackDesc::GetInstance(const fw::Dictionary* properties)
{
    static const StackDescOnFloor onFloor;
    static const StackDescUnderCeiling underCeiling;
    static const StackDescStacked stacked;
    static const StackDescManual manual;
    static const StackDescOnBuildingZero zero;
    static const StackDescCeilingHeight ceilingHeight;
    if (!properties || !properties->containsKey("$baseheightmode"))
        return onFloor;
    const double value = properties->objectForKey("$baseheightmode").toDouble();
    // Converting NaN or a double outside int's range to int is undefined, so such values become -1
    // first, which matches no mode and ends in the default case. Fractions are cut off: 2.7
    // selects Stacked.
    const int mode = std::isfinite(value) && std::fabs(value) < 1e9 ? int(std::trunc(value)) : -1;
    switch (mode) {
    case OnFloor: return onFloor;
    case UnderCeiling: return underCeiling;
    case Stacked: return stacked;
    case Manual: return manual;
    case OnBuildingZero: return zero;
    case CeilingHeight: return ceilingHeight;
    default:
        fw::logf("%s - %@ : %i", "GetInstance", "unknown baseHeightMode", mode);
        return onFloor;
    }
}

float BaseHeightAtPoint_Relative(const fw::Point& p, const fw::Dictionary* properties, Floor* floor, AccessorDoc& accessor)
{
    return StackDesc::GetInstance(properties).DoGetBaseHeightAtPoint_Relative(properties, accessor, floor, p.x, p.y);
}
