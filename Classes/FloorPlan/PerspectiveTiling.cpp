/*
 * Supplies the fallback for the material tile interface: its tile operations log their own name
 * and paint nothing, and absent() hands out one shared instance.
 */
#include "Classes/FloorPlan/PerspectiveTiling.h"

namespace {
struct AbsentPlanMaterialTiles final : IPlanMaterialTiles {
    void tileWall(IModelDocument*, Wall*, float, fw::View*, float, const fw::AffineTransform&) override
    {
        fw::logMissing("IPlanMaterialTiles::tileWall");
    }
    void tileNode(IModelDocument*, Node*, float, fw::View*, float, const fw::AffineTransform&) override
    {
        fw::logMissing("IPlanMaterialTiles::tileNode");
    }
    void tileCeiling(IModelDocument*, Ceiling*, float, const QString&, fw::View*, float, const fw::AffineTransform&) override
    {
        fw::logMissing("IPlanMaterialTiles::tileCeiling");
    }
    // Silent, unlike the tile calls: this fallback makes no patterns, so there are none to drop.
    void invalidateConfigID(IModelDocument*, const QString&) override {}
};
}  // namespace

IPlanMaterialTiles& IPlanMaterialTiles::absent()
{
    static AbsentPlanMaterialTiles a;
    return a;
}
FW_SEAM_NAME(IPlanMaterialTiles);
