#pragma once
// The state of one drawing of a scene graph: camera and projection, accepted rooms, render
// pass, material stack, the reflection plane being captured, light 0 as written to GL and the
// buffer objects the mesh being drawn reads. Made on the stack of the code that draws, on the
// thread that holds the GL context; nodes change it on the way down and restore it on the way up.

#include "Classes/3D/Resources/AcceptedRoomSet.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/RenderContextAccess.h"
#include "Classes/3D/Resources/SmartPointer.h"
#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilFrustum.h"
#include "Classes/Base/pilRectangle.h"
#include "Classes/Base/pilTransform3D.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

class ObjectNode;
class SceneNode;
class CameraNode;
class ObjectRootNode;
class ReflectionPlaneNode;
class AccessorDoc;
class LightMapManager;
class MaterialDescriptor;
class GLStateCache;

struct RCLightState {
    int32_t reserved = 0;
    bool enabled = false;
    int32_t space = 0;  // 0 world, 1 eye
    float position[4] = {0, 0, 0, 1};
    float diffuse[4] = {0, 0, 0, 0};
    float ambient[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
};

// The GL state cache of the current context as the materials and meshes see it; plain GL when
// no cache is current.
class CachedGLState : public GLStateAccess {
public:
    void ActiveTexture(int unit) override;
    void SetTexture2D(int unit, bool enabled) override;
    void BindTexture2D(int unit, unsigned int id) override;
    void SetEnabled(unsigned int capability, bool enabled) override;
    void BlendFunc(unsigned int source, unsigned int destination) override;
    void DepthFunc(unsigned int function) override;
    void CullFace(unsigned int mode) override;

private:
    PlainGLState plain;
};

class RenderContext : public RenderContextAccess {
public:
    // The per-node draw a node render calls.
    enum class PassFunction { Default, NoHighlight, GeometryOnly, Flare };
    // StencilCounting: an opening's parts are counted into the stencil buffer, not drawn in colour.
    enum PassBits : uint32_t { StencilStepMask = 0x0f, StencilCounting = 0x20, OutlineStep = 0x40, TransparentPass = 0x8000 };

    // Room-set mode 0 accepts every room; mode 1 needs an accessor (the rooms seen from its camera).
    RenderContext(int roomSetMode, DocumentHandle* document, AccessorDoc* accessor, SceneNode* sceneNode,
                  const char* label, float backingScaleFactor);
    ~RenderContext() override;
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Light 0 is written to GL only while access is open; the outermost Begin writes the request.
    void BeginGLAccess();
    void EndGLAccess() override;
    void SetLightEnabled(bool enabled);
    void SetLightPosition(const float position[4], int space);
    void SetLightDiffuse(const float colour[4]);
    void SetLightAmbient(const float colour[4]);
    void SetLightSpecular(const float colour[4]);
    const RCLightState& GetAppliedLightState() const { return appliedLightState; }
    const RCLightState& GetRequestedLightState() const { return requestedLightState; }

    void SetViewportSize(int width, int height);
    // Projection, camera transforms, the GL matrices and the frustum planes of the camera.
    void ApplyCamera();
    void PushViewport(const pilRectangle<float>& rectangle);
    void PopViewport();

    void PushMaterial(const SmartPointer<Material>& material);
    void PushMaterial(const SmartPointer<Material>& material, float opacity);
    void PopMaterial();
    // The top of the stack replaced and applied (draws one after another, each in its material).
    void ReplaceTopMaterial(const SmartPointer<Material>& material, const std::optional<float>& opacity);
    void ValidateMaterialStack() {}
    void PushColorMaterial(float r, float g, float b, float a);
    void PushColorMaterial(float r, float g, float b);
    void PushAlphaWhiteMaterial(float alpha);
    void PushBlendedColorMaterial(float r, float g, float b, float a);
    // The top of the material stack; empty when the stack is.
    SmartPointer<Material> TopMaterial() const;
    size_t MaterialStackDepth() const { return materialStack.size(); }

    // Calls the node's draw for the current pass function.
    void CallRenderPass(ObjectNode& node);

    QString Describe() const;

    // Frustum planes (normals inward, unit length) of a column-major matrix: left, right, top,
    // bottom, near, far.
    static void FrustumPlanes(const pilTransform3D<float>& m, pilFrustum<float>& out);
    // Some plane has all eight corners of the box on or behind it.
    bool IsCulled(const AABB& box) const;
    // Back and front exchange on the GL state cache; any other value is logged and kept.
    static void ToggleCullFace();

    // RenderContextAccess.
    int RenderPass() const override { return int(renderPass); }
    void SetSkipGeometryNodes(bool skip) override { skipGeometryNodes = skip; }
    bool OutOfViewGap() const override { return substituteGlassTexture; }
    bool RenderStateHasCameraCeilingGroup() const override;
    DocumentHandle* Document() const override { return document; }
    unsigned int SharedOpaqueGlassTexture() override;
    GLStateAccess& StateCache() override { return glState; }
    int LightingMode() const override { return int(lightingMode); }
    bool UseColorBuffer() const override { return useColorBuffer; }
    void SetErrorOccurred() override { errorOccurred = true; }
    bool PushBufferObject(BufferObject* buffer) override;
    void PopBufferObject() override;
    void BindVertexArray(BufferObject* buffer, int index) override;
    void BindNormalArray(BufferObject* buffer, int index) override;
    void BindColorArray(BufferObject* buffer, int index) override;
    void BindTexCoordArray(int unit, BufferObject* buffer, int index) override;
    void DisableClientArray(ClientArray kind, int unit) override;
    void BeginGLAccess(int, int) override { BeginGLAccess(); }
    void DrawArrays(uint32_t vertexCount) override;
    void DrawArrays(uint32_t first, uint32_t count);
    // Ranges of the bound arrays drawn one after another in one call (one draw call where the
    // GL has glMultiDrawArrays, one a range otherwise).
    void MultiDrawArrays(const int* firsts, const int* counts, size_t ranges);
    void DrawElements(const std::vector<int>& indices) override;
    // Through the scene's light-map manager; without one no tile is valid.
    bool IsValidLightMapContainer(LightMapContainer* tile) override;
    unsigned int LightMapID(LightMapContainer* tile) override;
    unsigned int SpecularMapID(LightMapContainer* tile) override;

    // Fields, public as the nodes read and restore them.
    AcceptedRoomSet acceptedRoomSet;
    bool substituteGlassTexture = false;
    std::vector<BufferObject*> boundBufferObject;
    LightMapManager* lightMapManager = nullptr;
    uint32_t targetFramebuffer = 0;
    int32_t backgroundMode = -1;
    bool drawFlares = true;
    bool drawHoverHighlights = true;
    DocumentHandle* document = nullptr;
    AccessorDoc* accessor = nullptr;
    float backingScaleFactor = 1;
    bool useColorBuffer = true;
    ObjectRootNode* objectRootNode = nullptr;
    ObjectNode* dayLightSource = nullptr;
    bool frustumValid = false;
    // Whether the camera's frustum culls the nodes (an unculled frame, to compare with, leaves it off).
    bool cullsByFrustum = true;
    // Boxes the frustum culled in this context, and the nodes drawn (not left out of the frame).
    mutable int culledCount = 0;
    int drawnCount = 0;
    // When set, sub-trees a merged batch drew: left out of the node-by-node drawing.
    const std::unordered_set<const ObjectNode*>* mergedElsewhere = nullptr;
    // When set, the nodes drawn, in the order drawn (to compare the sets of two frames).
    std::vector<const ObjectNode*>* drawnNodes = nullptr;
    // Arrays handed from GL buffer objects in this context (the rest were client arrays).
    int bufferObjectArrays = 0;
    // Draw calls of meshes in this context: a merged batch (MeshBatches.h) is one.
    int drawCalls = 0;
    // Each context its own number: the passes of one frame share it.
    const uint64_t frameNumber;
    // Whether a mesh bound a GL buffer object (unbound again when the context goes).
    bool usedArrayBuffers = false;
    // While set, a box that meets neither the region nor one of the portals' frusta is culled too:
    // from inside rooms nothing beyond their walls can be seen but through their openings.
    bool visibleRegionValid = false;
    AABB visibleRegion;
    std::vector<pilFrustum<float>> visiblePortals;
    CameraNode* camera = nullptr;
    int32_t reflectionDepth = 0;
    ReflectionPlaneNode* reflectionPlaneNode = nullptr;
    bool reflectionEnabled = true;
    fw::Object* scene = nullptr;
    bool isSceneNodeOwner = true;
    SceneNode* sceneNode = nullptr;
    pilTransform3D<float> transform;
    uint32_t renderPass = 0;
    bool skipMaterialNodes = false;
    bool skipGeometryNodes = false;
    uint32_t glAccessCount = 0;
    bool disableReflectionCapture = false;
    PassFunction renderPassFunction = PassFunction::Default;
    pilTransform3D<float> projectionTransform;
    pilTransform3D<float> cameraTransform;
    pilTransform3D<float> cameraViewTransform;
    pilTransform3D<float> worldToScreenTransform;
    pilFrustum<float> frustum;
    bool isCameraTransformApplied = false;
    pilRectangle<int> viewport;
    uint32_t lightingMode = 0;
    std::vector<MaterialDescriptor>* highlightInfos = nullptr;
    const float* highlightColor = nullptr;  // RGBA
    std::vector<pilRectangle<float>> viewportStack;
    std::vector<SmartPointer<Material>> materialStack;
    SmartPointer<Material> appliedMaterial;
    SmartPointer<Material> detailMaterial;
    QString compositeElementUnique;
    std::vector<bool> reflectionPlaneStates;
    uint32_t reflectionPlaneCount = 0;
    bool errorOccurred = false;

private:
    void applyMaterial(const SmartPointer<Material>& material, const float* opacity);
    void applyViewport(const pilRectangle<float>& r);
    void writeLightPosition();
    // Binds the buffer's GL copy (or none) to GL_ARRAY_BUFFER and answers the block's address there.
    const void* arrayAddress(BufferObject* buffer, int index);

    RCLightState appliedLightState;
    RCLightState requestedLightState;
    CachedGLState glState;
    bool pushedRoomState = false;
};
