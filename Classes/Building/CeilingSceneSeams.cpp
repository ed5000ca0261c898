/*
 * Takes the place of the ceiling scene when there is none: calls that would create or update
 * something only log the name of the operation, and the delete calls do nothing.
 */
#include "Classes/Building/CeilingSceneSeams.h"

namespace {
struct AbsentCeilingScene : ICeilingScene {
    void createContainers(Ceiling*, RoomSurfaceSceneRefs&, AccessorServices*) override
    {
        fw::logMissing("CeilingContainer_Floor::Create");
    }
    // Silent, because createContainers leaves the refs as they were and so there is nothing to
    // delete.
    void deleteContainers(RoomSurfaceSceneRefs&, AccessorServices*) override {}
    void updateVertices(Ceiling*, SFContext*) override { fw::logMissing("CeilingContainerUpdateData"); }
    void updateMaterial(Ceiling*, bool, SFContext*) override { fw::logMissing("SceneNode::SetProperty"); }
    void updatePartIsVisible(Ceiling*, bool, SFContext*) override { fw::logMissing("ConstructSubNodes"); }
    void floorStructureDidChange(Ceiling*, SFContext*) override { fw::logMissing("ChangeFloorOrder"); }
    void updateExteriorMaterials(Ceiling*, SFContext*) override { fw::logMissing("UpdateExteriorMaterials"); }
    void createGroupContainers(CeilingGroup*, RoomSurfaceSceneRefs&, AccessorServices*) override
    {
        fw::logMissing("CeilingGroupContainer_Floor::Create");
    }
    void deleteGroupContainers(CeilingGroup*, RoomSurfaceSceneRefs&, AccessorServices*) override {}
};
}  // namespace

// One instance, made on first use and shared by all callers, which is possible because it holds no
// state.
ICeilingScene& ICeilingScene::absent()
{
    static AbsentCeilingScene a;
    return a;
}
FW_SEAM_NAME(ICeilingScene);
