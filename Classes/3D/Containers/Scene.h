#pragma once
// The owner of one scene graph bound to one document and one 3D view: it makes (or borrows) the
// graph, renders a frame of it, takes the scene threads' callbacks on the main thread (redraws,
// clicks, drops), brackets item updates for the scene-feed marker and destroys its graph on the
// main thread. The base of every scene object; subclasses change it through the hooks.

#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Scene/AABB.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Classes/3D/Scene/SceneOwners.h"
#include "Classes/3D/Scene/SceneRenderOwner.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/Model/IDocumentScene.h"
#include "Platform/Core/Object.h"

#include <memory>
#include <unordered_set>

class IModelDocument;
class ObjectNodeReadContext;
class RenderContext;
class SceneNode;

// A graph on its way to the main thread, where it is deleted.
class SceneShutdownInfo : public fw::Object {
    FW_OBJECT(SceneShutdownInfo, fw::Object)
public:
    // Refused: the carrier needs its graph.
    SceneShutdownInfo* init();
    SceneShutdownInfo* initWithSceneNode(SceneNode* node, bool isSceneNodeOwner);
    SceneNode* sceneNode() const { return _sceneNode; }
    bool isSceneNodeOwner() const { return _isSceneNodeOwner; }

private:
    SceneNode* _sceneNode = nullptr;
    bool _isSceneNodeOwner = false;
};

class Scene : public fw::Object,
              public IDocumentScene,
              public SceneCameraOwner,
              public SceneEnvironmentOwner,
              public LightMapProgressReceiver,
              public SceneRenderOwner,
              public ISceneGraphOwner,
              public ISceneRedrawDelegate {
    FW_OBJECT(Scene, fw::Object)
public:
    Scene();
    ~Scene() override;

    // Refused: a scene needs its document.
    Scene* init();
    Scene* initWithDocument(IModelDocument* document);
    virtual void setGLView_document(ISceneView* view, IModelDocument* document);
    // A null graph gives the scene a fresh one of its own; any other is borrowed.
    virtual void setSceneNode(SceneNode* node);

    ISceneView* glView() const { return _glView; }
    IModelDocument* document() const { return _document; }
    SceneNode* sceneNode() override { return _sceneNode; }
    IGLViewSelectionManager* glViewSelectionManager() const { return _glViewSelectionManager; }
    void setGLViewSelectionManager(IGLViewSelectionManager* manager) { _glViewSelectionManager = manager; }
    bool isSceneNodeOwner() const { return _isSceneNodeOwner; }
    uint32_t activeCameraIndex() const { return _activeCameraIndex; }
    const pilTransform3D<float>& worldToScreenTransform() const { return *_worldToScreenTransform; }
    float geometryScaleFactor() const { return _geometryScaleFactor; }
    void setGeometryScaleFactor(float factor) { _geometryScaleFactor = factor; }
    bool isActive() const { return _active; }

    // One frame into the viewport (x, y, width, height), inside the view's draw bracket.
    void renderWithViewport(const float viewport[4], RenderContext& context);
    virtual ObjectNode* activeCamera(ObjectNodeReadContext& context);
    virtual void applyCameraForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context);
    virtual void applyCameraForSize_context(float& size, ObjectNodeReadContext& context);
    // The box of the visible objects when a set is installed, else of the whole graph.
    virtual AABB objectAABB(ObjectNodeReadContext& context);

    // Hooks.
    void onSceneNeedsRedraw() override;
    virtual void onActiveCameraChanged() {}
    void onObjectNodeModified(ObjectNode* node) override;
    virtual void onSceneModified() {}
    void resetCameraState() override {}
    void onObjectDeleted(ObjectNode* node) override;
    virtual void setGlobalLightIntensity_sceneIsLocked(float intensity, bool sceneIsLocked);
    void lightMapCalculationsDidStart() override {}
    void lightMapCalculationsDidProceed(float progress) override { (void)progress; }
    void lightMapCalculationsDidFinish() override {}
    virtual ObjectNode* getOverrideCameraNode() { return nullptr; }
    virtual bool isGroundPlaneEnabled() { return false; }
    virtual bool wantsToHighlightHoveredObjects() { return false; }
    virtual bool doGetIsImportScene() { return false; }
    // What the graph's render entry points ask of the view they draw for.
    bool IsSceneNodeOwner() const override { return _isSceneNodeOwner; }
    bool IsGroundPlaneEnabled() override { return isGroundPlaneEnabled(); }
    bool WantsToHighlightHoveredObjects() override { return wantsToHighlightHoveredObjects(); }
    void ApplyCameraForSize(float& size, ObjectNode* camera, ObjectNodeReadContext& context) override
    {
        applyCameraForSize_cameraNode_context(size, camera, context);
    }
    bool doGetIgnoreFE0Meshes() override;

    // Restricts what the graph renders and measures to the items (and the ceilings whose room
    // walls are all among them).
    virtual void setVisibleObjects_accessor(const fw::Array& items, AccessorDoc& accessor);

    // Main-thread callbacks of the scene threads.
    void onObjectRootNodeClicked(const fw::Array& details) override;
    void createObjectNode(const fw::Array& details) override;
    void onMaterialDropped(const fw::Ref<MatDragInfo>& info) override;
    void onMaterialDroppedOnObjectNode(IMaterialDragInfo& info);
    // The camera's heading as a dropped item's rotation: a multiple of 90 in [0, 360).
    static double dropRotationForCameraRotation(double rotation);

    virtual void documentWillClose(AccessorDoc* accessor);

    // IDocumentScene: the update brackets of the scene-feed marker.
    void beginUpdateItems(const fw::Array& items) override { __beginUpdateItems(items); }
    void endUpdateItems(const fw::Array& items) override { __endUpdateItems(items); }
    bool sceneFeedIsFrozen() override { return false; }
    void beginSceneFeed() override;
    void endSceneFeed() override;
    void beginMessageGroup() override;
    void endMessageGroup() override;
    fw::Object* sceneObject() override { return this; }

    // SceneCameraOwner, SceneEnvironmentOwner.
    void OnActiveCameraChanged() override { onActiveCameraChanged(); }
    std::vector<pilRectangle<float>> BoundsForTerrain() override { return {}; }
    void SetGlobalLightIntensity(float intensity, bool sceneIsLocked) override
    {
        setGlobalLightIntensity_sceneIsLocked(intensity, sceneIsLocked);
    }

protected:
    IModelDocument* _document = nullptr;
    ISceneView* _glView = nullptr;
    SceneNode* _sceneNode = nullptr;
    IGLViewSelectionManager* _glViewSelectionManager = nullptr;
    bool _isSceneNodeOwner = false;
    uint32_t _activeCameraIndex = 0;
    bool _active = false;
    float _geometryScaleFactor = 1.0f;
    std::unique_ptr<pilTransform3D<float>> _worldToScreenTransform;

private:
    fw::Ref<fw::Array> _filteredVisibleItems_accessor(const fw::Array& items, AccessorDoc& accessor);
    static bool _ceiling_includedBySet(fw::Object* ceiling, const std::unordered_set<const fw::Object*>& items);
    void _createObjectNode_accessor(const fw::Array& details, AccessorFloor& accessor, double height);
    void _onMaterialDroppedOnObjectNode_accessor(IMaterialDragInfo& info, AccessorDoc& accessor);
    void __beginUpdateItems(const fw::Array& items);
    void __endUpdateItems(const fw::Array& items);
    static void _prepareSceneDealloc_SceneNode(SceneShutdownInfo* info);
    SceneNode* makeOwnGraph();
    void deleteOwnGraph();
    bool _holdsSharedTextures = false;
};
