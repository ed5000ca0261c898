/*
 * Sorts the gaps of one wall by the side of a split point they lie on and, once the new walls
 * stand, docks them into those. gapSplitWithWall has to run while the wall still lists its gaps;
 * redock runs later and looks walls up by position, so it needs the halves on the accessor's
 * floor. Between the two calls the lists retain the gaps.
 */
#include "Classes/Transactions/GapSplit.h"

#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(GapSplit, fw::Object, fw::NotArchivable)

namespace {
// Direction from a to b in degrees in [0, 360), with dx kept off zero as the plan's other
// direction tests do, so that a vertical wall still sorts.
float gsDirection(fw::Point a, fw::Point b)
{
    float dx = float(b.x - a.x);
    const float dy = float(b.y - a.y);
    dx = dx > 0 ? std::max(dx, 1e-5f) : std::min(dx, -1e-5f);
    float deg = std::atan(dy / dx) * 180.0f / float(M_PI);
    if (dx < 0)
        deg += 180.0f;
    if (deg < 0)
        deg += 360.0f;
    return deg;
}
}  // namespace

GapSplit::GapSplit() = default;
GapSplit::~GapSplit() = default;

GapSplit* GapSplit::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[GapSplit init]", className());
    return this;
}

GapSplit* GapSplit::initWithWall(Wall* wall, fw::Point splitPoint)
{
    if (wall)
        _internalSplitGapsOfWall(wall, splitPoint, _gaps1, _gaps2);
    return this;
}

fw::Ref<GapSplit> GapSplit::gapSplitWithWall(Wall* wall, fw::Point splitPoint)
{
    auto s = fw::make<GapSplit>();
    s->initWithWall(wall, splitPoint);
    return s;
}

void GapSplit::_internalSplitGapsOfWall(Wall* wall, fw::Point splitPoint, GapList& out1, GapList& out2)
{
    const float reference = gsDirection(splitPoint, wall->originNodeOrigin());
    for (const fw::Value& v : *wall->gaps()) {
        auto* gap = v.as<Gap>();
        if (!gap)
            continue;
        // Within 90 degrees either way counts as the origin side; the second test catches the wrap
        // at 360. With a reference of 350, a gap at 10 differs by 340 and goes to out1, one at 170
        // differs by 180 and goes to out2.
        const float d = std::fabs(gsDirection(splitPoint, gap->origin()) - reference);
        (d < 90.0f || d > 270.0f ? out1 : out2).emplace_back(gap);
    }
}

void GapSplit::redock(AccessorFloor& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    for (const GapList* list : {&_gaps1, &_gaps2})
        for (const fw::Ref<Gap>& gap : *list) {
            auto* wall = dynamic_cast<Wall*>(model.wallForPoint(1, gap->centerPoint(), accessor, accessor.floor));
            // A gap with no wall under its centre, or already on the right one, is left as it is.
            if (wall && gap->wall() != wall)
                GapPlacement::redockKeepingFreePlacement(gap.get(), wall, accessor.services.get());
        }
}
