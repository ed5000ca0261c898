// Picking and pointer input need the camera nodes, the mesh octrees and the scene's rendering
// and input handling, which are not part of this runtime yet: each logs once and finds nothing.

#include "3D/Scene/AbsentService.h"
#include "3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

#include <mutex>

namespace {
void inputAbsent(const char* operation) { LogAbsentOnce(operation, "picking and input handling"); }
}  // namespace

bool SceneNode::MakeMouseRay(float, float, ObjectNode*, const pilRectangle<int>&, pilVector3D<float>&,
                             pilVector3D<float>&)
{
    inputAbsent("MakeMouseRay");
    return false;
}

void SceneNode::UpdateMeshOctree(int) { inputAbsent("UpdateMeshOctree"); }

bool SceneNode::CastRay(const pilVector3D<float>&, const pilVector3D<float>&, bool, float&, ObjectNode*&, int&)
{
    inputAbsent("CastRay");
    return false;
}

bool SceneNode::PickPoint(float, float, ObjectNode*, const pilRectangle<int>&, bool, SceneMouseHit& hit)
{
    inputAbsent("PickPoint");
    hit.node = nullptr;
    hit.pickId = -1;
    return false;
}

void SceneNode::ApplyMouseMove(const SceneMouseHit&, ObjectNode*, const pilRectangle<int>&) { inputAbsent("ApplyMouseMove"); }
void SceneNode::ApplyMouseClick(const SceneMouseHit&) { inputAbsent("ApplyMouseClick"); }
