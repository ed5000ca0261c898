/*
 * Keeps a bounding-volume tree over a node's sub-nodes and walks it each frame to list those the
 * frustum may see. Changed merely records what may be stale; the next Collect compares the
 * recorded boxes and rebuilds the whole tree if one differs or the list changed. Sub-nodes without
 * a box stay outside the tree and are listed every time. One mutex guards all of this, and
 * refresh, build and buildRange rely on Collect holding it.
 */
#include "Classes/3D/Scene/SubNodeCullIndex.h"

#include "Classes/3D/Scene/MeshBatches.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/RenderContext.h"

#include <algorithm>

namespace {
// A range of 8 entries becomes one leaf; 9 are split into 4 and 5.
constexpr int kLeafSize = 8;

bool sameBox(const AABB& a, const AABB& b)
{
    // Two empty boxes count as equal whatever their bounds hold.
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty();
    return a.minX == b.minX && a.minY == b.minY && a.minZ == b.minZ && a.maxX == b.maxX && a.maxY == b.maxY &&
           a.maxZ == b.maxZ;
}

float centre(const AABB& b, int axis)
{
    // This is twice the centre: a box from 2 to 6 gives 8. The values are compared only with one
    // another, so halving would not alter any order.
    return axis == 0 ? b.minX + b.maxX : axis == 1 ? b.minY + b.maxY : b.minZ + b.maxZ;
}
}  // namespace

SubNodeCullIndex::SubNodeCullIndex() = default;
SubNodeCullIndex::~SubNodeCullIndex() = default;

MeshBatches& SubNodeCullIndex::Batches(bool mirrored)
{
    std::lock_guard<std::mutex> g(mutex);
    std::unique_ptr<MeshBatches>& b = batches[mirrored ? 1 : 0];
    if (!b)
        b = std::make_unique<MeshBatches>();
    // The lock covers the creation, not the use of the result. The reference stays valid as long
    // as the index, since the pointer is not replaced once set.
    return *b;
}

void SubNodeCullIndex::Changed(const ObjectNode* subNode)
{
    std::lock_guard<std::mutex> g(mutex);
    // Once a rebuild is due, single names add nothing, as it measures every sub-node anyway.
    if (!subNode)
        listChanged = true;
    else if (!listChanged)
        changed.insert(subNode);
}

void SubNodeCullIndex::refresh(ObjectNode& owner)
{
    // Catches additions and removals by count alone. A swap that leaves the count equal is noticed
    // only through Changed(nullptr).
    if (!listChanged && listCount != owner.GetSubNodes().GetCount())
        listChanged = true;
    if (!listChanged) {
        // The nodes named stay in the list while it is unchanged, so they may be asked for their
        // boxes; a name not found is a stencil sub-node, which the tree does not hold.
        for (const ObjectNode* n : changed) {
            const auto found = at.find(n);
            if (found == at.end())
                continue;
            ObjectNode* node = const_cast<ObjectNode*>(n);
            const AABB now = node->GetAABB_Recursive();
            const AABB& was = found->second >= 0 ? entries[size_t(found->second)].box : unboxed[size_t(-1 - found->second)].box;
            if (!sameBox(now, was)) {
                listChanged = true;
                break;
            }
        }
    }
    // The names are spent either way: their boxes proved unchanged, or the rebuild measures them
    // afresh.
    changed.clear();
    if (listChanged)
        build(owner);
}

void SubNodeCullIndex::build(ObjectNode& owner)
{
    entries.clear();
    unboxed.clear();
    at.clear();
    tree.clear();
    int order = 0;
    for (ObjectNode* n = owner.GetSubNodes().GetFirst(); n; n = n->GetNext(), ++order) {
        const AABB box = n->GetAABB_Recursive();
        if (box.IsEmpty())
            unboxed.push_back({n, box, order});
        else
            entries.push_back({n, box, order});
    }
    listCount = order;
    byOrder.resize(size_t(order));
    for (const Entry& e : entries)
        byOrder[size_t(e.order)] = e.node;
    for (const Entry& e : unboxed)
        byOrder[size_t(e.order)] = e.node;
    if (!entries.empty()) {
        // An estimate, not a bound: 100 entries reserve 27 places but produce 31 tree nodes, so
        // the vector may still grow during the build.
        tree.reserve(2 * entries.size() / kLeafSize + 2);
        buildRange(0, int(entries.size()));
    }
    // Must follow buildRange, which reorders the entries and so changes their indices.
    for (size_t i = 0; i < entries.size(); ++i)
        at[entries[i].node] = int(i);
    unboxedOrders.clear();
    for (size_t i = 0; i < unboxed.size(); ++i) {
        // The offset keeps the first unboxed sub-node apart from entry 0: unboxed 0 is stored as
        // -1 and unboxed 1 as -2.
        at[unboxed[i].node] = -1 - int(i);
        unboxedOrders.push_back(unboxed[i].order);
    }
    listChanged = false;
}

int SubNodeCullIndex::buildRange(int first, int count)
{
    const int index = int(tree.size());
    // The node is addressed by index from here on, because the recursive calls append to the tree
    // and can move its storage.
    tree.push_back({});
    AABB box;
    AABB centres;
    for (int i = first; i < first + count; ++i) {
        const AABB& b = entries[size_t(i)].box;
        box.Merge(b);
        centres.Extend({centre(b, 0), centre(b, 1), centre(b, 2)});
    }
    tree[size_t(index)].box = box;
    if (count <= kLeafSize) {
        tree[size_t(index)].first = first;
        tree[size_t(index)].count = count;
        return index;
    }
    const float ex = centres.maxX - centres.minX, ey = centres.maxY - centres.minY, ez = centres.maxZ - centres.minZ;
    // Splits along the axis where the centres spread widest: extents 4, 10 and 6 choose y. Ties go
    // to the earlier axis.
    const int axis = ex >= ey && ex >= ez ? 0 : ey >= ez ? 1 : 2;
    // Halving by count rather than by position ends the recursion even when all centres coincide.
    const int half = count / 2;
    std::nth_element(entries.begin() + first, entries.begin() + first + half, entries.begin() + first + count,
                     [axis](const Entry& a, const Entry& b) { return centre(a.box, axis) < centre(b.box, axis); });
    const int left = buildRange(first, half);
    const int right = buildRange(first + half, count - half);
    tree[size_t(index)].left = left;
    tree[size_t(index)].right = right;
    return index;
}

void SubNodeCullIndex::Collect(ObjectNode& owner, const RenderContext& context, std::vector<ObjectNode*>& out)
{
    std::lock_guard<std::mutex> g(mutex);
    refresh(owner);
    // Places in the list of the boxed sub-nodes the frustum keeps, sorted and merged at the end
    // with those of the unboxed ones, which are in list order already: a scene with a light per
    // room holds thousands of unboxed sub-nodes, and a frame sees a few boxed ones.
    std::vector<int> kept;
    kept.reserve(256);
    if (!tree.empty()) {
        std::vector<int> stack{0};
        while (!stack.empty()) {
            const TreeNode& t = tree[size_t(stack.back())];
            stack.pop_back();
            // An inner box encloses all entries below it, so a culled one drops its whole subtree.
            if (context.IsCulled(t.box))
                continue;
            if (t.left < 0) {
                for (int i = t.first; i < t.first + t.count; ++i)
                    kept.push_back(entries[size_t(i)].order);
            } else {
                stack.push_back(t.right);
                stack.push_back(t.left);
            }
        }
    }
    // The walk yields tree order, and the merge needs both inputs ascending. Kept places 7 and 2
    // with unboxed 0 and 5 come out as 0, 2, 5, 7.
    std::sort(kept.begin(), kept.end());
    std::vector<int> found(unboxedOrders.size() + kept.size());
    std::merge(unboxedOrders.begin(), unboxedOrders.end(), kept.begin(), kept.end(), found.begin());
    // Results are appended; what the caller already had in the vector stays.
    out.reserve(out.size() + found.size());
    for (int order : found)
        out.push_back(byOrder[size_t(order)]);
}
