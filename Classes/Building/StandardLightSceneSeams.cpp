/*
 * Answers bulb calls where there is no scene: creating logs the missing call and returns null,
 * updating and deleting do nothing, and absent() hands out one shared object that holds no state.
 */
#include "Classes/Building/StandardLightSceneSeams.h"

#include "Platform/Core/Log.h"

namespace {
struct AbsentStandardLightScene : IStandardLightScene {
    void* createBulb(const StandardLightDesc&, AccessorServices*) override
    {
        fw::logMissing("-[StandardLightSet _allocLightWithLightDesc:]");
        return nullptr;
    }
    void updateBulb(void*, const StandardLightDesc&, const StandardLightDesc&, AccessorServices*) override {}
    void deleteBulb(void*, AccessorServices*) override {}
};
}  // namespace

IStandardLightScene& IStandardLightScene::absent()
{
    static AbsentStandardLightScene a;
    return a;
}
FW_SEAM_NAME(IStandardLightScene);
