#pragma once
// One light-map run of a scene: the quality configuration, the run's context (write access by
// upgrading the scene lock, the shadow query through the run's own mesh octree), the per-worker
// lumel buffers and the work items that walk the graph on the work manager's pool.

#include "Classes/3D/Scene/Octrees/MeshOctree.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/3D/Scene/Work.h"

#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <mutex>
#include <vector>

class LightMapManager;
class LightSourceNode;
class MaterialNode;
class MeshNode;
class MeshNodeResource;
class TriangleOctree;
class StencilTriangleSource;
class ObjectNode;
class Permission;
class SceneNode;
class WorkManager;
struct RayQuery;
template <class T>
class pilMutableArray;

struct LightingConfig {
    int32_t lumelsPerMeter = 4;
    float lumelsPerCentimetre = 0.04f;
    bool useIntersectionTests = true;
    // Faces seen from behind stop shadow rays too (off: the front faces only, as the triangle walk
    // meets them; kept for the benchmark's baseline).
    bool backFacesBlock = true;
    QString Describe() const;
};

LightingConfig ConfigForMode(int mode);

// The direct and soft light of the region being lit, one pair per pool worker. A cache line of
// its own: each worker counts its lumels in its buffer, row after row.
struct alignas(64) LumelBuffer {
    explicit LumelBuffer(int n);
    ~LumelBuffer();
    // Allocates the arrays on first use, on the worker that owns the buffer, so that the run's
    // start does not touch every worker's 6 MiB one after another.
    void Ensure();
    LumelBuffer(const LumelBuffer&) = delete;
    LumelBuffer& operator=(const LumelBuffer&) = delete;

    uint32_t lumelCount = 0;
    float* direct = nullptr;  // capacity RGB triples
    float* soft = nullptr;
    bool touched = false;
    int32_t capacity = 0;
};

// The scene-side facts a run reads, handed in so that a run can also be made without a live
// scene (tests of single lights).
struct LightingRunInputs {
    SceneNode* scene = nullptr;
    LightMapManager* lightMapManager = nullptr;
    std::vector<const LightSourceNode*> lightSources;
    std::map<int, std::vector<int>> roomConnections;
    int lightingMode = 2;
    unsigned int invalidationCount = 0;
};

class LightingUpdateContext {
public:
    LightingUpdateContext(const LightingConfig& config, const LightingRunInputs& inputs, LumelBuffer** lumelBuffers,
                          int lumelBufferCount, Permission* permission, WorkManager* pool);
    ~LightingUpdateContext();
    LightingUpdateContext(const LightingUpdateContext&) = delete;
    LightingUpdateContext& operator=(const LightingUpdateContext&) = delete;

    // True when the query's ray is blocked (never with intersection tests off).
    bool IsOccluded(RayQuery& query, float limit) const;
    bool IsAnyPrimitiveIntersectedByRays(const RayQuery& query) const;
    void BeginWriteAccess();
    void EndWriteAccess();
    bool IsRevoked() const;

    // The joined rooms of a light's room, or null when it has none.
    const std::vector<int>* JoinedRooms(int roomId) const;

    int32_t lumelsPerMeter;
    float lumelsPerCentimetre;
    bool useIntersectionTests;
    bool backFacesBlock = true;
    Permission* permission;
    SceneNode* scene;
    LumelBuffer** lumelBuffers;
    int lumelBufferCount;
    unsigned int invalidationCount;
    int lightingMode;
    LightMapManager* lightMapManager;
    std::vector<const LightSourceNode*> lightSources;
    std::map<int, std::vector<int>> roomConnections;
    WorkManager* pool;

    // What a shadow ray needs of one mesh, taken when the run starts: the workers then read no
    // node state (transforms, boxes, materials) that would make them queue for its locks.
    struct ShadowCaster {
        MeshNode* mesh = nullptr;
        TriangleOctree* triangles = nullptr;
        MeshNodeResource* resource = nullptr;
        pilTransform3D<float> inverseWorld;
        AABB box;
        StencilTriangleSource* stencils = nullptr;  // null when the mesh has no stencil triangles
        int pickId = 0;
        uint32_t flags = 0;
        bool seeThrough = false;
    };
    const ShadowCaster* FindShadowCaster(ObjectNode* mesh) const;

private:
    std::mutex writeAccessMutex;
    int writeAccessCount = 0;
    MeshOctreeContainer meshOctree;
    std::unordered_map<ObjectNode*, ShadowCaster> shadowCasters;
};

class UpdateLightingWork : public Work {
public:
    static constexpr int kKind = 1;
    UpdateLightingWork(ObjectNode* node, ObjectNode* objectRoot, int roomId, LightingUpdateContext* context);
    ~UpdateLightingWork() override = default;

    int GetKind() const override { return kKind; }
    ObjectNode* GetTargetNode() const { return node; }
    void Run() override;
    // The buffer of the worker running this item.
    LumelBuffer* GetLumelBuffer() const;
    // Cancelled or the run's permission revoked.
    bool ShouldStop() const;

    bool usesMinLuminance;
    int32_t roomId;
    ObjectNode* node;
    pilMutableArray<int>* pickIds;
    ObjectNode* objectRoot;
    LightingUpdateContext* context;
    MaterialNode* materialNode = nullptr;
};

// Told on the lighting thread and the pool's workers; receivers guard what they touch.
class LightMapProgressReceiver {
public:
    virtual ~LightMapProgressReceiver() = default;
    virtual void lightMapCalculationsDidStart() = 0;
    virtual void lightMapCalculationsDidProceed(float fraction) = 0;
    virtual void lightMapCalculationsDidFinish() = 0;
};

// The run of SceneNode::UpdateLighting on the given pool; answers whether it completed
// (the permission was not revoked).
bool RunLightMapComputation(SceneNode* scene, WorkManager& pool, const LightingConfig* config = nullptr);
