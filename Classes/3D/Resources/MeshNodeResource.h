#pragma once
// The shared geometry of one mesh: its flattened triangles (three vertices per triangle, every
// attribute repeated per corner) in a render buffer, a triangle octree for ray tests and a box.
// The octree is built from the buffer's positions when a ray test first asks for it: most meshes
// of a read model are drawn long before (or without) any pick.
// Each mesh node that shows it keeps a MeshNodeResourceInstanceData with what differs per
// instance: its own buffer (vertex colours, light-map and world-projected coordinates) and the
// draw groups per light-map tile.

#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/MeshMath.h"
#include "Classes/3D/Resources/RenderBufferDescriptor.h"
#include "Classes/3D/Scene/Octrees/StencilTriangleSource.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/3D/Scene/ObjectNodeResourceInstanceData.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

class BufferObject;
class MeshCreator;
class TriangleOctree;
class RenderContextAccess;
class LightMapContainer;
class UpdateLightingWork;
class MeshNode;
class LightSourceNode;
struct Ray;
struct RayQuery;
struct RayHitRecord;
class MeshNodeResourceInstanceData;

// What the stencil references of a mesh node take: per host triangle, the stencil triangles
// that lie on it; the ray tests read them back.
class StencilTriangleCollector : public StencilTriangleSource {
public:
    // False when the entry of the host triangle cannot be read.
    virtual bool AddTriangle(int hostTriangle, const Vertex3f& a, const Vertex3f& b, const Vertex3f& c) = 0;
};

class MeshNodeResource : public ObjectNodeResource {
public:
    enum RenderFlagBits : uint32_t {
        ProjectedTexCoords = 4,
        VertexLighting = 8,
        SmoothNormals = 16,
        NoTriangleOctree = 64,
    };

    MeshNodeResource(MeshCreator& builder, int meshKind, uint32_t renderFlags);
    MeshNodeResource(const RenderBufferDescriptor& descriptor, int meshKind, uint32_t renderFlags);
    ~MeshNodeResource() override;

    ObjectNodeResourceInstanceData* CreateInstanceData(ObjectNode* owner) override;
    MeshNodeResourceInstanceData* CreateInstanceData(ObjectNode* owner, const RenderBufferDescriptor& descriptor);
    void AddToAABB(AABB& box, const pilTransform3D<float>& transform) const override;
    ObjectNode* UpdateSceneObject_Internal(const UpdateSceneObjectParams* params) override;

    // n corners, three per triangle; reverse writes each triangle third, second, first.
    void SetVertexPositions(uint32_t n, const float* positions, bool reverse);
    // Plan points (x, y) and heights: the corner (x, height, y).
    void SetVertexPositions(uint32_t n, const float* planCorners, const float* heights, bool reverse);
    // The positions in the render buffer changed: the octree (in mode 1) is built anew from them
    // on the next ask.
    void InvalidateTriangleOctree();
    static void SetTriangleOctreeMode(MeshNodeResource* resource, int mode);
    void UpdateProjectedTexCoords(const pilTransform3D<float>& transform);

    bool TraceInverseRay(const Ray& ray, int mode, RayQuery* query, StencilTriangleCollector* stencils,
                         float maxDistance);
    bool TraceClosest(const Ray& ray, int mode, RayHitRecord& hit, StencilTriangleCollector* stencils,
                      float maxDistance);
    bool TraceSecondaryRay(const Vertex3f& from, const Vertex3f& to, int mode, StencilTriangleCollector* stencils,
                           float limit);
    void UpdateStencilReferences(MeshNodeResource* stencil, const pilTransform3D<float>& stencilToMesh,
                                 StencilTriangleCollector* references);

    const RenderBufferDescriptor& GetDescriptor() const { return renderBufferDescriptor; }
    RenderBufferDescriptor& Descriptor() { return renderBufferDescriptor; }
    BufferObject* GetRenderBuffer() const { return renderBuffer; }
    void SetRenderBuffer(BufferObject* b) { renderBuffer = b; }
    // Builds a stale octree first; safe from several threads at once.
    TriangleOctree* GetTriangleOctree() const;
    int GetTriangleOctreeMode() const { return triangleOctreeMode; }
    const AABB& GetBounds() const { return bounds; }
    void SetBounds(const AABB& b) { bounds = b; }
    int GetMeshKind() const { return meshKind; }
    uint32_t GetRenderFlags() const { return renderFlags; }
    void SetRenderFlags(uint32_t f) { renderFlags = f; }

private:
    // corner(i) is the i-th corner as written, before any reversal.
    template <typename Corner>
    void writePositions(uint32_t n, Corner corner, bool reverse);
    void buildTriangleOctree(const float* positions, uint32_t n);
    void dropTriangleOctree();

    int triangleOctreeMode = 0;
    mutable std::mutex triangleOctreeMutex;
    mutable std::atomic<bool> triangleOctreeStale{false};
    // Set with the mode and cleared by new positions: the tree owed is an empty one.
    mutable std::atomic<bool> triangleOctreeOwedEmpty{false};
    RenderBufferDescriptor renderBufferDescriptor;
    BufferObject* renderBuffer = nullptr;
    TriangleOctree* triangleOctree = nullptr;
    AABB bounds;
    int meshKind;
    uint32_t renderFlags;
};

class MeshNodeResourceInstanceData : public ObjectNodeResourceInstanceData {
public:
    MeshNodeResourceInstanceData(MeshNodeResource* resource, ObjectNode* owner);
    ~MeshNodeResourceInstanceData() override;

    MeshNodeResource* GetMeshResource() const { return static_cast<MeshNodeResource*>(GetResource()); }
    // Shares the resource and copies the draw groups; the buffer is copied too, so that each
    // instance owns what it destroys.
    ObjectNodeResourceInstanceData* Clone() const override;
    void Render(RenderContextAccess& context);
    void RenderGeometryOnly(RenderContextAccess& context);
    void SetVertexPositions(uint32_t n, const float* positions, bool reverse);
    void SetVertexPositions(uint32_t n, const float* planCorners, const float* heights, bool reverse);
    void UpdateProjectedTexCoords(const pilTransform3D<float>& transform);
    void UpdateStencilReferences(MeshNodeResourceInstanceData* stencil, const pilTransform3D<float>& stencilToMesh,
                                 StencilTriangleCollector* references);

    const RenderBufferDescriptor& GetDescriptor() const { return renderBufferDescriptor; }
    RenderBufferDescriptor& Descriptor() { return renderBufferDescriptor; }
    BufferObject* GetRenderBuffer() const { return renderBuffer; }
    void SetRenderBuffer(BufferObject* b) { renderBuffer = b; }
    std::map<LightMapContainer*, std::vector<int>>& DrawGroups() { return drawGroups; }
    ObjectNode* GetOwner() const { return owner; }

    // Lights the instance in a light-map run (on a pool worker): vertex colours or light-map
    // regions. False when it could not be lit now (its buffer busy) and must be tried again.
    bool UpdateLighting(UpdateLightingWork* item, MeshNode* node);
    const std::vector<LightMapRegion>& GetRegions() const { return regions; }
    // The lumels of the regions that have a tile, as the last light-map run left them: what the
    // next run expects lighting the mesh to cost (summed by the mesh's worker, so that the
    // lighting thread's walk does not read every region).
    double GetRegionLumels() const { return regionLumels; }

private:
    bool UpdateLighting_VertexLighting(UpdateLightingWork* item, MeshNode* node);
    bool UpdateLighting_LightMapping(UpdateLightingWork* item, MeshNode* node);
    // Adds an attribute block to the instance buffer, keeping the others.
    void addInstanceAttribute(uint32_t flag);

    std::vector<LightMapRegion> regions;  // one per triangle of the resource
    double regionLumels = 0;
    void countRegionLumels();
    void pushBoundBufferObject(RenderContextAccess& context, bool ownDiffuse, bool ownDetail);
    void afterPositionsChanged();

    std::map<LightMapContainer*, std::vector<int>> drawGroups;
    RenderBufferDescriptor renderBufferDescriptor;
    BufferObject* renderBuffer = nullptr;
    ObjectNode* owner;
};
