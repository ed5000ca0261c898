#include "Classes/Model/WallSceneSeams.h"

namespace {
struct AbsentWallScene : IWallScene {
    void* createContainer(Selectable*, AccessorServices*) override
    {
        fw::logMissing("WallContainer::Create");
        return nullptr;
    }
    void deleteContainer(void*, AccessorServices*) override { fw::logMissing("-[Scene onObjectDeleted:]"); }
    void updateVertices(Selectable*, SFContext*, bool) override { fw::logMissing("SceneNode::InvokeFunction"); }
    void changeRoomIds(Wall*, bool, SFContext*) override { fw::logMissing("SceneNode::SetProperty"); }
    void updateSideMaterial(Wall*, bool, SFContext*) override { fw::logMissing("SceneNode::SetProperty"); }
    void updateForcedOpacities(Selectable*, SFContext*) override { fw::logMissing("SceneNode::SetProperty"); }
    void updateExteriorMaterials(Selectable*, SFContext*) override { fw::logMissing("UpdateExteriorMaterials"); }
};
}  // namespace

IWallScene& IWallScene::absent()
{
    static AbsentWallScene a;
    return a;
}
FW_SEAM_NAME(IWallScene);
