#pragma once
// What the scene's render entry points ask the scene object of the view they draw for (the
// render context's scene): whether that view owns the graph, whether it shows the ground plane,
// whether it highlights selection and drop targets, and how it places its camera for a size.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilFrustum.h"

#include <vector>

class ObjectNode;
class ObjectNodeReadContext;
class RenderContext;

class SceneRenderOwner {
public:
    virtual ~SceneRenderOwner() = default;
    virtual bool IsSceneNodeOwner() const = 0;
    virtual bool IsGroundPlaneEnabled() = 0;
    virtual bool WantsToHighlightHoveredObjects() = 0;
    virtual void ApplyCameraForSize(float& size, ObjectNode* camera, ObjectNodeReadContext& context) = 0;
    // A box and frusta (planes as the camera's, inward) holding everything the frame can see
    // (asked under the frame's read lock, after the camera is applied), when the owner knows them:
    // what is seen from the box's inside, and through its openings. False when anything may be seen.
    virtual bool VisibleRegion(const RenderContext& context, AABB& region, std::vector<pilFrustum<float>>& portals)
    {
        (void)context;
        (void)region;
        (void)portals;
        return false;
    }
};
