#pragma once
// The octree over a scene's meshes, its lazily rebuilt container and the three walks of a ray
// through it (any hit, nearest hit, secondary rays). Ray casts against the scene test only
// the meshes of the octants the ray passes instead of every mesh.

#include "Classes/3D/Scene/Octrees/GenericOctree.h"
#include "Classes/3D/Scene/Set.h"
#include "Classes/Base/PointerComparer.h"
#include "Classes/Base/pilMutableArray.h"

#include <atomic>
#include <iterator>
#include <shared_mutex>
#include <vector>

class ObjectNode;

using MeshNodeCountedSet = Set<ObjectNode*, PointerComparer<ObjectNode*>>;

struct MeshOctreeEntry {
    ObjectNode* mesh = nullptr;
    AABB box;  // in scene space
    float height = 0;
};

class MeshOctree : public GenericOctree {
public:
    enum : int { RootSplitThreshold = 25, DepthLimit = 10000000, BoundedDepthLimit = 20 };

    // A root with an empty box (25 meshes before a split, no depth limit); its pool is set by
    // the owner.
    MeshOctree();
    ~MeshOctree() override;

    int GetItemCount() const override { return meshes.GetCount(); }  // stencil meshes not counted
    void LogRender2D(int depth) const override;
    void ClearContent() override;
    void CopyContent(GenericOctree& other) const override;  // without the stencil meshes
    GenericOctree* CreateChild(const AABB& box, int depth, int index, GenericOctree* root) override;
    virtual void RenderMeshBoxes() const;

    // Entries with the mesh's box under its parent's world transform.
    void AddMeshNode(ObjectNode* mesh);
    void AddStencilMeshNode(ObjectNode* mesh);
    // Splits while an octant holds more meshes than its threshold; entries go into every child
    // their box overlaps (touching faces do not count), stencil meshes follow.
    static void Subdivide(MeshOctree* octant);
    // Set on an empty root before Fill: the root is a cube and every octant keeps the root's
    // threshold, split while the split separates its meshes (its children hold at most twice
    // its entries), so that a leaf holds about the threshold whatever the plan's size. Otherwise
    // the threshold doubles at each level, and the plan's flat extent has each wall filed in
    // every height slice: leaves and entries per mesh then grow with the plan.
    void SetBoundedLeaves() { boundedLeaves = true; }
    // The entries (stencil meshes included) of the subtree's octants, and the most any one holds.
    struct Entries {
        size_t total = 0, largestOctant = 0;
    };
    static Entries CountEntries(const MeshOctree* octant);
    // Fills an empty root with the meshes and stencil meshes that `keep` accepts, bounds it by
    // their boxes grown by 2 on every side and subdivides it.
    template <class Meshes, class Stencils, class Keep>
    void Fill(const Meshes& meshList, const Stencils& stencilMeshList, Keep keep)
    {
        FillEntries(EntriesOf(meshList, keep), EntriesOf(stencilMeshList, keep));
    }
    // The entries Fill files for the meshes of the list that `keep` accepts, in the list's order.
    template <class Meshes, class Keep>
    static std::vector<MeshOctreeEntry> EntriesOf(const Meshes& meshList, Keep keep)
    {
        std::vector<MeshOctreeEntry> out;
        out.reserve(size_t(std::distance(std::begin(meshList), std::end(meshList))));
        for (ObjectNode* mesh : meshList)
            if (mesh && keep(mesh))
                out.push_back(EntryOf(mesh));
        return out;
    }
    static MeshOctreeEntry EntryOf(ObjectNode* mesh);
    // Fill from entries already measured: the octree depends on nothing else.
    void FillEntries(const std::vector<MeshOctreeEntry>& meshEntries, const std::vector<MeshOctreeEntry>& stencilEntries);
    // The box of a mesh in scene space.
    static AABB MeshBox(ObjectNode* mesh);
    // Adds to the set every mesh of the subtree whose box the ray (in scene space) meets, each
    // once, over the octants the ray meets.
    static void CollectRayMeshes(const MeshOctree* octant, const pilVector3D<float>& origin,
                                 const pilVector3D<float>& direction, MeshNodeCountedSet& meshes);

    const pilMutableArray<MeshOctreeEntry>& GetMeshes() const { return meshes; }
    const pilMutableArray<MeshOctreeEntry>& GetStencilMeshes() const { return stencilMeshes; }

private:
    static void distribute(MeshOctree* octant, const pilMutableArray<MeshOctreeEntry>& entries,
                           const AABB (&boxes)[8], bool stencil);

    static AABB cubeAround(const AABB& box);
    // Whether splitting the octant into those boxes separates its entries.
    static bool separates(const MeshOctree* octant, const AABB (&boxes)[8]);

    pilMutableArray<MeshOctreeEntry> meshes;
    pilMutableArray<MeshOctreeEntry> stencilMeshes;
    bool boundedLeaves = false;
};

// The mesh octree of one scene, rebuilt on first use after each invalidation. Rebuilds are
// exclusive; walks share the tree (the callers hold only the scene's read lock).
class MeshOctreeContainer {
public:
    // Whether a mesh casts shadows (the any-hit walk skips those that do not); without one
    // every mesh does.
    using ShadowCasterTest = bool (*)(ObjectNode* mesh);

    MeshOctreeContainer();
    ~MeshOctreeContainer();
    MeshOctreeContainer(const MeshOctreeContainer&) = delete;
    MeshOctreeContainer& operator=(const MeshOctreeContainer&) = delete;

    void SetScene(ObjectNode* scene) { this->scene = scene; }
    ObjectNode* GetScene() const { return scene; }
    void SetShadowCasterTest(ShadowCasterTest test) { shadowCasterTest = test; }
    // The root once built, else null (users that find null cast no ray).
    MeshOctree* GetOctree() const { return built.load() ? octree : nullptr; }
    bool IsBuilt() const { return built.load(); }
    void Invalidate() { built.store(false); }
    // Rebuilds from the scene's mesh lists when not built; meshes no longer below the scene
    // are left out.
    void Build(const pilMutableArray<ObjectNode*>& meshList, const pilMutableArray<ObjectNode*>& stencilMeshList);

    // The first mesh (front to back) that blocks the query's ray, or null (also when not built).
    ObjectNode* CastRay(RayQuery& query);
    // The mesh with the nearest hit, written to hit (whose distance, when nearer than the
    // query's maximum, limits the search), or null.
    ObjectNode* CastRayClosest(RayQuery& query, RayHitRecord& hit);
    // The first mesh whose primitives the secondary test reports hit, or null.
    ObjectNode* CastSecondaryRay(RayQuery& query);

private:
    ObjectNode* scene = nullptr;
    MeshOctree* octree;
    std::atomic<bool> built{false};
    ShadowCasterTest shadowCasterTest = nullptr;
    std::shared_mutex guard;
};

// Any hit: the first shadow-casting mesh that blocks the ray.
class MeshOctreeNodeVisitor_RayTracing : public GenericOctree::Visitor {
public:
    explicit MeshOctreeNodeVisitor_RayTracing(RayQuery& query,
                                              MeshOctreeContainer::ShadowCasterTest shadowCasters = nullptr);
    bool Visit(GenericOctree& octant, const Ray& ray) override;
    ObjectNode* GetHitMesh() const { return hitMesh; }

private:
    RayQuery& query;
    MeshOctreeContainer::ShadowCasterTest shadowCasterTest;
    ObjectNode* hitMesh = nullptr;
};

// Nearest hit: a hit counts only inside the octant being visited, so the first octant that
// accepts one holds the nearest.
class MeshOctreeNodeVisitor_RayTracing_Closest : public GenericOctree::Visitor {
public:
    MeshOctreeNodeVisitor_RayTracing_Closest(RayQuery& query, const RayHitRecord& seed);
    bool Visit(GenericOctree& octant, const Ray& ray) override;
    ObjectNode* GetHitMesh() const { return hitMesh; }
    const RayHitRecord& GetBestHit() const { return best; }

private:
    RayQuery& query;
    RayHitRecord best;
    ObjectNode* hitMesh = nullptr;
};

// As the any-hit walk, with the meshes' secondary-ray test.
class MeshOctreeNodeVisitor_RayTracing_SecondaryRay : public GenericOctree::Visitor {
public:
    explicit MeshOctreeNodeVisitor_RayTracing_SecondaryRay(
        RayQuery& query, MeshOctreeContainer::ShadowCasterTest shadowCasters = nullptr);
    bool Visit(GenericOctree& octant, const Ray& ray) override;
    ObjectNode* GetHitMesh() const { return hitMesh; }

private:
    RayQuery& query;
    MeshOctreeContainer::ShadowCasterTest shadowCasterTest;
    ObjectNode* hitMesh = nullptr;
};
