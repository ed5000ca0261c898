#pragma once
// The leaf that carries triangles: its geometry is a MeshNodeResource reached through the node's
// MeshNodeResourceInstanceData. The node adds visibility and the render passes, pick ids, ray
// tests, the cut-outs stencil nodes make in it and its place in the scene's mesh lists.

#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Scene/ObjectNode.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

class MeshCreator;
class MaterialNode;

// The stencil triangles that cut into one mesh, per host triangle, under their own mutex.
class StencilReferences : public StencilTriangleCollector {
public:
    std::mutex& Mutex() override { return mutex; }
    bool AddTriangle(int hostTriangle, const Vertex3f& a, const Vertex3f& b, const Vertex3f& c) override;
    // The caller holds the mutex.
    const pilMutableArray<StencilTriangle>* StencilTrianglesOf(int hostTriangle) override;
    void Clear();
    // The number of stencil triangles (locks).
    size_t GetCount();

private:
    std::mutex mutex;
    std::map<int, pilMutableArray<StencilTriangle>> triangles;
};

class MeshNode : public ObjectNode {
public:
    static constexpr int kType = 5;
    enum MeshFlags : uint32_t {
        Visible = 0x001,
        CanReflect = 0x002,
        HasTexCoords = 0x004,
        UsesVertexLighting = 0x008,
        CanCastShadows = 0x020,
        PickByBounds = 0x080,
        HasNormals = 0x100,
        UseMinLuminance = 0x200,
    };

    static MemoryPool<MeshNode>& Pool();
    // No geometry; visible and casting shadows. A pick id of 0 is none.
    static MeshNode* Create(int meshTag, int pickId = 0);
    // Bound to the resource (its instance data); visible and casting shadows.
    static MeshNode* Create(int meshTag, MeshNodeResource* resource, int pickId = 0);
    // Bound to the resource with the given flags, plus casting shadows.
    static MeshNode* Create(int meshTag, MeshNodeResource* resource, uint32_t flags, int pickId);
    // The builder's triangles written into a resource of the node's own.
    static MeshNode* Create(int meshTag, MeshCreator& builder, uint32_t flags, int pickId = 0);
    // count corners (three per triangle); normals may be null.
    static MeshNode* Create(int meshTag, uint32_t count, const float* positions, const float* normals,
                            int writeOption, uint32_t flags, int pickId = 0);

    MeshNode(int meshTag, int pickId, uint32_t flags);
    ~MeshNode() override;

    void UpdateMesh(MeshCreator& builder, uint32_t flags);
    void SetVertexPositionsAndNormals(uint32_t count, const float* positions, const float* normals, int writeOption);
    void SetVertexPositions(uint32_t count, const float* positions, int writeOption);
    bool IsTransparent();
    // Its material's opacity or its material node's forced opacity is below 1: what lies behind shows.
    bool IsSeeThrough();
    // Grows whenever a mesh may have become see-through or changed its room (a material, a forced
    // opacity, a room id, a mesh registered or gone): answers kept from it are stale once it moved.
    static uint64_t SeeThroughGeneration();
    static void BumpSeeThroughGeneration();
    // The nearest material node at or above the node, or null.
    MaterialNode* GetMaterialNode();

    uint32_t GetMeshFlags() const { return meshFlags.load(std::memory_order_acquire); }
    void SetMeshFlags(uint32_t f) { meshFlags.store(f, std::memory_order_release); }
    int GetMeshTag() const { return meshTag; }
    int GetPickId() const { return pickId; }
    // The pick id's neighbours in the registry (a const pilMutableArray<int>), null for id 0.
    std::shared_ptr<const pilMutableArray<int>> GetMeshPIDEntry() const override;
    // Lit, and not modified since (an invalidation of every light map included).
    bool IsLightingValid() const { return isLightingValid.load() && validAtCount.load() == GetModificationCount(); }
    StencilReferences* GetStencilReferences() const { return stencilReferences; }
    MeshNodeResourceInstanceData* GetMeshInstanceData() const;
    // The vertex count of the resource (0 without geometry).
    virtual uint32_t GetVertexCount() const;

    // ObjectNode.
    void Delete() override;
    int GetType() const override { return kType; }
    bool MayDrawMerged() const override;
    void UpdateTexCoordProjection(const pilTransform3D<float>& transform) override;
    ObjectNode* GetAnyRayIntersectedObjectNode(const RayQuery& parameters) override;
    ObjectNode* GetFirstRayIntersectedObjectNode(const RayQuery& parameters, RayHitRecord& hit) override;
    bool IsAnyPrimitiveIntersectedByRays(const RayQuery& parameters) override;
    void RenderPass_Default(RenderContext& context) override;
    void RenderPass_NoHighlight(RenderContext& context) override;
    void RenderPass_GeometryOnly(RenderContext& context) override;
    bool UsesMinLuminance() const override { return (GetMeshFlags() & UseMinLuminance) != 0; }
    void IncrementModificationCount(bool recursive) override;
    unsigned int GetPolygonCount() const override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, bool value) override;
    using ObjectNode::GetProperty;
    bool GetProperty(const QString& name, bool defaultValue) const override;
    void OnAddedToScene(SceneNode* scene, bool notify) override;
    void OnStencilAddedToScene(SceneNode* scene, bool notify) override;
    void OnRemovedFromScene(SceneNode* scene, bool notify) override;
    void OnStencilRemovedFromScene(SceneNode* scene, bool notify) override;
    void CollectMeshNodes(pilMutableArray<ObjectNode*>& into) override;
    void UpdateStencilReferences(pilMutableArray<ObjectNode*>& references) override;
    bool ComputeLighting(UpdateLightingWork* work) override;

private:
    enum class RayKind { Any, First, Blocking };
    // The filters every ray test applies first; the node's box entry must be within the limit.
    bool passesRayFilters(const RayQuery& q, RayKind kind);
    void draw(RenderContext& context, bool overlay);
    void drawReflectionOverlay(RenderContext& context, float reflectiveness);

public:
    // The mirror's capture blended over what geometry draws (the top material's tint), as a
    // reflecting mesh draws it after itself; merged meshes hand their own geometry.
    static void DrawReflectionOverlay(RenderContext& context, float reflectiveness,
                                      const std::function<void()>& geometry);

private:
    void afterVerticesWritten();
    MeshNodeResourceInstanceData* makeGeometry(uint32_t count);

    std::atomic<uint32_t> meshFlags;
    StencilReferences* stencilReferences;
    std::atomic<bool> isLightingValid{false};
    std::atomic<unsigned int> validAtCount{0};
    int meshTag;
    int pickId;
};
