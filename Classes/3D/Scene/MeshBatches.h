#pragma once
// The meshes of a long sub-node list merged, a run of sub-nodes at a time, into one vertex array
// for each drawing state they share (material, arrays, light-map tile), so that a frame from
// outside a large plan makes a few draw calls per run instead of one or more per mesh. A sub-node
// whose parts draw otherwise (a kind with a drawing of its own, stencil cut-outs, a transform, a
// see-through or forced-opacity material, a mesh without a material node above it) is drawn node
// by node, as before; an opaque reflecting material merges, the mirror's overlay laid over its
// group. A run is walked again, comparing what it was built from (nodes, materials, counts,
// buffer versions, rooms), only when a scene's write lock was released, a buffer changed, the
// frame's drawing state or one of its materials' opacities moved since its last walk (and a few
// runs a frame in turn, for what changes without either); one that changed is rebuilt, so a
// moved wall shows in the next frame. A run's groups share one buffer, drawn with the arrays
// handed once and each material applied only where it changes; its see-through groups keep the
// node-by-node order; those outside the frustum are left out, and groups of one state that then
// follow one another take one call.

#include "Classes/3D/Resources/RenderBufferDescriptor.h"
#include "Classes/3D/Resources/SmartPointer.h"
#include "Classes/3D/Scene/AABB.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class BufferObject;
class LightMapContainer;
class Material;
class ObjectNode;
class RenderContext;

class MeshBatches {
public:
    // Sub-nodes a run holds at most.
    static constexpr int kRunLength = 32;
    // Runs walked each frame though nothing was written, in turn.
    static constexpr int kAuditedRunsPerFrame = 8;

    MeshBatches();
    ~MeshBatches();
    MeshBatches(const MeshBatches&) = delete;
    MeshBatches& operator=(const MeshBatches&) = delete;

    // Whether the context's frame may draw merged meshes: the plain opaque or see-through pass of
    // the default pass function, without highlight overrides, outside the rooms' visible region
    // (inside, the portals leave a few nodes to draw one by one).
    static bool AppliesTo(const RenderContext& context);
    // Turns merging off (or on again) for every frame, to compare with the node-by-node drawing.
    static void SetAllowed(bool allowed);
    static void ResetAllowed();
    static bool Allowed();

    // Draws the owner's sub-nodes for the context's pass.
    void Render(ObjectNode& owner, RenderContext& context);

    // The runs currently drawn merged, and their draw groups (for the tests).
    int MergedRunCount() const;
    int GroupCount() const;
    // Walks of runs so far, in the whole process (a run is walked when something may have changed
    // below it, found unchanged without one otherwise).
    static uint64_t WalkCount();

private:
    struct Fold;
    struct Group;
    struct Run;
    struct Walk;

    void refreshRuns(ObjectNode& owner);
    bool validate(Run& run, const RenderContext& context, uint64_t stamp, uint64_t contextKey, bool audited);
    bool build(Run& run, const RenderContext& context);
    static bool upload(Group& group);
    static bool uploadShared(std::vector<std::unique_ptr<Group>>& groups, std::unique_ptr<BufferObject>& shared);
    void drawGroups(Run& run, RenderContext& context);
    static void drawGroup(Group& group, RenderContext& context);
    static void drawSequence(Group* const* groups, size_t count, RenderContext& context);
    static bool sequenceStarts(const Group& group);
    static bool continuesSequence(const Group& first, const Group& group);
    enum How { kNodeByNode = 0, kNothingOpaque = 1, kMerged = 2 };
    static int walkNode(ObjectNode* node, Walk& walk);
    static int walkSubNodes(ObjectNode* node, Walk& walk);

    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Run>> runs;
    std::unordered_map<const ObjectNode*, int> runOf;
    std::vector<ObjectNode*> listAsSeen;
    std::vector<Group*> sequence;
    uint64_t listStamp = ~uint64_t(0);
    size_t auditCursor = 0;
    uint64_t auditFrame = 0;
};
