#pragma once
// A unit-cube resource and the plain frustum walk (each node's box worked out again at every
// level), shared by the lighting frustum tests and bench.
#include "Classes/3D/Resources/RTTree.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/3D/Scene/ObjectNodeResourceInstanceData.h"

#include <map>
#include <vector>

class FrustumCubeData : public ObjectNodeResourceInstanceData {
public:
    explicit FrustumCubeData(ObjectNodeResource* r) : resource(r) {}
    ObjectNodeResource* GetResource() const override { return resource; }

private:
    ObjectNodeResource* resource;
};

// The unit cube at the node.
class FrustumCube : public ObjectNodeResource {
public:
    void AddToAABB(AABB& box, const pilTransform3D<float>& t) const override
    {
        for (int i = 0; i < 8; ++i)
            box.Extend(t.TransformPoint({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)}));
    }
    ObjectNodeResourceInstanceData* CreateInstanceData(ObjectNode*) override { return new FrustumCubeData(this); }
};

// The walk as the invalidation did it before: counts each node it marks (when given a map) and
// bumps its modification count otherwise.
inline void frustumReferenceWalk(ObjectNode* node, const pilTransform3D<float>& parentWorld,
                                 const std::vector<OcclusionPlane>& planes, std::map<ObjectNode*, int>* marked)
{
    AABB box;
    node->AddToAABB_Recursive(box, parentWorld);
    for (const OcclusionPlane& p : planes) {
        bool outside = !box.IsEmpty();
        for (int i = 0; i < 8 && outside; ++i) {
            const float x = i & 1 ? box.maxX : box.minX, y = i & 2 ? box.maxY : box.minY, z = i & 4 ? box.maxZ : box.minZ;
            outside = p.nx * x + p.ny * y + p.nz * z + p.d < 0;
        }
        if (outside)
            return;
    }
    if (!box.IsEmpty())
        marked ? void(++(*marked)[node]) : node->IncrementModificationCount(false);
    const pilTransform3D<float> world = parentWorld * node->GetTransform();
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        frustumReferenceWalk(n, world, planes, marked);
    for (ObjectNode* n = node->GetStencilSubNodes().GetFirst(); n; n = n->GetNext())
        frustumReferenceWalk(n, world, planes, marked);
}
