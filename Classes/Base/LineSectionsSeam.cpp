// The plan's segment-crossing rule belongs to the line geometry of the building model, which
// links its own definition over this one. Until it is linked in, no segments cross and one
// line says so.

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Geometry.h"

#include <atomic>

__attribute__((weak)) bool LineSectionsDoIntersect(const fw::Point&, const fw::Point&, const fw::Point&, const fw::Point&)
{
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        fw::logf("%s - unimplemented! ('%@')", "LineSectionsDoIntersect", "plan line geometry is not linked in");
    return false;
}
