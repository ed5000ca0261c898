#pragma once
// The meshes of a long sub-node list merged, a run of sub-nodes at a time, into one vertex array
// for each drawing state they share (material, arrays, light-map tile), so that a frame from
// outside a large plan makes a few draw calls per run instead of one or more per mesh. A sub-node
// whose parts draw otherwise (a kind with a drawing of its own, stencil cut-outs, a transform, a
// see-through or forced-opacity material, a mesh without a material node above it) is drawn node
// by node, as before; an opaque reflecting material merges, the mirror's overlay laid over its
// group. Each frame compares what every run was built from (nodes,
// materials, counts, buffer versions, rooms) and rebuilds a run that changed, so a moved wall
// shows in the next frame.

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

private:
    struct Fold;
    struct Group;
    struct Run;
    struct Walk;

    void refreshRuns(ObjectNode& owner);
    bool validate(Run& run, const RenderContext& context);
    bool build(Run& run, const RenderContext& context);
    static bool upload(Group& group);
    void drawGroups(Run& run, RenderContext& context);
    static void drawGroup(Group& group, RenderContext& context);
    enum How { kNodeByNode = 0, kNothingOpaque = 1, kMerged = 2 };
    static int walkNode(ObjectNode* node, Walk& walk);
    static int walkSubNodes(ObjectNode* node, Walk& walk);

    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Run>> runs;
    std::unordered_map<const ObjectNode*, int> runOf;
    std::vector<ObjectNode*> listAsSeen;
};
