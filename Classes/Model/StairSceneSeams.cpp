/*
 * Supplies the scene provider used when no other is installed: each call logs its own name and
 * changes nothing, so a stair can run without a scene. The one shared instance is built on first
 * use and holds no state.
 */
#include "Classes/Model/StairSceneSeams.h"

namespace {
struct AbsentStairScene final : IStairScene {
    void* updateStairContainer(void*, Stair*, AccessorServices*) override
    {
        fw::logMissing("+[Stair(SF) updateStairContainer:withStair:sceneNode:accessor:]");
        // Null is also the interface's answer for a template without an instance, so a caller
        // cannot tell the two cases apart.
        return nullptr;
    }
    void updateStencils(void*, Stair*, AccessorServices*) override
    {
        fw::logMissing("+[Stair(SF) updateStencils:withStair:sceneNode:accessor:]");
    }
    void updatePanelTransforms(void*, Stair*, AccessorServices*) override
    {
        fw::logMissing("StairContainer::UpdateStairPanelTransforms");
    }
    void changeRoomIds(void*, Stair*, AccessorServices*) override { fw::logMissing("StairContainer::SetStairModelRoomId"); }
    void setPanelMaterial(void*, Stair*, const QString&, AccessorServices*) override
    {
        fw::logMissing("StairContainer::SetStairPanelMaterial");
    }
    void releaseStair(void*, AccessorServices*) override { fw::logMissing("StairContainer::ReleaseSelectable"); }
    bool containsNode(void*, void*) override
    {
        fw::logMissing("StairContainer::ContainsObjectNode");
        return false;
    }
};
}  // namespace

IStairScene& IStairScene::absent()
{
    static AbsentStairScene a;
    return a;
}
FW_SEAM_NAME(IStairScene);
