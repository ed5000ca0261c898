#pragma once
// What the scene's render entry points ask the scene object of the view they draw for (the
// render context's scene): whether that view owns the graph, whether it shows the ground plane,
// whether it highlights selection and drop targets, and how it places its camera for a size.

class ObjectNode;
class ObjectNodeReadContext;

class SceneRenderOwner {
public:
    virtual ~SceneRenderOwner() = default;
    virtual bool IsSceneNodeOwner() const = 0;
    virtual bool IsGroundPlaneEnabled() = 0;
    virtual bool WantsToHighlightHoveredObjects() = 0;
    virtual void ApplyCameraForSize(float& size, ObjectNode* camera, ObjectNodeReadContext& context) = 0;
};
