/*
 * Supplies the wall scene used when none is connected: nearly every call logs the name of what is
 * absent, and those with a result hand back null, 0 or empty heights. The pick id set works
 * through the same seam, reserving its two ids when it is made and giving them back when it is
 * destroyed. An id of 0 means "none" on both paths, and the set's lookups rely on that too.
 */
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
    void addInspectorHandle(Wall*, int, const fw::Value&) override
    {
        fw::logMissing("InspectorObjectNodeSet::AddObject");
    }
    void addInspectorNode(void*, const fw::Value&) override { fw::logMissing("InspectorObjectNodeSet::AddObject"); }
    int32_t reserveMeshPID() override
    {
        fw::logMissing("MeshPIDRegistry::ReserveMeshPID");
        return 0;
    }
    // Nothing to undo: reserveMeshPID here hands out only 0, which ~WallMeshPIDSet does not give
    // back.
    void unreserveMeshPID(int32_t) override {}
    WallCornerHeights cornerHeights(Wall*, AccessorServices*) override
    {
        fw::logMissing("WallContainerUpdateData");
        return {};
    }
};
}  // namespace

IWallScene& IWallScene::absent()
{
    static AbsentWallScene a;
    return a;
}
FW_SEAM_NAME(IWallScene);

// --- the wall's pick ids -------------------------------------------------------------------

WallMeshPIDSet::WallMeshPIDSet()
    : leftId(fw::Seam<IWallScene>::get().reserveMeshPID()), rightId(fw::Seam<IWallScene>::get().reserveMeshPID())
{
}

WallMeshPIDSet::~WallMeshPIDSet()
{
    // An id of 0 was never had (no registry connected): nothing to give back.
    IWallScene& scene = fw::Seam<IWallScene>::get();
    if (leftId > 0)
        scene.unreserveMeshPID(leftId);
    if (rightId > 0)
        scene.unreserveMeshPID(rightId);
}

// The left room is tested first, so a wall with the same room on both sides answers with leftId:
// with ids 7 and 8 and room 3 on either side, room 3 gives 7.
int32_t WallMeshPIDSet::IdFacingRoom(int roomId, int leftRoomId, int rightRoomId) const
{
    if (roomId == leftRoomId)
        return leftId;
    if (roomId == rightRoomId)
        return rightId;
    return 0;
}

WallMeshPIDSet::Side WallMeshPIDSet::SideOf(int32_t pickId) const
{
    // Has to precede the comparisons: when no ids could be reserved, leftId is 0 and a pick of 0
    // would count as the left side.
    if (pickId <= 0)
        return NoSide;
    if (pickId == leftId)
        return LeftSide;
    if (pickId == rightId)
        return RightSide;
    return NoSide;
}
