/*
 * Answers requests for plan symbols without making any: a sketch comes back as an empty reference,
 * flaps as an empty list, and both requests are logged.
 */
#include "Classes/Model/PlanSymbolSeams.h"

#include "Platform/Core/Log.h"

namespace {
struct AbsentPlanSymbols final : IPlanSymbols {
    fw::Ref<fw::Image> furnitureSketch(const PlanSketchRequest&) override
    {
        fw::logMissing("+[SketchLoader loadSketch:]");
        return {};
    }
    std::vector<FlapNodeProperties> flaps(const QString&, const fw::Dictionary&, DocumentHandle*) override
    {
        fw::logMissing("+[FlapLoader loadFlapProperties:]");
        return {};
    }
    // No sketch is kept here, so there is nothing to forget or log.
    void forgetSketches(const QString&) override {}
};
}  // namespace

IPlanSymbols& IPlanSymbols::absent()
{
    static AbsentPlanSymbols none;
    return none;
}

FW_SEAM_NAME(IPlanSymbols);
