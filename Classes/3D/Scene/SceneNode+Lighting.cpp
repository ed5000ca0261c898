// Lighting control of the scene root: the lighting lock count, permissions, the update
// brackets, the lighting messages and their effects, the light list and the light-map run.

#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/LightingMessage.h"
#include "Classes/3D/Resources/RTTree.h"
#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

void SceneNode::LockLightingUpdates()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    ++lightingLockCount;
}

void SceneNode::UnlockLightingUpdates()
{
    bool prevented = false;
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        if (lightingLockCount > 0) {
            if (--lightingLockCount == 0) {
                CompactLightingMessages();
                lightingCondition.notify_all();
            }
        } else {
            prevented = true;
        }
    }
    if (prevented)
        fw::logf("%s - %@", "UnlockLightingUpdates",
                 QString("Prevented SceneNode::lightingLockCount to become < 0 ( SceneNode )"));
}

unsigned int SceneNode::GetLightingLockCount()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    return lightingLockCount;
}

void SceneNode::InvalidateAllLighting() { PostLightingMessage(new LightingMessage_InvalidateAll); }
void SceneNode::InvalidateLightingForAABB(const AABB& box, int room)
{
    PostLightingMessage(new LightingMessage_InvalidateAABB(box, room));
}
void SceneNode::InvalidateLightingForBox(const AABB& box) { PostLightingMessage(new LightingMessage_InvalidateAABB(box)); }
void SceneNode::InvalidateLightingForObject(ObjectNode* object)
{
    PostLightingMessage(new LightingMessage_InvalidateLighting(object));
}
void SceneNode::InvalidateLightingForNodeSubtree(ObjectNode* node) { InvalidateLightingForObject(node); }
void SceneNode::InvalidateLightingForNode(const AABB& box, ObjectNode* node)
{
    InvalidateLightingForAABB(box, node ? node->GetEffectiveRoom() : -1);
}
void SceneNode::OnRoomConnectionsInvalidated()
{
    rebuildRoomConnections();
    InvalidateAllLighting();
}
void SceneNode::InvalidateMeshOctrees()
{
    for (MeshOctreeContainer& octree : meshOctrees)
        octree.Invalidate();
}

void SceneNode::UpdateLighting() { RunLightMapComputation(this, WorkManager::Shared()); }

// Each message posted since the last compaction against the few just before and after it: a
// burst posts a box with the boxes inside it close together, and a box left unmerged only adds a
// volume to the next batch, whereas every pair of a long queue would cost its length squared.
void SceneNode::CompactLightingMessages()
{
    constexpr int kWindow = 32;
    const int fresh = std::min(lightingUncompacted, lightingMessages.GetCount());
    lightingUncompacted = 0;
    if (fresh == 0)
        return;
    std::vector<SceneMessage*> span;
    SceneMessage* m = lightingMessages.GetLast();
    for (int i = 0; m && i < fresh + kWindow; ++i, m = m->GetPrevious())
        span.push_back(m);
    std::reverse(span.begin(), span.end());
    const size_t firstFresh = span.size() - size_t(fresh);
    std::vector<LightingMessage*> lighting(span.size());
    for (size_t i = 0; i < span.size(); ++i)
        lighting[i] = dynamic_cast<LightingMessage*>(span[i]);
    std::vector<char> gone(span.size(), 0);
    for (size_t a = 0; a < span.size(); ++a) {
        if (!lighting[a] || gone[a])
            continue;
        for (size_t b = std::max(a + 1, firstFresh); b < span.size() && b <= a + kWindow; ++b) {
            if (gone[b])
                continue;
            const int merged = lighting[a]->Merge(lighting[b]);
            if (merged < 0) {
                gone[a] = 1;
                break;
            }
            if (merged > 0)
                gone[b] = 1;
        }
    }
    for (size_t i = 0; i < span.size(); ++i)
        if (gone[i]) {
            if (span[i] == queuedInvalidateAll)
                queuedInvalidateAll = nullptr;
            lightingMessages.Remove(span[i]);
            delete span[i];
        }
}

void SceneNode::PostLightingMessage(SceneMessage* message)
{
    if (!message)
        return;
    bool wake;
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        // Each one bumps every node of the scene under the write lock, and a plan with a light per
        // room posts one per room: one waiting is replaced by the newest rather than walked again.
        if (dynamic_cast<LightingMessage_InvalidateAll*>(message)) {
            if (queuedInvalidateAll) {
                lightingMessages.Remove(queuedInvalidateAll);
                delete queuedInvalidateAll;
            }
            queuedInvalidateAll = message;
        }
        lightingMessages.Append(message);
        ++lightingUncompacted;
        wake = lightingLockCount == 0;
        if (wake)
            CompactLightingMessages();
        ++invalidationCount;
    }
    if (wake)
        lightingCondition.notify_all();
}

int SceneNode::GetLightingMessageCount()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    int n = 0;
    for (SceneMessage* m = lightingMessages.GetFirst(); m; m = m->GetNext())
        ++n;
    return n + int(pendingFrustums.size()) + lightingInFlight;
}

void SceneNode::InvalidateLighting()
{
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        int one = 1;
        lightingState.compare_exchange_strong(one, 2);
        ++invalidationCount;
    }
    lightingCondition.notify_all();
}

namespace {
bool lightingPlaneOutside(const AABB& b, const OcclusionPlane& p)
{
    for (int i = 0; i < 8; ++i) {
        const float x = i & 1 ? b.maxX : b.minX, y = i & 2 ? b.maxY : b.minY, z = i & 4 ? b.maxZ : b.minZ;
        if (p.nx * x + p.ny * y + p.nz * z + p.d >= 0)
            return false;
    }
    return true;
}

// Each node's box in world space with its subtree's, and where its subtree ends, in walk order:
// computed once bottom-up, so that the walk costs the scene's size rather than size times depth.
// A leaf answers its own subtree box (a handle's box is that of what it stands for).
using LightingWalkBox = SceneNode::LightingWalkBox;

AABB lightingCollectBoxes(ObjectNode* node, const pilTransform3D<float>& parentWorld, std::vector<LightingWalkBox>& out)
{
    const size_t at = out.size();
    out.emplace_back();
    AABB box;
    ObjectNode* first = node->GetSubNodes().GetFirst();
    ObjectNode* firstStencil = node->GetStencilSubNodes().GetFirst();
    if (!first && !firstStencil) {
        node->AddToAABB_Recursive(box, parentWorld);
    } else {
        node->AddToAABB(box, parentWorld);
        const pilTransform3D<float> world = parentWorld * node->GetTransform();
        for (ObjectNode* n = first; n; n = n->GetNext())
            box.Merge(lightingCollectBoxes(n, world, out));
        for (ObjectNode* n = firstStencil; n; n = n->GetNext())
            box.Merge(lightingCollectBoxes(n, world, out));
    }
    out[at].node = node;
    out[at].box = box;
    out[at].end = out.size();
    return box;
}

// One volume over the boxes in walk order, skipping the subtrees of a box outside a plane.
void lightingFrustumVisit(const std::vector<LightingWalkBox>& boxes, const std::vector<OcclusionPlane>& planes,
                          std::vector<char>& marked)
{
    size_t i = 0;
    while (i < boxes.size()) {
        const AABB& box = boxes[i].box;
        bool outside = false;
        for (const OcclusionPlane& p : planes)
            if (!box.IsEmpty() && lightingPlaneOutside(box, p)) {
                outside = true;
                break;
            }
        if (outside) {
            i = boxes[i].end;  // nothing below it is seen either
            continue;
        }
        if (!box.IsEmpty())
            marked[i] = 1;
        ++i;
    }
}

// The boxes that can be marked, in a bounding-volume tree over the batch: a volume visits only
// the branches it meets that still hold unmarked boxes, so a batch of many volumes costs about
// the scene's size rather than the scene's size per volume. A branch is parted only when a volume
// first reaches into it: the batch's few volumes part the branches along their way, not the
// whole scene down to its leaves. What is marked does not depend on the tree's shape.
class LightingVolumeIndex {
public:
    using LightingWalkBox = SceneNode::LightingWalkBox;
    explicit LightingVolumeIndex(const std::vector<LightingWalkBox>& walk) : boxes(walk)
    {
        for (uint32_t i = 0; i < boxes.size(); ++i)
            if (!boxes[i].box.IsEmpty())
                items.push_back(i);
        marked.assign(boxes.size(), 0);
        if (!items.empty())
            makeBranch(0, uint32_t(items.size()));
    }

    void mark(const std::vector<OcclusionPlane>& planes)
    {
        if (!nodes.empty())
            visit(0, planes);
    }

    // Walk order, so that the counts rise as a walk of the tree would raise them.
    void bumpMarked() const
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (marked[i])
                boxes[i].node->IncrementModificationCount(false);
    }
    const std::vector<char>& Marked() const { return marked; }

private:
    struct Branch {
        AABB bounds;
        uint32_t begin = 0, end = 0;
        int32_t left = -1, right = -1;
        uint32_t unmarked = 0;
        bool finite = true;
    };
    static constexpr uint32_t kLeafSize = 8;

    static bool outside(const AABB& b, const std::vector<OcclusionPlane>& planes)
    {
        for (const OcclusionPlane& p : planes)
            if (lightingPlaneOutside(b, p))
                return true;
        return false;
    }

    int32_t makeBranch(uint32_t begin, uint32_t end)
    {
        const int32_t at = int32_t(nodes.size());
        nodes.emplace_back();
        AABB bounds;
        for (uint32_t i = begin; i < end; ++i)
            bounds.Merge(boxes[items[i]].box);
        Branch& n = nodes[at];
        n.bounds = bounds;
        n.begin = begin, n.end = end, n.unmarked = end - begin;
        n.finite = std::isfinite(bounds.minX) && std::isfinite(bounds.minY) && std::isfinite(bounds.minZ) &&
                   std::isfinite(bounds.maxX) && std::isfinite(bounds.maxY) && std::isfinite(bounds.maxZ);
        return at;
    }

    // Into halves along the widest spread of the boxes' centres (every box unmarked still: no
    // volume reached below the branch before).
    void part(int32_t at)
    {
        const uint32_t begin = nodes[at].begin, end = nodes[at].end;
        AABB centres;
        for (uint32_t i = begin; i < end; ++i) {
            const AABB& b = boxes[items[i]].box;
            centres.Extend({0.5f * (b.minX + b.maxX), 0.5f * (b.minY + b.maxY), 0.5f * (b.minZ + b.maxZ)});
        }
        const float ex = centres.maxX - centres.minX, ey = centres.maxY - centres.minY, ez = centres.maxZ - centres.minZ;
        const int axis = ex >= ey && ex >= ez ? 0 : ey >= ez ? 1 : 2;
        auto centre = [&](uint32_t item) {
            const AABB& b = boxes[item].box;
            const float c = axis == 0 ? b.minX + b.maxX : axis == 1 ? b.minY + b.maxY : b.minZ + b.maxZ;
            return std::isnan(c) ? 0.0f : c;  // an unbounded box: the order must stay strict
        };
        const uint32_t mid = begin + (end - begin) / 2;
        std::nth_element(items.begin() + begin, items.begin() + mid, items.begin() + end,
                         [&](uint32_t a, uint32_t b) { return centre(a) < centre(b); });
        const int32_t left = makeBranch(begin, mid);
        const int32_t right = makeBranch(mid, end);
        nodes[at].left = left, nodes[at].right = right;
    }

    void visit(int32_t at, const std::vector<OcclusionPlane>& planes)
    {
        {
            const Branch& n = nodes[at];
            // A box inside finite bounds that lie outside a plane lies outside it too.
            if (n.unmarked == 0 || (n.finite && outside(n.bounds, planes)))
                return;
            if (n.left < 0 && n.end - n.begin > kLeafSize)
                part(at);
        }
        Branch& n = nodes[at];
        if (n.left < 0) {
            for (uint32_t i = n.begin; i < n.end; ++i) {
                const uint32_t item = items[i];
                if (!marked[item] && !outside(boxes[item].box, planes)) {
                    marked[item] = 1;
                    --n.unmarked;
                }
            }
            return;
        }
        const int32_t left = n.left, right = n.right;  // the visits below may move the branches
        visit(left, planes);
        visit(right, planes);
        nodes[at].unmarked = nodes[left].unmarked + nodes[right].unmarked;
    }

    const std::vector<LightingWalkBox>& boxes;
    std::vector<uint32_t> items;
    std::vector<char> marked;
    std::vector<Branch> nodes;
};

// Many volumes shared out in parts: each part marks every k-th volume with an index of its own
// over the same boxes (read only meanwhile). The union of their marks is the batch's, so the nodes
// marked and the order of their bumps are those of one index. The parts are claimed from a counter
// by the pool's workers and by the caller alike; the caller then takes back the items still queued
// rather than wait for them to start: the pool is shared with other scenes' bakes, and this runs
// under the scene's write lock, which the frames wait for.
struct LightingMarkParts {
    const std::vector<SceneNode::LightingWalkBox>& boxes;
    const std::vector<std::vector<OcclusionPlane>>& volumes;
    std::vector<std::vector<char>> marks;
    std::atomic<size_t> next{0};

    void runClaimed()
    {
        for (size_t k; (k = next.fetch_add(1)) < marks.size();) {
            LightingVolumeIndex index(boxes);
            for (size_t i = k; i < volumes.size(); i += marks.size())
                index.mark(volumes[i]);
            marks[k] = index.Marked();
        }
    }
};

class LightingMarkWork : public Work {
public:
    explicit LightingMarkWork(LightingMarkParts& p) : parts(p) {}
    void Run() override { parts.runClaimed(); }

private:
    LightingMarkParts& parts;
};

void lightingMarkShared(const std::vector<SceneNode::LightingWalkBox>& boxes,
                        const std::vector<std::vector<OcclusionPlane>>& volumes, size_t parts)
{
    WorkManager& pool = WorkManager::Shared();
    LightingMarkParts shared{boxes, volumes, std::vector<std::vector<char>>(parts)};
    const char group = 0;
    for (size_t k = 1; k < parts; ++k) {
        auto* item = new LightingMarkWork(shared);
        item->SetGroup(&group);
        pool.AddWork(item);
    }
    shared.runClaimed();
    pool.CancelGroup(&group);  // what is still queued would find no part left
    while (!pool.WaitForGroup(&group, std::chrono::milliseconds(50))) {
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        bool any = false;
        for (size_t k = 0; k < parts && !any; ++k)
            any = shared.marks[k][i] != 0;
        if (any)
            boxes[i].node->IncrementModificationCount(false);
    }
}

// The room a node stands in comes down the walk (its own or its nearest ancestor's), rather than
// being looked up the parents again at every node.
void lightingRoomVisit(ObjectNode* node, const std::set<int>& rooms, int parentRoom)
{
    const int room = node->GetRoomId() != -1 ? node->GetRoomId() : parentRoom;
    bool inRooms = false;
    if (node->ConnectsRooms()) {
        RoomIdSet ids = node->GetRoomIds();
        for (int i = 0; i < ids.GetCount() && !inRooms; ++i)
            inRooms = rooms.count(ids.GetAt(i)) != 0;
    } else {
        inRooms = rooms.count(room) != 0;
    }
    if (inRooms)
        node->IncrementModificationCount(false);
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        lightingRoomVisit(n, rooms, room);
    for (ObjectNode* n = node->GetStencilSubNodes().GetFirst(); n; n = n->GetNext())
        lightingRoomVisit(n, rooms, room);
}
}  // namespace

void SceneNode::OnSubtreeBoxChanged(const ObjectNode* subNode)
{
    std::lock_guard<std::mutex> g(lightingBoxMutex);
    if (subNode)
        lightingBoxesChanged.insert(subNode);
    else
        lightingBoxListChanged = true;
}

// The root's entry, then each sub-node's stretch in list order (the stencil sub-nodes after the
// others), as one walk from the root gives it: a stretch whose sub-node is still in the list and
// whose boxes did not change is copied, every other one walked again. A sub-node that joined is
// among the changed ones, so a new node at a gone one's address is walked too.
const std::vector<SceneNode::LightingWalkBox>& SceneNode::lightingWalkBoxes()
{
    std::unordered_set<const ObjectNode*> changed;
    bool listChanged;
    {
        std::lock_guard<std::mutex> g(lightingBoxMutex);
        changed.swap(lightingBoxesChanged);
        listChanged = lightingBoxListChanged;
        lightingBoxListChanged = false;
    }
    const pilTransform3D<float> rootWorld = pilTransform3D<float>::Identity() * GetTransform();
    ObjectNode* first = GetSubNodes().GetFirst();
    ObjectNode* firstStencil = GetStencilSubNodes().GetFirst();
    if (!first && !firstStencil) {
        lightingWalk.clear();
        lightingWalkStretches.clear();
        lightingCollectBoxes(this, pilTransform3D<float>::Identity(), lightingWalk);
        lightingWalkKept = false;  // a leaf's box is its whole subtree's: nothing to keep
        return lightingWalk;
    }
    if (lightingWalkKept && !listChanged && changed.empty() && lightingWalkRootTransform == rootWorld)
        return lightingWalk;
    const bool keep = lightingWalkKept && lightingWalkRootTransform == rootWorld;
    std::unordered_map<const ObjectNode*, size_t> stretchOf;
    if (keep)
        for (size_t i = 0; i < lightingWalkStretches.size(); ++i)
            stretchOf.emplace(lightingWalkStretches[i].subNode, i);
    std::vector<LightingWalkBox> walk;
    walk.reserve(lightingWalk.size() + 1024);
    std::vector<LightingWalkStretch> stretches;
    walk.emplace_back();
    AABB box;
    AddToAABB(box, pilTransform3D<float>::Identity());
    for (ObjectNode* list : {first, firstStencil})
        for (ObjectNode* n = list; n; n = n->GetNext()) {
            const size_t begin = walk.size();
            auto kept = keep && !changed.count(n) ? stretchOf.find(n) : stretchOf.end();
            if (kept != stretchOf.end()) {
                const LightingWalkStretch& old = lightingWalkStretches[kept->second];
                for (size_t i = old.begin; i < old.end; ++i) {
                    walk.push_back(lightingWalk[i]);
                    walk.back().end = lightingWalk[i].end - old.begin + begin;
                }
                box.Merge(lightingWalk[old.begin].box);
            } else {
                box.Merge(lightingCollectBoxes(n, rootWorld, walk));
            }
            stretches.push_back({n, begin, walk.size()});
        }
    walk[0].node = this;
    walk[0].box = box;
    walk[0].end = walk.size();
    lightingWalk.swap(walk);
    lightingWalkStretches.swap(stretches);
    lightingWalkRootTransform = rootWorld;
    lightingWalkKept = true;
    return lightingWalk;
}

void SceneNode::InvalidateLightingByFrustum(const std::vector<OcclusionPlane>& planes)
{
    InvalidateLightingByFrustums({planes});
}

// A node below one found outside a plane is outside it too (its box is part of its parent's), so
// each node is tested on its own, against the volumes of the batch.
void SceneNode::InvalidateLightingByFrustums(const std::vector<std::vector<OcclusionPlane>>& volumes)
{
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        const std::vector<LightingWalkBox>& boxes = lightingWalkBoxes();
        // A few volumes walk the boxes in order; the tree pays for its building from a handful on.
        constexpr size_t kWalkedVolumes = 4;
        if (volumes.size() <= kWalkedVolumes) {
            std::vector<char> marked(boxes.size(), 0);
            for (const std::vector<OcclusionPlane>& planes : volumes)
                lightingFrustumVisit(boxes, planes, marked);
            for (size_t i = 0; i < boxes.size(); ++i)
                if (marked[i])
                    boxes[i].node->IncrementModificationCount(false);
        } else {
            // Shared out from some hundreds of volumes on (a batch of thousands held the write
            // lock for over half a second, the workers idle), at most eight parts: each part's
            // index holds some bytes per box.
            constexpr size_t kVolumesPerPart = 128, kMostParts = 8;
            const size_t parts = std::min({kMostParts, size_t(std::max(1, WorkManager::Shared().GetWorkerCount())),
                                           volumes.size() / kVolumesPerPart});
            if (parts > 1) {
                lightingMarkShared(boxes, volumes, parts);
            } else {
                LightingVolumeIndex index(boxes);
                for (const std::vector<OcclusionPlane>& planes : volumes)
                    index.mark(planes);
                index.bumpMarked();
            }
        }
        ++invalidationCount;
    }
    lightingCondition.notify_all();
}

void SceneNode::InvalidateLightingByRoomId(int room)
{
    const std::map<int, std::vector<int>> connections = GetRoomConnections();
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        std::set<int> rooms{room};
        auto it = connections.find(room);
        if (it != connections.end())
            rooms.insert(it->second.begin(), it->second.end());
        lightingRoomVisit(this, rooms, GetEffectiveRoom());
        ++invalidationCount;
    }
    lightingCondition.notify_all();
}

void SceneNode::OnLightingInvalidated(const AABB& box, int room)
{
    const std::map<int, std::vector<int>> connections = GetRoomConnections();
    auto joined = [&](int a, int b) {
        auto it = connections.find(a);
        return it != connections.end() && std::find(it->second.begin(), it->second.end(), b) != it->second.end();
    };
    const std::vector<const LightSourceNode*> lights = GetLightSources();
    bool lightInside = false;
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        for (const LightSourceNode* light : lights) {
            const int lightRoom = light->GetLightRoomId();
            if (room >= 0 && lightRoom >= 0 && room != lightRoom && !joined(room, lightRoom) && !joined(lightRoom, room))
                continue;
            std::vector<OcclusionPlane> planes;
            bool edges;
            if (auto* sun = dynamic_cast<const DirectionalLightSourceNode*>(light))
                edges = GetOcclusionPlanesFromDirection(box, sun->direction, planes);
            else
                edges = GetOcclusionPlanesFromPoint(box, light->GetLightPosition(), planes);
            if (!edges) {
                lightInside = true;
                break;
            }
            pendingFrustums.push_back(std::move(planes));
            lightingInvalidations.push_back({box, room, light});
        }
        ++invalidationCount;
    }
    if (lightInside)
        InvalidateLighting();
    lightingCondition.notify_all();
}

void SceneNode::OnLightMoved()
{
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        if (lightingModeValue != 2) {
            lightMovedUnbaked = true;
            return;
        }
    }
    // A baking scene bakes every light into every map, so a moved one invalidates them all.
    InvalidateAllLighting();
}

void SceneNode::AddLightSource(LightSourceNode* light)
{
    std::lock_guard<std::mutex> g(lightSourceMutex);
    if (std::find(lightSources.begin(), lightSources.end(), light) == lightSources.end()) {
        lightSources.push_back(light);
        flaredLightsStale = true;
    }
}

void SceneNode::RemoveLightSource(LightSourceNode* light)
{
    {
        std::lock_guard<std::mutex> g(lightSourceMutex);
        lightSources.erase(std::remove(lightSources.begin(), lightSources.end(), light), lightSources.end());
        flaredLightsStale = true;
    }
    // The record names lights only while they are in the scene.
    std::lock_guard<std::mutex> g(lightingMutex);
    lightingInvalidations.erase(std::remove_if(lightingInvalidations.begin(), lightingInvalidations.end(),
                                               [&](const LightingInvalidatingAABBEntry& e) { return e.light == light; }),
                                lightingInvalidations.end());
}

std::vector<SceneNode::LightingInvalidatingAABBEntry> SceneNode::GetLightingInvalidations()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    return lightingInvalidations;
}

std::vector<const LightSourceNode*> SceneNode::GetLightSources()
{
    std::lock_guard<std::mutex> g(lightSourceMutex);
    return {lightSources.begin(), lightSources.end()};
}

std::vector<const LightSourceNode*> SceneNode::GetFlaredLightSources()
{
    std::lock_guard<std::mutex> g(lightSourceMutex);
    if (flaredLightsStale) {
        flaredLights.clear();
        for (const LightSourceNode* light : lightSources)
            if (light->HasFlare())
                flaredLights.push_back(light);
        flaredLightsStale = false;
    }
    return flaredLights;
}

void SceneNode::OnLightFlareChanged()
{
    std::lock_guard<std::mutex> g(lightSourceMutex);
    flaredLightsStale = true;
}

Permission* SceneNode::RetainNewestPermission()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    if (permissions.empty() || !permissions.back())
        return nullptr;
    permissions.back()->Retain();
    return permissions.back();
}

unsigned int SceneNode::GetInvalidationCount()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    return invalidationCount;
}

unsigned int SceneNode::GetProcessedInvalidationCount()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    return processedInvalidationCount;
}

void SceneNode::SetProcessedInvalidationCount(unsigned int count)
{
    std::lock_guard<std::mutex> g(lightingMutex);
    processedInvalidationCount = count;
}

void SceneNode::SetLightingState(int state)
{
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        lightingState.store(state);
    }
    lightingCondition.notify_all();
}

void SceneNode::MakePermission()
{
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        if (!permissions.empty())
            fw::logf("%s - %@", "MakePermission", QString("old permissions still exist"));
        permissions.push_back(Permission::Make());
    }
    lightingCondition.notify_all();
}

void SceneNode::RevokePermissions()
{
    std::lock_guard<std::mutex> g(lightingMutex);
    for (Permission* p : permissions) {
        p->Revoke();
        p->Release();
    }
    permissions.clear();
}

bool SceneNode::IsInObjectUpdate(ObjectNode* node)
{
    std::lock_guard<std::mutex> g(objectUpdateMutex);
    return objectUpdateTable.count(node) != 0;
}

void SceneNode::BeginObjectUpdate_Internal(ObjectNode* node)
{
    if (!node)
        return;
    std::lock_guard<std::mutex> g(objectUpdateMutex);
    auto it = objectUpdateTable.find(node);
    if (it != objectUpdateTable.end()) {
        ++it->second.nestingCount;
        return;
    }
    node->BeginObjectUpdate();
    ObjectNodeUpdateInfo info;
    info.box = node->ComputeAABB_Recursive();
    info.worldTransform = node->GetParent() ? node->GetParent()->GetWorldTransform() * node->GetTransform()
                                            : node->GetTransform();
    info.roomId = node->GetEffectiveRoom();
    objectUpdateTable.emplace(node, info);
}

void SceneNode::EndObjectUpdate_Internal(ObjectNode* node)
{
    {
        std::lock_guard<std::mutex> g(objectUpdateMutex);
        auto it = objectUpdateTable.find(node);
        if (it != objectUpdateTable.end() && --it->second.nestingCount <= 0) {
            const AABB old = it->second.box;
            const AABB now = node->ComputeAABB_Recursive();
            auto forNew = [&] {
                if (!now.IsEmpty()) {
                    if (now.HasInfiniteExtent())
                        InvalidateAllLighting();
                    else
                        InvalidateLightingForNode(now, node);
                }
            };
            if (!old.IsEmpty() && old.HasInfiniteExtent()) {
                InvalidateAllLighting();
                forNew();
            } else if (!old.IsEmpty()) {
                InvalidateLightingForAABB(old, it->second.roomId);
                if (!now.IsEmpty()) {
                    if (now == old && node->GetEffectiveRoom() != it->second.roomId)
                        InvalidateLightingForAABB(old, node->GetEffectiveRoom());
                    else if (!(now == old))
                        forNew();
                }
            } else {
                forNew();
            }
            if (!(now == old)) {
                InvalidateLightingForNode(now, node);
                InvalidateMeshOctrees();
            }
            objectUpdateTable.erase(it);
            node->EndObjectUpdate();
        }
    }
    UnlockLightingUpdates();
}
