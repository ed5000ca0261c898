#pragma once
// The boxes of a node's many sub-nodes in a bounding-volume tree, so that a frame visits the
// sub-nodes whose boxes meet its frustum instead of testing every one of them.

#include "Classes/3D/Scene/AABB.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class MeshBatches;
class ObjectNode;
class RenderContext;

class SubNodeCullIndex {
public:
    // Below this many sub-nodes a frame tests each of them.
    static constexpr int kMinimumSubNodes = 16;

    SubNodeCullIndex();
    ~SubNodeCullIndex();

    // The owner's sub-nodes, in list order, that the context's frustum does not cull by the
    // tree's boxes (sub-nodes without a box always). Each still tests its own box when drawn.
    void Collect(ObjectNode& owner, const RenderContext& context, std::vector<ObjectNode*>& out);
    // A box below the sub-node changed; null: the owner's list, or its own place, changed.
    void Changed(const ObjectNode* subNode);
    // The merged meshes of the owner's sub-nodes, made at the first frame that draws them: one set
    // for the frames of the eye, one for a mirror's capture (whose lighting differs, so that the
    // two frames of each picture do not rebuild each other's).
    MeshBatches& Batches(bool mirrored);

private:
    struct Entry {
        ObjectNode* node;
        AABB box;
        int order;  // place in the owner's list
    };
    struct TreeNode {
        AABB box;
        int first = 0, count = 0;  // entries of a leaf
        int left = -1, right = -1;  // children of an inner node
    };
    void refresh(ObjectNode& owner);
    void build(ObjectNode& owner);
    int buildRange(int first, int count);

    std::mutex mutex;
    bool listChanged = true;
    int listCount = -1;
    std::unordered_set<const ObjectNode*> changed;
    std::vector<Entry> entries;                   // boxed sub-nodes, in tree order
    std::vector<Entry> unboxed;                   // sub-nodes without a box, in list order
    std::vector<int> unboxedOrders;               // their places in the list, ascending
    std::unordered_map<const ObjectNode*, int> at;  // entry of a boxed sub-node; -1 - i for unboxed i
    std::vector<TreeNode> tree;
    std::vector<ObjectNode*> byOrder;  // the list as last built
    std::unique_ptr<MeshBatches> batches[2];
};
