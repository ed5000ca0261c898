// The scene root's render entry points: the frame of the view that owns the graph, the visible
// objects of a view that shares it under its own camera, the mirrored scene of a reflection
// plane, and the highlight marks of the hovered object, the selection and the material drop
// target.

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/DebugAids.h"
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/SceneRenderOwner.h"

#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <vector>

namespace {
// Draws the scene graph into the current GL context for one view at a time. RenderScene fills in
// the render context and passes it to RenderForOwner, which chooses between the full frame of the
// view that owns the graph and the visible objects alone under the view's own camera. Both paths
// walk their objects twice, first with the TransparentPass bit of renderPass cleared, then with it
// set and blending on, and put the old value back. The helpers change GL state through the
// GLStateCache when one is current and call GL directly otherwise. The cast of context.scene can
// give null, so code that uses the owner tests it first.
SceneRenderOwner* renderOwnerOf(const RenderContext& context) { return dynamic_cast<SceneRenderOwner*>(context.scene); }

// The bounds are inclusive, so a point lying on a face counts as inside. An empty box holds
// nothing, whatever its corner values are.
bool boxHolds(const AABB& box, const pilVector3D<float>& p)
{
    return !box.IsEmpty() && box.minX <= p.x && p.x <= box.maxX && box.minY <= p.y && p.y <= box.maxY &&
           box.minZ <= p.z && p.z <= box.maxZ;
}

// Blending as the second pass wants it; answers whether it was on.
bool beginBlendedPass()
{
    GLStateCache* cache = OpenGL::CurrentStateCache();
    // The earlier state comes from the cache's own field when there is a cache, and from a GL
    // query only without one.
    const bool was = cache ? cache->enableBlend : glIsEnabled(GL_BLEND) == GL_TRUE;
    if (cache) {
        cache->SetBlendEnabled(true);
        cache->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    return was;
}

// Puts back only whether blending was on. The blend function set by beginBlendedPass stays in
// force.
void endBlendedPass(bool was)
{
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        cache->SetBlendEnabled(was);
    else
        was ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

void setLighting(bool on)
{
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        cache->SetLightingEnabled(on);
    else
        on ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
}

// Texturing off on units 3, 2 and 1; unit 0 active with texturing on.
void textureUnitZeroOnly()
{
    GLStateCache* cache = OpenGL::CurrentStateCache();
    // Counting down makes unit 0 the last one touched, so on the direct GL path it is also the
    // unit left active.
    for (int unit = 3; unit >= 0; --unit) {
        if (cache) {
            cache->SetTexture2DEnabled(unit, unit == 0);
        } else {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            unit == 0 ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        }
    }
}

void activeTextureZero()
{
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        cache->SetActiveTexture(0);
    else
        glActiveTexture(GL_TEXTURE0);
}

// The clear colour stays set after the call, and the stencil buffer is not cleared here.
void clearTo(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void renderSubNodes(ObjectNode& scene, RenderContext& context)
{
    scene.RenderSubNodes(context);
}

// The subtree's box in its parent's frame, marked at its corners under that frame.
void markNode(ObjectNode* node)
{
    // The modelview matrix must hold the plain camera view on entry, since the parent's world
    // transform is multiplied onto it. RenderForSceneNodeOwner loads that matrix just before the
    // marks are drawn.
    glPushMatrix();
    if (ObjectNode* parent = node->GetParent())
        glMultMatrixf(parent->GetWorldTransform().Data());
    AABB box;
    // Starting from identity leaves the box in the parent's frame, which is why only the parent's
    // transform went onto the matrix above. Multiplying in the node's own as well would apply it
    // twice.
    node->AddToAABB_Recursive(box, pilTransform3D<float>::Identity());
    if (!box.IsEmpty())
        DrawAABBCorners(box, 5, 10);
    glPopMatrix();
}
}  // namespace

void SceneNode::RenderForOwner(RenderContext& context, ObjectNodeReadContext& readContext)
{
    context.sceneNode = this;
    // New tiles get their textures before anything binds them.
    context.lightMapManager = lightMapManager;
    if (lightMapManager)
        lightMapManager->GLInitContainers();
    SceneRenderOwner* owner = renderOwnerOf(context);
    // A SceneRenderOwner decides for itself which path is taken; the flag in the context counts
    // only when the context's scene is not one.
    if (owner ? owner->IsSceneNodeOwner() : context.isSceneNodeOwner)
        RenderForSceneNodeOwner(context, readContext);
    else
        RenderForOwnerCamera(context, readContext);
}

void SceneNode::RenderScene(RenderContext& context, CameraNode* camera, int width, int height, float worldToScreen[16])
{
    ObjectNodeReadContext readContext(this, true);
    // A camera passed in wins over the scene's active one. The cast gives null if the active
    // camera is no CameraNode, and then nothing is drawn and worldToScreen is left untouched.
    if (!camera)
        camera = dynamic_cast<CameraNode*>(GetActiveCamera());
    if (!camera) {
        fw::log("WARNING! SceneNode::Render() => No camera specified!");
        readContext.Clear();
        return;
    }
    if (GLStateCache* cache = OpenGL::CurrentStateCache()) {
        // Back faces are culled from here on. Without a state cache, culling stays as the caller
        // had it.
        cache->SetCullFace(GL_BACK);
        cache->SetCullFaceEnabled(true);
    }
    context.SetViewportSize(width, height);
    context.camera = camera;
    context.renderPassFunction = RenderContext::PassFunction::Default;
    RenderForOwner(context, readContext);
    // Copied after the draw, so the caller gets the matrix the context holds once the frame is
    // done. The array needs room for 16 floats; null skips the copy.
    if (worldToScreen)
        std::copy(context.worldToScreenTransform.Data(), context.worldToScreenTransform.Data() + 16, worldToScreen);
    readContext.Clear();
}

void SceneNode::RenderForSceneNodeOwner(RenderContext& context, ObjectNodeReadContext& readContext)
{
    // The mirrors shown in the last frame capture the scene before this one is drawn.
    RenderReflections(context, readContext);
    SceneRenderOwner* owner = renderOwnerOf(context);
    const bool groundPlane = IsGroundPlaneEnabled() || (owner && owner->IsGroundPlaneEnabled());
    context.ApplyCamera();
    // The owner's region holds all that can be seen only while the eye stands in it (a gliding
    // camera may still be outside the room the plan's camera entered).
    AABB region;
    context.visiblePortals.clear();
    // The order of the terms matters: VisibleRegion fills region and the portal list before
    // boxHolds reads the box. If any term fails, the flag is false and the stored region must not
    // be used to leave anything out.
    context.visibleRegionValid = context.frustumValid && owner &&
                                 owner->VisibleRegion(context, region, context.visiblePortals) &&
                                 boxHolds(region, context.cameraTransform.translation);
    context.visibleRegion = region;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL a fragment at the same depth as the stored one still passes, so surfaces
    // drawn again at equal depth are not rejected.
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        cache->SetDepthFunc(GL_LEQUAL);
    bool drawSky = false;
    if (!groundPlane) {
        // Mode -1 asks for the sky, 0 keeps the transparent black of the clear above, 1 and 2
        // clear again to opaque black or white. With a ground plane the mode is not consulted at
        // all.
        switch (context.backgroundMode) {
        case -1:
            drawSky = true;
            break;
        case 0:
            break;
        case 1:
            clearTo(0, 0, 0, 1);
            break;
        case 2:
            clearTo(1, 1, 1, 1);
            break;
        default:
            fw::logf("%s - unhandled case : %i", "RenderForSceneNodeOwner", context.backgroundMode);
            break;
        }
    }
    // The atomic is loaded once, so the pointer tested is the pointer used. A light already
    // requested in the context takes precedence over the sun.
    if (DirectionalLightSourceNode* sun = sunLight.load(); sun && !context.GetRequestedLightState().enabled)
        sun->ApplyToContext(context);
    SetupLightingMode(context);
    // Light 0 is written once, for the whole frame (its colour setters leave the GL colour).
    context.BeginGLAccess();
    // The ground plane is drawn in two calls: 0 here, before the objects, and 1 after the marks.
    if (groundPlane)
        RenderGroundPlane(context, 0);
    else if (drawSky && environmentNode)
        environmentNode->RenderSky(context, context.cameraTransform.translation);
    activeTextureZero();
    // Opaque geometry first, then what is see-through, blended over it.
    const uint32_t pass = context.renderPass;
    // Only the TransparentPass bit differs between the two walks; the caller's other bits reach
    // the nodes in both.
    context.renderPass = pass & ~uint32_t(RenderContext::TransparentPass);
    renderSubNodes(*this, context);
    const bool blending = beginBlendedPass();
    context.renderPass = pass | RenderContext::TransparentPass;
    renderSubNodes(*this, context);
    context.renderPassFunction = RenderContext::PassFunction::Default;
    endBlendedPass(blending);
    context.renderPass = pass;

    // The marks need the bare view matrix, because markNode multiplies world transforms onto
    // whatever is loaded. Texture units and lighting are reset too, so that the marks don't
    // inherit them from the objects.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(context.cameraViewTransform.Data());
    textureUnitZeroOnly();
    setLighting(false);
    if (owner && owner->WantsToHighlightHoveredObjects()) {
        // Hover marks go first, so the red and yellow ones are drawn later where a hovered object
        // is also selected or the drop target.
        RenderHoverHighlights(GetHoveredNode(), GetHoveredObjectRootNode(), context);
        RenderHighlights(GetSelection(), GetHoveredMaterialNode(), context);
    }
    if (groundPlane)
        RenderGroundPlane(context, 1);
    RenderLensFlares(context);
    context.EndGLAccess();
    // The region belongs to this frame's eye position. Left valid, it would be applied to a later
    // draw that uses the same context from another place.
    context.visibleRegionValid = false;
    context.visiblePortals.clear();
}

void SceneNode::RenderForOwnerCamera(RenderContext& context, ObjectNodeReadContext& readContext)
{
    // Returning before the clear leaves the target's contents as they were, and before
    // BeginGLAccess keeps its pair with EndGLAccess intact.
    if (sceneNodeRefs.GetVisibleObjectCount() == 0)
        return;
    SceneRenderOwner* owner = renderOwnerOf(context);
    if (owner) {
        float size = 100.0f;
        owner->ApplyCameraForSize(size, context.camera, readContext);
    }
    clearTo(0, 0, 0, 0);
    context.BeginGLAccess();
    setLighting(true);
    context.SetLightEnabled(true);
    // A directional light from just above the eye's side of the scene.
    const float position[4] = {0, 0.08304548f, 0.9965458f, 0};
    const float diffuse[4] = {1, 0.9f, 0.8f, 1}, specular[4] = {0.5f, 0.45f, 0.4f, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    context.SetLightPosition(position, 0);
    context.SetLightDiffuse(diffuse);
    // The current GL colour is set along with each light term, so after the three it is the
    // ambient grey (0.2, 0.2, 0.2, 1).
    OpenGL::Color4f(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
    context.SetLightSpecular(specular);
    OpenGL::Color4f(specular[0], specular[1], specular[2], specular[3]);
    context.SetLightAmbient(ambient);
    OpenGL::Color4f(ambient[0], ambient[1], ambient[2], ambient[3]);
    context.reflectionEnabled = false;
    const uint32_t pass = context.renderPass;
    context.renderPass = pass & ~uint32_t(RenderContext::TransparentPass);
    context.ApplyCamera();
    if (IsGroundPlaneEnabled() || (owner && owner->IsGroundPlaneEnabled()))
        RenderGroundPlane(context, 0);
    RenderVisibleObjects(context, readContext);
    const bool blending = beginBlendedPass();
    context.renderPass = pass | RenderContext::TransparentPass;
    RenderVisibleObjects(context, readContext);
    context.renderPassFunction = RenderContext::PassFunction::Default;
    endBlendedPass(blending);
    context.renderPass = pass;
    context.EndGLAccess();
}

void SceneNode::RenderVisibleObjects(RenderContext& context, ObjectNodeReadContext& readContext)
{
    const std::vector<ObjectNode*> objects = sceneNodeRefs.FetchVisibleObjects();
    if (objects.size() == 1) {
        // One object alone is drawn in its own frame: its local transform is taken back out.
        ObjectNode* object = objects.front();
        glPushMatrix();
        glMultMatrixf(ObjectNode::Invert(object->GetTransform()).Data());
        // The frustum belongs to the object's place in the scene. Drawn elsewhere, the object
        // could be culled wrongly against it.
        context.frustumValid = false;
        if (ObjectNode* parent = object->GetParent())
            glMultMatrixf(readContext.GetWorldTransform(parent).Data());
        object->Render(context);
        glPopMatrix();
        return;
    }
    // Each object starts from the camera matrix plus its parent's world transform; its own
    // transform is left to its Render. The push and pop keep one object's matrix from reaching the
    // next.
    for (ObjectNode* object : objects) {
        glPushMatrix();
        if (ObjectNode* parent = object->GetParent())
            glMultMatrixf(readContext.GetWorldTransform(parent).Data());
        object->Render(context);
        glPopMatrix();
    }
}

void SceneNode::RenderReflectionScene(RenderContext& context, ObjectNodeReadContext&)
{
    SceneRenderOwner* owner = renderOwnerOf(context);
    context.ApplyCamera();
    clearTo(0, 0, 0, 0);
    const bool groundPlane = IsGroundPlaneEnabled() || (owner && owner->IsGroundPlaneEnabled());
    // A ground plane suppresses the sky here as in the main frame, leaving the transparent black
    // of the clear behind the objects.
    if (!groundPlane && environmentNode)
        environmentNode->RenderSky(context, context.cameraTransform.translation);
    context.BeginGLAccess();
    activeTextureZero();
    context.renderPassFunction = RenderContext::PassFunction::NoHighlight;
    const uint32_t pass = context.renderPass;
    // One walk with no pass bits set: unlike the main frame, the reflection has no second walk
    // with TransparentPass and blending.
    context.renderPass = 0;
    renderSubNodes(*this, context);
    context.renderPass = pass;
    context.renderPassFunction = RenderContext::PassFunction::Default;
    context.EndGLAccess();
    textureUnitZeroOnly();
    setLighting(false);
}

void SceneNode::RenderHighlights(InspectorObjectNodeSet* selectedNodes, ObjectNode* materialDropTarget,
                                 RenderContext& context)
{
    if (!context.drawHoverHighlights)
        return;
    if (selectedNodes && selectedNodes->GetCount() > 0) {
        context.PushColorMaterial(1, 0, 0);
        for (int i = 0; i < selectedNodes->GetCount(); ++i) {
            ObjectNode* node = (*selectedNodes)[i];
            // A slot may be null, and a selected node may no longer be below this scene; both are
            // passed over.
            if (node && ObjectNode::ContainsSubNode(this, node, true))
                markNode(node);
        }
        context.PopMaterial();
    }
    if (materialDropTarget && ObjectNode::ContainsSubNode(this, materialDropTarget, true)) {
        context.PushColorMaterial(1, 1, 0);
        markNode(materialDropTarget);
        context.PopMaterial();
    }
}

void SceneNode::RenderHoverHighlights(ObjectNode* hoveredNode, ObjectNode* hoveredObjectRoot, RenderContext& context)
{
    if (!context.drawHoverHighlights)
        return;
    // As for the selection, only nodes still below the scene are marked.
    const bool object = hoveredObjectRoot && ObjectNode::ContainsSubNode(this, hoveredObjectRoot, true);
    // When the hovered node is the object root itself, only the root is marked, so the same box is
    // not drawn twice.
    const bool part = hoveredNode && hoveredNode != hoveredObjectRoot && ObjectNode::ContainsSubNode(this, hoveredNode, true);
    // Leaving before the push keeps PushColorMaterial and PopMaterial paired.
    if (!object && !part)
        return;
    context.PushColorMaterial(1, 1, 1);
    if (object)
        markNode(hoveredObjectRoot);
    if (part)
        markNode(hoveredNode);
    context.PopMaterial();
}

pilTransform3D<float> SceneNode::GetWorldTransformLocked(ObjectNode* node, SceneNode* scene)
{
    ObjectNodeReadContext readContext(scene);
    // The result is copied out before the read context is cleared, so the caller holds a plain
    // value.
    const pilTransform3D<float> t = readContext.GetWorldTransform(node);
    readContext.Clear();
    return t;
}
