#include "Classes/3D/Scene/MeshBatches.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/ReadWriteLock.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <unordered_set>

namespace {
std::atomic<int> allowedState{-1};  // -1: as the program runs (on)
std::atomic<uint64_t> walkCount{0};
// The changes of the buffers the runs made for themselves: no change of what they were made from.
std::atomic<uint64_t> ownBufferChanges{0};

uint64_t bitsOf(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t word(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

// The node's instance data as its own accessor casts it, without the dynamic cast where the type
// is exactly the one asked for (the walk of every run at every frame asks for it at every node).
template <class Data>
Data* instanceDataAs(const ObjectNode* n)
{
    ObjectNodeResourceInstanceData* data = n->GetInstanceData();
    if (!data)
        return nullptr;
    if (typeid(*data) == typeid(Data))
        return static_cast<Data*>(data);
    return dynamic_cast<Data*>(data);
}

// Where one attribute of a mesh is read from.
struct Source {
    BufferObject* buffer = nullptr;
    int index = -1;
    explicit operator bool() const { return buffer && index >= 0; }
};


enum Block : uint32_t { Tex0 = 1, Tex1 = 2, LightCoords = 4, Normals = 8, Colours = 16 };

// Appends the elements of one attribute, all of them or those the indices name.
template <class T>
void append(std::vector<T>& to, const Source& from, int perVertex, uint32_t vertexCount, const std::vector<int>* indices)
{
    const T* data = static_cast<const T*>(from.buffer->GetArray(from.index));
    if (!data)
        return;
    if (!indices) {
        to.insert(to.end(), data, data + size_t(perVertex) * vertexCount);
        return;
    }
    for (int i : *indices)
        if (i >= 0 && uint32_t(i) < vertexCount)
            to.insert(to.end(), data + size_t(perVertex) * size_t(i), data + size_t(perVertex) * size_t(i + 1));
}
}  // namespace

// What a run was built from, folded word by word into one number: the frame compares it instead
// of keeping every word.
struct MeshBatches::Fold {
    uint64_t hash = 1469598103934665603ull;
    uint64_t count = 0;
    void push_back(uint64_t v)
    {
        hash = (hash ^ v) * 0x100000001b3ull;
        hash ^= hash >> 31;
        ++count;
    }
    bool operator==(const Fold&) const = default;
};

// Material, texture units 0 and 1 off, blocks, light-mapped, tile, forced opacity (bits, or ~0),
// the index of the path's transform (or -1), the mirror's overlay drawn over it.
using GroupKey = std::tuple<const Material*, bool, bool, uint32_t, bool, const LightMapContainer*, uint64_t, int, bool>;

struct MeshBatches::Group {
    SmartPointer<Material> material;
    bool unit0Off = false;
    bool unit1Off = false;
    uint32_t blocks = 0;
    bool lightMapped = false;  // units 2 and 3 on, with the tile's maps
    LightMapContainer* tile = nullptr;
    GroupKey key;
    std::optional<float> opacity;  // a forced opacity, pushed with the material
    bool transformed = false;      // drawn under the one local transform of its path
    pilTransform3D<float> transform;
    bool overlay = false;  // the mirror's capture blended over it, as over a reflecting mesh
    std::vector<float> positions, normals, tex0, tex1, light;
    std::vector<uint8_t> colours;
    BufferObject* buffer = nullptr;
    RenderBufferDescriptor layout;
    // Where its vertices lie in the buffer; a buffer shared by the run's see-through groups is the run's.
    uint32_t first = 0;
    uint32_t count = 0;
    bool sharedBuffer = false;
    // Its vertices' box in the owner's frame (see-through groups: one the frustum culls draws nothing).
    AABB box;
    ~Group()
    {
        if (!sharedBuffer)
            delete buffer;
    }
};

struct MeshBatches::Run {
    std::vector<ObjectNode*> members;  // in list order
    // Per member, what walkNode answered.
    std::vector<char> merged;
    std::unordered_set<const ObjectNode*> mergedRoots;
    // The merged roots and the see-through sub-trees: what the opaque pass leaves out.
    std::unordered_set<const ObjectNode*> opaqueSkipped;
    bool anyMerged = false;
    Fold signature;
    std::vector<int> rooms;
    std::vector<const ObjectNode*> mergedNodes;
    // Per member, where its merged nodes begin in mergedNodes (one more entry: the end).
    std::vector<size_t> mergedNodesFrom;
    std::vector<std::unique_ptr<Group>> groups;
    // The see-through pass in the node-by-node order: merged groups of what shares a state one
    // after another, and the members drawn node by node.
    struct Step {
        Group* group = nullptr;
        ObjectNode* node = nullptr;
    };
    std::vector<Step> seeThroughSteps;
    std::vector<std::unique_ptr<Group>> seeThroughGroups;
    bool built = false;
    bool membersChanged = true;
    uint64_t checkedFrame = 0;
    bool usable = false;
    // MeshBatches::changeStamp() and the frame's drawing state at the last walk.
    uint64_t stamp = 0;
    uint64_t contextKey = 0;
    // The materials met, with what the walk reads of them: a material's values change in place
    // (a material edited in the palette) without a write lock.
    struct Watched {
        SmartPointer<Material> material;  // held: compared at frames without a walk
        float opacity;
        float reflectiveness;
    };
    std::vector<Watched> materials;
    // The opaque and the see-through groups' vertices, one after another, each where they share one
    // layout: drawn from one set of arrays with a draw call per group.
    std::unique_ptr<BufferObject> opaqueBuffer;
    std::unique_ptr<BufferObject> seeThroughBuffer;
    // The members' world boxes, merged, and whether one has none, as of boxStamp.
    std::vector<AABB> memberBoxes;
    AABB box;
    bool unboxed = false;
    uint64_t boxStamp = ~uint64_t(0);
};


struct MeshBatches::Walk {
    const RenderContext& context;
    Fold& words;
    std::vector<int>* rooms = nullptr;
    std::vector<const ObjectNode*>* nodes = nullptr;
    // Set while building: the groups the meshes go into.
    Run* run = nullptr;
    std::map<GroupKey, Group*>* groupAt = nullptr;
    bool failed = false;
    // The drawing state the node-by-node drawing would be in.
    SmartPointer<Material> material;
    bool unit0Off = false;
    bool unit1Off = false;
    std::optional<float> opacity;
    // The one node of the path with a transform of its own, or null.
    ObjectNode* transformed = nullptr;
    // The distinct transforms of the run's groups.
    std::vector<pilTransform3D<float>>* transforms = nullptr;
    // The roots of the merged sub-trees: filled by the first walk of a build, read by the second.
    std::unordered_set<const ObjectNode*>* mergedRoots = nullptr;
    // Filled alike: sub-trees with nothing to draw in the opaque pass, besides the merged roots.
    std::unordered_set<const ObjectNode*>* opaqueSkipped = nullptr;
    bool collectingRoots = false;
    // Below a see-through material: drawn in the other pass only.
    bool seeThrough = false;
    // No mirror overlay below: none is being captured, or an object root left it behind.
    bool noOverlay = false;
    // Below a reflecting material that draws the mirror's overlay.
    bool overlay = false;
    // In the second walk, inside a merged root.
    bool inMerged = false;
    // In the second walk, a member whose see-through meshes join the see-through steps.
    bool collectSeeThrough = false;
    // Texture units 0 and 1 as the see-through pass leaves them (its opaque meshes touch nothing).
    bool seeUnit0Off = false;
    bool seeUnit1Off = false;
    // Set while building: the materials met.
    std::vector<Run::Watched>* materials = nullptr;

    // Each member starts from the state its owner leaves (its object root gives it back after).
    void startMember()
    {
        material = SmartPointer<Material>();
        unit0Off = unit1Off = false;
        seeUnit0Off = seeUnit1Off = false;
        opacity.reset();
        transformed = nullptr;
        seeThrough = false;
        overlay = false;
        noOverlay = !context.reflectionPlaneNode;
    }
};

MeshBatches::MeshBatches() = default;
MeshBatches::~MeshBatches() = default;

void MeshBatches::SetAllowed(bool allowed) { allowedState = allowed ? 1 : 0; }
void MeshBatches::ResetAllowed() { allowedState = -1; }
bool MeshBatches::Allowed() { return allowedState.load() != 0; }

bool MeshBatches::AppliesTo(const RenderContext& context)
{
    // The two pass functions differ only in the reflection overlay, which no merged material has.
    const bool plainPass = context.renderPassFunction == RenderContext::PassFunction::Default ||
                           context.renderPassFunction == RenderContext::PassFunction::NoHighlight;
    return Allowed() && plainPass && (context.renderPass & ~uint32_t(RenderContext::TransparentPass)) == 0 &&
           !context.highlightInfos && !context.highlightColor && !context.skipMaterialNodes &&
           !context.visibleRegionValid;
}

int MeshBatches::MergedRunCount() const
{
    std::lock_guard<std::mutex> g(mutex);
    return int(std::count_if(runs.begin(), runs.end(), [](const auto& r) { return r->built && r->anyMerged; }));
}

uint64_t MeshBatches::WalkCount() { return walkCount.load(std::memory_order_relaxed); }

int MeshBatches::GroupCount() const
{
    std::lock_guard<std::mutex> g(mutex);
    size_t n = 0;
    for (const auto& r : runs)
        n += r->built ? r->groups.size() : 0;
    return int(n);
}

// --- runs ------------------------------------------------------------------------------------------

void MeshBatches::refreshRuns(ObjectNode& owner)
{
    size_t i = 0;
    bool same = true;
    for (ObjectNode* n = owner.GetSubNodes().GetFirst(); n && same; n = n->GetNext(), ++i)
        same = i < listAsSeen.size() && listAsSeen[i] == n;
    if (same && i == listAsSeen.size())
        return;
    // A sub-node stays in its run while it stays in the list: one that comes or goes changes
    // only its own run.
    listAsSeen.clear();
    for (ObjectNode* n = owner.GetSubNodes().GetFirst(); n; n = n->GetNext())
        listAsSeen.push_back(n);
    std::vector<std::vector<ObjectNode*>> kept(runs.size());
    std::vector<ObjectNode*> fresh;
    for (ObjectNode* n : listAsSeen) {
        const auto found = runOf.find(n);
        if (found != runOf.end() && size_t(found->second) < runs.size())
            kept[size_t(found->second)].push_back(n);
        else
            fresh.push_back(n);
    }
    for (size_t r = 0; r < runs.size(); ++r)
        if (kept[r] != runs[r]->members) {
            runs[r]->members = std::move(kept[r]);
            runs[r]->membersChanged = true;
        }
    for (ObjectNode* n : fresh) {
        if (runs.empty() || int(runs.back()->members.size()) >= kRunLength)
            runs.push_back(std::make_unique<Run>());
        runs.back()->members.push_back(n);
        runs.back()->membersChanged = true;
    }
    runOf.clear();
    for (size_t r = 0; r < runs.size(); ++r)
        for (ObjectNode* m : runs[r]->members)
            runOf[m] = int(r);
}

// Folds the words a node's drawing depends on and answers how its sub-tree can be drawn: kMerged
// by the groups alone, kNothingOpaque when the groups draw its opaque part and the rest is
// see-through (nothing to draw in the opaque pass), kNodeByNode otherwise.
int MeshBatches::walkNode(ObjectNode* n, Walk& w)
{
    const uint32_t flags = n->GetFlags();
    const int stencils = n->GetStencilSubNodes().GetCount();
    const int room = n->GetRoomIdForRendering1();
    const bool plain = n->MayDrawMerged();
    w.words.push_back(word(n));
    w.words.push_back(uint64_t(flags & ObjectNode::IdentityTransform) | uint64_t(plain) << 1 |
                      uint64_t(uint32_t(n->GetSubNodes().GetCount())) << 8 | uint64_t(uint32_t(stencils)) << 40);
    w.words.push_back(uint64_t(uint32_t(room)));
    const bool identity = (flags & ObjectNode::IdentityTransform) != 0;
    if (!identity)
        for (int i = 0; i < 16; i += 2)
            w.words.push_back(bitsOf(n->GetTransform().Data()[i]) | bitsOf(n->GetTransform().Data()[i + 1]) << 32);
    // One transform on the way down is drawn as the node would draw it; two would be multiplied
    // in another order than GL multiplies them.
    if (!plain || stencils != 0 || (!identity && w.transformed))
        return kNodeByNode;
    ObjectNode* const outerTransformed = w.transformed;
    if (!identity)
        w.transformed = n;
    struct Back {
        Walk& w;
        ObjectNode* was;
        ~Back() { w.transformed = was; }
    } back{w, outerTransformed};
    if (room != -2 && w.rooms)
        w.rooms->push_back(room);
    const bool entering = w.run && !w.inMerged && w.mergedRoots->count(n) != 0;
    if (entering)
        w.inMerged = true;
    struct Leave {
        Walk& w;
        bool entering;
        ~Leave()
        {
            if (entering)
                w.inMerged = false;
        }
    } leave{w, entering};
    if (w.nodes && w.inMerged)
        w.nodes->push_back(n);
    const int type = n->GetType();
    // ObjectRootNode::Render takes the mirror away from what lies below a root.
    const bool outerNoOverlay = w.noOverlay;
    struct Overlay {
        Walk& w;
        bool was;
        ~Overlay() { w.noOverlay = was; }
    } overlay{w, outerNoOverlay};
    if (typeid(*n) == typeid(ObjectRootNode) && static_cast<ObjectRootNode*>(n)->IsObjectRoot()) {
        w.noOverlay = true;
        w.words.push_back(1);
    }
    if (type == MaterialNode::kType) {
        auto* node = static_cast<MaterialNode*>(n);
        MaterialNodeResourceInstanceData* materialData = instanceDataAs<MaterialNodeResourceInstanceData>(node);
        SmartPointer<Material> m = materialData ? materialData->GetMaterial() : SmartPointer<Material>();
        // The opacity MaterialNode::Render pushes the material with, and the one its pass goes by.
        std::optional<float> forced = node->GetForcedOpacity();
        if (forced)
            forced = w.context.isSceneNodeOwner && !w.context.RenderStateHasCameraCeilingGroup() ? *forced : 1.0f;
        const float opacity = forced ? *forced : m ? m->opacity : 0;
        if (w.materials && m &&
            std::none_of(w.materials->begin(), w.materials->end(), [&](const Run::Watched& seen) {
                return seen.material.Get() == m.Get() && seen.opacity == m->opacity &&
                       seen.reflectiveness == m->reflectiveness;
            }))
            w.materials->push_back({m, m->opacity, m->reflectiveness});
        w.words.push_back(word(m.Get()));
        w.words.push_back(m ? bitsOf(m->opacity) | bitsOf(m->reflectiveness) << 32 : 0);
        w.words.push_back(forced ? bitsOf(*forced) : ~uint64_t(0));
        // What reflects is drawn with the mirror's overlay after it, merged where it is opaque
        // (the overlay lands where the group is nearest, as it would after each mesh); what is
        // see-through only in the other pass.
        const bool overlay = m && m->reflectiveness > 0 && !w.noOverlay &&
                             w.context.renderPassFunction == RenderContext::PassFunction::Default;
        w.words.push_back(uint64_t(overlay));
        if (!m || (overlay && opacity < 1) || (w.context.substituteGlassTexture && m->GetConfigRef() == "-90"))
            return kNodeByNode;
        SmartPointer<Material> outer = w.material;
        const std::optional<float> outerOpacity = w.opacity;
        const bool outerSeeThrough = w.seeThrough;
        const bool outerOverlay = w.overlay;
        w.overlay = overlay;
        w.material = m;
        w.opacity = forced;
        w.seeThrough = opacity < 1;  // the nearest material decides the pass
        w.unit0Off = w.seeUnit0Off = false;  // each application sets texture unit 0 for its material
        const int all = walkSubNodes(n, w);
        const bool seeThrough = w.seeThrough;
        w.material = outer;
        w.opacity = outerOpacity;
        w.seeThrough = outerSeeThrough;
        w.overlay = outerOverlay;
        w.unit0Off = w.seeUnit0Off = false;
        if (overlay && w.seeThrough && all != kNodeByNode)
            return kNodeByNode;  // an opaque mirror below a see-through material: left as it draws
        return seeThrough && all != kNodeByNode ? int(kNothingOpaque) : all;
    }
    if (type == MeshNode::kType) {
        auto* mesh = static_cast<MeshNode*>(n);
        MeshNodeResourceInstanceData* data = instanceDataAs<MeshNodeResourceInstanceData>(mesh);
        MeshNodeResource* resource = data ? data->GetMeshResource() : nullptr;
        BufferObject* ib = data ? data->GetRenderBuffer() : nullptr;
        BufferObject* rb = resource ? resource->GetRenderBuffer() : nullptr;
        const uint32_t meshFlags = mesh->GetMeshFlags();
        const unsigned int modified = mesh->GetModificationCount(), lit = mesh->GetLitModificationCount();
        const bool lightingValid = mesh->IsLightingValid();
        w.words.push_back(ib ? ib->GetSerial() : 0);
        w.words.push_back(ib ? ib->GetVersion() : 0);
        w.words.push_back(rb ? rb->GetSerial() : 0);
        w.words.push_back(rb ? rb->GetVersion() : 0);
        w.words.push_back(uint64_t(meshFlags) | uint64_t(lightingValid) << 32);
        w.words.push_back(uint64_t(modified) | uint64_t(lit) << 32);
        w.words.push_back(data ? data->DrawGroups().size() : 0);
        if (!n->GetSubNodes().IsEmpty() || !w.material)
            return kNodeByNode;
        // A see-through one is left out by its material in the opaque pass.
        const int drawn = w.seeThrough ? kNothingOpaque : kMerged;
        if (!(meshFlags & MeshNode::Visible) || !data || !resource)
            return drawn;  // draws nothing
        const RenderBufferDescriptor& id = data->GetDescriptor();
        const RenderBufferDescriptor& rd = resource->GetDescriptor();
        // An instance without attributes of its own has no buffer: it draws the resource's alone.
        if ((!ib && id.ByteSize() != 0) || !rb || rd.vertexCount == 0 || id.vertexCount != rd.vertexCount)
            return kNodeByNode;
        // The arrays and texture units MeshNodeResourceInstanceData::Render would hand GL.
        const uint32_t mode = lit == modified ? w.context.lightingMode : 0;
        const bool ownDiffuse = id.diffuseTexCoordsIndex >= 0, ownDetail = id.detailTexCoordsIndex >= 0;
        const Source tex0 = ownDiffuse                     ? Source{ib, id.diffuseTexCoordsIndex}
                            : rd.diffuseTexCoordsIndex >= 0 ? Source{rb, rd.diffuseTexCoordsIndex}
                                                            : Source{};
        bool& unit0Off = w.seeThrough ? w.seeUnit0Off : w.unit0Off;
        bool& unit1Off = w.seeThrough ? w.seeUnit1Off : w.unit1Off;
        if (!tex0)
            unit0Off = true;
        const Source tex1 = ownDetail                      ? Source{ib, id.detailTexCoordsIndex}
                            : rd.detailTexCoordsIndex >= 0  ? Source{rb, rd.detailTexCoordsIndex}
                            : rd.diffuseTexCoordsIndex >= 0 ? Source{rb, rd.diffuseTexCoordsIndex}
                                                            : Source{};
        if (!tex1)
            unit1Off = true;
        const Source colours = lightingValid && id.colorsIndex >= 0 && mode != 0 ? Source{ib, id.colorsIndex} : Source{};
        const Source normals = rd.normalsIndex >= 0 ? Source{rb, rd.normalsIndex} : Source{};
        const Source light = mode == 2 && id.lightMapTexCoordsIndex >= 0 ? Source{ib, id.lightMapTexCoordsIndex} : Source{};
        if (!w.run || !(w.seeThrough ? w.collectSeeThrough : w.inMerged))
            return drawn;
        if (!rb->Bind()) {
            w.failed = true;
            return drawn;
        }
        if (ib && !ib->Bind()) {
            rb->Unbind();
            w.failed = true;
            return drawn;
        }
        const auto add = [&](bool lightMapped, const LightMapContainer* tile, const std::vector<int>* indices) {
            const uint32_t blocks = (tex0 ? uint32_t(Tex0) : 0u) | (tex1 ? uint32_t(Tex1) : 0u) |
                                    (normals ? uint32_t(Normals) : 0u) | (colours ? uint32_t(Colours) : 0u) |
                                    (lightMapped && light ? uint32_t(LightCoords) : 0u);
            int transformIndex = -1;
            if (w.transformed) {
                const pilTransform3D<float>& t = w.transformed->GetTransform();
                auto& all = *w.transforms;
                transformIndex = int(std::find(all.begin(), all.end(), t) - all.begin());
                if (transformIndex == int(all.size()))
                    all.push_back(t);
            }
            const GroupKey key(w.material.Get(), unit0Off, unit1Off, blocks, lightMapped, tile,
                               w.opacity ? bitsOf(*w.opacity) : ~uint64_t(0), transformIndex, w.overlay);
            Group* made = nullptr;
            Group* g = nullptr;
            if (w.seeThrough) {
                // Blended in order: only what follows with the same state joins a group.
                auto& steps = w.run->seeThroughSteps;
                if (!steps.empty() && steps.back().group && steps.back().group->key == key) {
                    g = steps.back().group;
                } else {
                    w.run->seeThroughGroups.push_back(std::make_unique<Group>());
                    g = made = w.run->seeThroughGroups.back().get();
                    steps.push_back({g, nullptr});
                }
            } else {
                Group*& at = (*w.groupAt)[key];
                if (!at) {
                    w.run->groups.push_back(std::make_unique<Group>());
                    at = made = w.run->groups.back().get();
                }
                g = at;
            }
            if (made) {
                g->key = key;
                g->material = w.material;
                g->unit0Off = unit0Off;
                g->unit1Off = unit1Off;
                g->blocks = blocks;
                g->lightMapped = lightMapped;
                g->tile = const_cast<LightMapContainer*>(tile);
                g->opacity = w.opacity;
                g->transformed = w.transformed != nullptr;
                g->overlay = w.overlay;
                if (w.transformed)
                    g->transform = w.transformed->GetTransform();
            }
            const uint32_t count = rd.vertexCount;
            append(g->positions, Source{rb, rd.verticesIndex}, 3, count, indices);
            if (blocks & Tex0)
                append(g->tex0, tex0, 2, count, indices);
            if (blocks & Tex1)
                append(g->tex1, tex1, 2, count, indices);
            if (blocks & Normals)
                append(g->normals, normals, 3, count, indices);
            if (blocks & Colours)
                append(g->colours, colours, 3, count, indices);
            if (blocks & LightCoords)
                append(g->light, light, 2, count, indices);
        };
        if (mode == 2 && !data->DrawGroups().empty()) {
            for (const auto& [tile, indices] : data->DrawGroups())
                add(true, tile, &indices);
        } else {
            add(false, nullptr, nullptr);
        }
        if (ib)
            ib->Unbind();
        rb->Unbind();
        return drawn;
    }
    return walkSubNodes(n, w);
}

// Walks every sub-node; when not all merge, the ones that do are merged roots of their own, and
// those with nothing to draw in the opaque pass are left out of it.
int MeshBatches::walkSubNodes(ObjectNode* n, Walk& w)
{
    std::vector<ObjectNode*> merged, nothingOpaque;
    int least = kMerged;
    for (ObjectNode* c = n->GetSubNodes().GetFirst(); c; c = c->GetNext()) {
        const int how = walkNode(c, w);
        least = std::min(least, how);
        if (!w.collectingRoots)
            continue;  // the frame's check only folds
        if (how == kMerged)
            merged.push_back(c);
        else if (how == kNothingOpaque)
            nothingOpaque.push_back(c);
    }
    if (least != kMerged && w.collectingRoots) {
        w.mergedRoots->insert(merged.begin(), merged.end());
        if (least == kNodeByNode)
            w.opaqueSkipped->insert(nothingOpaque.begin(), nothingOpaque.end());
    }
    return least;
}

namespace {
// What the walk reads of the frame besides the nodes.
uint64_t contextKeyOf(const RenderContext& c)
{
    return uint64_t(c.lightingMode) | uint64_t(c.isSceneNodeOwner) << 32 |
           uint64_t(c.RenderStateHasCameraCeilingGroup()) << 33 | uint64_t(c.reflectionPlaneNode != nullptr) << 34 |
           uint64_t(c.renderPassFunction == RenderContext::PassFunction::Default) << 35 |
           uint64_t(c.substituteGlassTexture) << 36;
}

// Moves with every write session of any scene and every change of any buffer but the runs' own.
uint64_t changeStamp()
{
    const uint64_t own = ownBufferChanges.load(std::memory_order_acquire);
    return ReadWriteLock::WritesEnded() + BufferObject::ChangeCount() - own;
}

}  // namespace

bool MeshBatches::validate(Run& run, const RenderContext& context, uint64_t stamp, uint64_t contextKey, bool audited)
{
    if (run.checkedFrame == context.frameNumber)
        return run.usable;
    run.checkedFrame = context.frameNumber;
    const auto sameMaterials = [&] {
        for (const Run::Watched& m : run.materials)
            if (m.material->opacity != m.opacity || m.material->reflectiveness != m.reflectiveness)
                return false;
        return true;
    };
    if (run.built && !run.membersChanged && !audited && run.stamp == stamp && run.contextKey == contextKey &&
        sameMaterials()) {
        run.usable = true;
        return true;
    }
    walkCount.fetch_add(1, std::memory_order_relaxed);
    run.stamp = stamp;
    run.contextKey = contextKey;
    if (run.built && !run.membersChanged) {
        Fold words;
        Walk walk{context, words, nullptr, nullptr, nullptr, nullptr, false, {}, false, false, {}, nullptr, nullptr, nullptr, nullptr, false, false, false};
        for (ObjectNode* m : run.members) {
            walk.startMember();
            words.push_back(uint64_t(walkNode(m, walk)));
        }
        words.push_back(context.lightingMode);
        if (words == run.signature) {
            run.usable = true;
            return true;
        }
    }
    run.usable = build(run, context);
    return run.usable;
}

// The group's staged arrays into a render buffer of its own.
bool MeshBatches::upload(Group& g)
{
    const uint32_t count = uint32_t(g.positions.size() / 3);
    if (count == 0)
        return true;
    uint32_t flags = RenderBufferDescriptor::Vertices;
    const struct {
        uint32_t block, flag;
    } blockFlags[] = {{Tex0, RenderBufferDescriptor::DiffuseTexCoords},
                      {Tex1, RenderBufferDescriptor::DetailTexCoords},
                      {LightCoords, RenderBufferDescriptor::LightMapTexCoords},
                      {Normals, RenderBufferDescriptor::Normals},
                      {Colours, RenderBufferDescriptor::Colors}};
    for (const auto& b : blockFlags)
        if (g.blocks & b.block)
            flags |= b.flag;
    g.first = 0;
    g.count = count;
    g.buffer = LayoutRenderBuffer(RenderBufferDescriptor::With(count, flags), nullptr, g.layout, false);
    // A buffer counts one change when made and one each time its version moves.
    struct Counted {
        BufferObject* const& buffer;
        ~Counted()
        {
            if (buffer)
                ownBufferChanges.fetch_add(buffer->GetVersion(), std::memory_order_acq_rel);
        }
    } counted{g.buffer};
    void* data = g.buffer ? g.buffer->LockWrite() : nullptr;
    if (!data)
        return false;
    const auto put = [&](int index, const void* from, size_t bytes) {
        if (index >= 0 && bytes > 0)
            std::memcpy(g.buffer->GetArrayPointer(index, data), from, bytes);
    };
    put(g.layout.verticesIndex, g.positions.data(), g.positions.size() * sizeof(float));
    put(g.layout.diffuseTexCoordsIndex, g.tex0.data(), g.tex0.size() * sizeof(float));
    put(g.layout.detailTexCoordsIndex, g.tex1.data(), g.tex1.size() * sizeof(float));
    put(g.layout.lightMapTexCoordsIndex, g.light.data(), g.light.size() * sizeof(float));
    put(g.layout.normalsIndex, g.normals.data(), g.normals.size() * sizeof(float));
    put(g.layout.colorsIndex, g.colours.data(), g.colours.size());
    g.buffer->UnlockWrite(true);
    g.positions = {}, g.tex0 = {}, g.tex1 = {}, g.light = {}, g.normals = {}, g.colours = {};
    return true;
}

// Groups into one render buffer, one after another, where they share the arrays they hand GL;
// otherwise each into its own.
bool MeshBatches::uploadShared(std::vector<std::unique_ptr<Group>>& groups, std::unique_ptr<BufferObject>& shared)
{
    uint32_t total = 0;
    for (const auto& g : groups) {
        if (g->blocks != groups.front()->blocks) {
            for (const auto& each : groups)
                if (!upload(*each))
                    return false;
            return true;
        }
        total += uint32_t(g->positions.size() / 3);
    }
    if (total == 0)
        return true;
    Group all;
    all.blocks = groups.front()->blocks;
    for (const auto& g : groups) {
        g->box = AABB();
        for (size_t i = 0; i + 2 < g->positions.size(); i += 3)
            g->box.Extend({g->positions[i], g->positions[i + 1], g->positions[i + 2]});
        g->first = uint32_t(all.positions.size() / 3);
        g->count = uint32_t(g->positions.size() / 3);
        const auto take = [](auto& to, auto& from) {
            to.insert(to.end(), from.begin(), from.end());
            from = {};
        };
        take(all.positions, g->positions);
        take(all.normals, g->normals);
        take(all.tex0, g->tex0);
        take(all.tex1, g->tex1);
        take(all.light, g->light);
        take(all.colours, g->colours);
    }
    if (!upload(all))
        return false;
    shared.reset(all.buffer);
    all.sharedBuffer = true;
    for (const auto& g : groups) {
        g->buffer = all.buffer;
        g->layout = all.layout;
        g->sharedBuffer = true;
    }
    return true;
}

bool MeshBatches::build(Run& run, const RenderContext& context)
{
    run.groups.clear();
    run.seeThroughSteps.clear();
    run.seeThroughGroups.clear();
    run.signature = Fold();
    run.rooms.clear();
    run.mergedNodes.clear();
    run.mergedNodesFrom.clear();
    run.merged.assign(run.members.size(), 0);
    run.anyMerged = false;
    run.built = false;
    run.membersChanged = false;
    // First what each member is and which of its sub-trees merge, then the merging meshes.
    run.mergedRoots.clear();
    run.opaqueSkipped.clear();
    run.materials.clear();
    run.seeThroughBuffer.reset();
    run.opaqueBuffer.reset();
    Walk probe{context, run.signature, &run.rooms, nullptr, nullptr, nullptr, false, {}, false, false, {}, nullptr, nullptr, nullptr, nullptr, false, false, false};
    probe.materials = &run.materials;
    probe.mergedRoots = &run.mergedRoots;
    probe.opaqueSkipped = &run.opaqueSkipped;
    probe.collectingRoots = true;
    for (size_t i = 0; i < run.members.size(); ++i) {
        probe.startMember();
        const int how = walkNode(run.members[i], probe);
        run.signature.push_back(uint64_t(how));
        if (how == kMerged)
            run.mergedRoots.insert(run.members[i]);
        run.merged[i] = char(how);
    }
    run.anyMerged = !run.mergedRoots.empty();
    run.opaqueSkipped.insert(run.mergedRoots.begin(), run.mergedRoots.end());
    run.signature.push_back(context.lightingMode);
    std::map<GroupKey, Group*> groupAt;
    std::vector<pilTransform3D<float>> transforms;
    Fold scratch;
    Walk fill{context, scratch, nullptr, &run.mergedNodes, nullptr, nullptr, false, {}, false, false, {}, nullptr, nullptr, nullptr, nullptr, false, false, false};
    fill.run = &run;
    fill.groupAt = &groupAt;
    fill.transforms = &transforms;
    fill.mergedRoots = &run.mergedRoots;
    for (size_t i = 0; i < run.members.size(); ++i) {
        fill.startMember();
        run.mergedNodesFrom.push_back(run.mergedNodes.size());
        fill.collectSeeThrough = run.merged[i] == kNothingOpaque;
        if (run.merged[i] == kNodeByNode)
            run.seeThroughSteps.push_back({nullptr, run.members[i]});
        walkNode(run.members[i], fill);
        scratch = Fold();
    }
    run.mergedNodesFrom.push_back(run.mergedNodes.size());
    if (fill.failed) {
        run.groups.clear();
        run.seeThroughSteps.clear();
        run.seeThroughGroups.clear();
        return false;
    }
    std::sort(run.rooms.begin(), run.rooms.end());
    run.rooms.erase(std::unique(run.rooms.begin(), run.rooms.end()), run.rooms.end());
    // Groups that leave texture unit 1 as it was come first: a group that turns it off would
    // leave it off for them, as no object root in between gives it back.
    std::stable_sort(run.groups.begin(), run.groups.end(),
                     [](const auto& a, const auto& b) { return a->unit1Off < b->unit1Off; });
    if (!uploadShared(run.seeThroughGroups, run.seeThroughBuffer) || !uploadShared(run.groups, run.opaqueBuffer)) {
        run.groups.clear();
        run.seeThroughSteps.clear();
        run.seeThroughGroups.clear();
        run.seeThroughBuffer.reset();
        run.opaqueBuffer.reset();
        return false;
    }
    run.built = true;
    return true;
}

// --- drawing -------------------------------------------------------------------------------------

namespace {
bool roomsAccepted(const std::vector<int>& rooms, const RenderContext& context)
{
    for (int room : rooms)
        if (!context.acceptedRoomSet.IsAccepted(room))
            return false;
    return true;
}

// The state the node-by-node drawing leaves after a material node: the material below it applied
// again (or the default one).
void applyAsAfterMaterialNode(RenderContext& context)
{
    context.PushMaterial(Material::GetDefaultMaterial());
    context.PopMaterial();
}
}  // namespace

namespace {
// The buffer's arrays handed GL as a merged group draws them; light-mapped, texture units 2 and 3 on.
void bindArrays(BufferObject* buffer, const RenderBufferDescriptor& d, bool lightMapped, RenderContext& context)
{
    GLStateAccess& state = context.StateCache();
    context.BindVertexArray(buffer, d.verticesIndex);
    if (d.diffuseTexCoordsIndex >= 0)
        context.BindTexCoordArray(0, buffer, d.diffuseTexCoordsIndex);
    else
        context.DisableClientArray(RenderContextAccess::TexCoordArray, 0);
    if (d.detailTexCoordsIndex >= 0)
        context.BindTexCoordArray(1, buffer, d.detailTexCoordsIndex);
    else
        context.DisableClientArray(RenderContextAccess::TexCoordArray, 1);
    if (d.colorsIndex >= 0)
        context.BindColorArray(buffer, d.colorsIndex);
    else
        context.DisableClientArray(RenderContextAccess::ColorArray, 0);
    if (d.normalsIndex >= 0)
        context.BindNormalArray(buffer, d.normalsIndex);
    else
        context.DisableClientArray(RenderContextAccess::NormalArray, 0);
    if (lightMapped) {
        state.SetTexture2D(2, true);
        state.SetTexture2D(3, true);
        for (int unit = 2; unit < 4; ++unit)
            if (d.lightMapTexCoordsIndex >= 0)
                context.BindTexCoordArray(unit, buffer, d.lightMapTexCoordsIndex);
            else
                context.DisableClientArray(RenderContextAccess::TexCoordArray, unit);
    } else {
        state.SetTexture2D(3, false);
        state.SetTexture2D(2, false);
    }
}

// A box in the frame of the node being drawn (context.transform) that the frustum culls.
bool culled(const AABB& local, const RenderContext& context)
{
    if (!context.frustumValid || local.IsEmpty())
        return false;
    if (context.transform == pilTransform3D<float>())
        return context.IsCulled(local);
    AABB world;
    for (int corner = 0; corner < 8; ++corner)
        world.Extend(context.transform.TransformPoint({corner & 1 ? local.maxX : local.minX,
                                                       corner & 2 ? local.maxY : local.minY,
                                                       corner & 4 ? local.maxZ : local.minZ}));
    return context.IsCulled(world);
}

// Whether Material::Apply writes the same for both but texture unit 0's texture: colour, opacity
// and texture transform (both textured).
bool onlyTextureDiffers(const Material& a, const Material& b)
{
    const MaterialColor* ca = a.GetDiffuseColor();
    const MaterialColor* cb = b.GetDiffuseColor();
    const bool sameColour = ca && cb ? ca->r == cb->r && ca->g == cb->g && ca->b == cb->b : !ca && !cb;
    return sameColour && a.HasTexture() && b.HasTexture() && a.opacity == b.opacity &&
           a.textureScaleFactor == b.textureScaleFactor && a.translation[0] == b.translation[0] &&
           a.translation[1] == b.translation[1] && a.textureRotation == b.textureRotation;
}

void bindLightMaps(LightMapContainer* tile, RenderContext& context)
{
    GLStateAccess& state = context.StateCache();
    state.BindTexture2D(2, context.LightMapID(tile));
    state.BindTexture2D(3, context.SpecularMapID(tile));
}

void releaseArrays(RenderContext& context)
{
    context.DisableClientArray(RenderContextAccess::NormalArray, 0);
    context.DisableClientArray(RenderContextAccess::ColorArray, 0);
    for (int unit = 0; unit < 4; ++unit)
        context.DisableClientArray(RenderContextAccess::TexCoordArray, unit);
    context.DisableClientArray(RenderContextAccess::VertexArray, 0);
}
}  // namespace

void MeshBatches::drawGroup(Group& g, RenderContext& context)
{
    GLStateAccess& state = context.StateCache();
    if (!g.buffer)
        return;
    if (g.lightMapped && !context.IsValidLightMapContainer(g.tile))
        return;  // as the node-by-node drawing skips a tile not ready
    if (g.opacity)
        context.PushMaterial(g.material, *g.opacity);
    else
        context.PushMaterial(g.material);
    if (g.transformed) {
        glPushMatrix();
        glMultMatrixf(g.transform.Data());
    }
    if (g.unit0Off)
        state.SetTexture2D(0, false);
    if (g.unit1Off)
        state.SetTexture2D(1, false);
    if (context.PushBufferObject(g.buffer)) {
        bindArrays(g.buffer, g.layout, g.lightMapped, context);
        if (g.lightMapped)
            bindLightMaps(g.tile, context);
        context.BeginGLAccess(1, 1);
        context.DrawArrays(g.first, g.count);
        context.EndGLAccess();
        if (g.lightMapped) {
            state.SetTexture2D(3, false);
            state.SetTexture2D(2, false);
        }
        if (g.overlay && context.reflectionPlaneNode) {
            context.reflectionPlaneNode->IncrementUseCount();
            MeshNode::DrawReflectionOverlay(context, g.material->reflectiveness, [&] {
                for (int unit = 0; unit < 4; ++unit)
                    context.DisableClientArray(RenderContextAccess::TexCoordArray, unit);
                context.DisableClientArray(RenderContextAccess::NormalArray, 0);
                context.DisableClientArray(RenderContextAccess::ColorArray, 0);
                context.BeginGLAccess(1, 1);
                context.DrawArrays(g.first, g.count);
                context.EndGLAccess();
            });
        }
        releaseArrays(context);
        context.PopBufferObject();
    }
    if (g.transformed)
        glPopMatrix();
    context.PopMaterial();
}

// Groups of one buffer, in their order, as drawGroup draws each: the arrays are handed once, and a
// material is applied again only where it changes (between two groups drawGroup applies the one
// around them, which nothing draws with); a group the frustum culls is left out.
void MeshBatches::drawSequence(Group* const* groups, size_t count, RenderContext& context)
{
    Group& first = *groups[0];
    std::unique_ptr<GLStateCache> saved = OpenGL::CurrentStateCache() ? GLStateCache::Save() : nullptr;
    GLStateAccess& state = context.StateCache();
    static thread_local std::vector<GLint> firsts;
    static thread_local std::vector<GLsizei> counts;
    if (context.PushBufferObject(first.buffer)) {
        const Group* applied = nullptr;
        unsigned int appliedTexture = kNoTexture;
        bool bound = false;
        // Groups one after another in one state: one call for all, in their order.
        const auto flush = [&] {
            if (firsts.empty())
                return;
            context.BeginGLAccess(1, 1);
            context.MultiDrawArrays(firsts.data(), counts.data(), firsts.size());
            context.EndGLAccess();
            firsts.clear();
            counts.clear();
        };
        for (size_t i = 0; i < count; ++i) {
            Group& g = *groups[i];
            if (g.lightMapped && !context.IsValidLightMapContainer(g.tile))
                continue;  // as the node-by-node drawing skips a tile not ready
            if (culled(g.box, context))
                continue;  // no fragment of it would be in the picture
            if (applied && g.material == applied->material && g.opacity == applied->opacity && g.tile == applied->tile) {
                if (!firsts.empty() && GLuint(firsts.back() + counts.back()) == g.first)
                    counts.back() += GLsizei(g.count);  // the next range of the buffer: one range
                else
                    firsts.push_back(GLint(g.first)), counts.push_back(GLsizei(g.count));
                continue;
            }
            flush();
            // Where the material stays, so does the state it left (texture units 0 and 1 included).
            if (!applied || g.material != applied->material || g.opacity != applied->opacity) {
                const unsigned int texture = g.material->HasTexture() ? g.material->GetTextureID(context.Document()) : kNoTexture;
                if (!applied && g.opacity)
                    context.PushMaterial(g.material, *g.opacity);
                else if (!applied)
                    context.PushMaterial(g.material);
                else if (g.opacity == applied->opacity && appliedTexture != kNoTexture && texture != kNoTexture &&
                         onlyTextureDiffers(*applied->material, *g.material)) {
                    // What Material::Apply would write again but the texture is already there.
                    state.ActiveTexture(0);
                    state.BindTexture2D(0, texture);
                    state.SetTexture2D(0, true);
                } else {
                    context.ReplaceTopMaterial(g.material, g.opacity);
                }
                appliedTexture = texture;
                if (g.unit0Off)
                    state.SetTexture2D(0, false);
                if (g.unit1Off)
                    state.SetTexture2D(1, false);
            }
            applied = &g;
            if (!bound) {
                bindArrays(g.buffer, g.layout, g.lightMapped, context);
                bound = true;
            }
            if (g.lightMapped)
                bindLightMaps(g.tile, context);
            firsts.push_back(GLint(g.first));
            counts.push_back(GLsizei(g.count));
        }
        flush();
        if (bound && first.lightMapped) {
            state.SetTexture2D(3, false);
            state.SetTexture2D(2, false);
        }
        releaseArrays(context);
        context.PopBufferObject();
        if (applied)
            context.PopMaterial();
    }
    if (saved)
        GLStateCache::Restore(std::move(saved));
}

// A group drawn with others from its run's shared buffer: no transform of its own and no mirror
// overlay; those that follow it share its texture units and light-mapping.
bool MeshBatches::sequenceStarts(const Group& g) { return g.sharedBuffer && g.buffer && !g.transformed && !g.overlay; }

bool MeshBatches::continuesSequence(const Group& first, const Group& g)
{
    return sequenceStarts(g) && g.buffer == first.buffer && g.unit0Off == first.unit0Off &&
           g.unit1Off == first.unit1Off && g.lightMapped == first.lightMapped;
}

void MeshBatches::drawGroups(Run& run, RenderContext& context)
{
    if (run.groups.empty()) {
        applyAsAfterMaterialNode(context);
        return;
    }
    // As each object root gives the GL state back that its sub-tree changed.
    std::unique_ptr<GLStateCache> saved = OpenGL::CurrentStateCache() ? GLStateCache::Save() : nullptr;
    for (size_t i = 0; i < run.groups.size(); ++i) {
        Group* g = run.groups[i].get();
        if (!sequenceStarts(*g)) {
            drawGroup(*g, context);
            continue;
        }
        sequence.assign(1, g);
        while (i + 1 < run.groups.size() && continuesSequence(*g, *run.groups[i + 1]))
            sequence.push_back(run.groups[++i].get());
        drawSequence(sequence.data(), sequence.size(), context);
    }
    if (saved)
        GLStateCache::Restore(std::move(saved));
}

void MeshBatches::Render(ObjectNode& owner, RenderContext& context)
{
    std::lock_guard<std::mutex> g(mutex);
    // Read before any walk: a change made after it moves it for the next frame.
    const uint64_t stamp = changeStamp();
    if (stamp != listStamp || size_t(owner.GetSubNodes().GetCount()) != listAsSeen.size()) {
        // The list changes under the write lock.
        refreshRuns(owner);
        listStamp = stamp;
    }
    const bool seeThroughPass = (context.renderPass & RenderContext::TransparentPass) != 0;
    const uint64_t contextKey = contextKeyOf(context);
    if (auditFrame != context.frameNumber) {
        auditFrame = context.frameNumber;
        auditCursor = runs.empty() ? 0 : (auditCursor + kAuditedRunsPerFrame) % runs.size();
    }
    for (size_t index = 0; index < runs.size(); ++index) {
        Run& run = *runs[index];
        const bool audited = (index + runs.size() - auditCursor) % runs.size() < size_t(kAuditedRunsPerFrame);
        if (run.members.empty())
            continue;
        if (context.frustumValid) {
            // Every box of the run inside the run's: culled whole, as each of its nodes would be;
            // what has no box is never culled.
            if (run.boxStamp != stamp || run.membersChanged || audited) {
                // Boxes move only with a write or a buffer change.
                run.box = AABB();
                run.unboxed = false;
                run.memberBoxes.clear();
                for (ObjectNode* m : run.members) {
                    const AABB b = m->GetAABB_Recursive();
                    run.unboxed = run.unboxed || b.IsEmpty();
                    run.box.Merge(b);
                    run.memberBoxes.push_back(b);
                }
                run.boxStamp = stamp;
            }
            if (!run.box.IsEmpty() && context.IsCulled(run.box)) {
                if (run.unboxed)
                    for (ObjectNode* m : run.members)
                        m->Render(context);
                continue;
            }
        }
        if (!validate(run, context, stamp, contextKey, audited) || !roomsAccepted(run.rooms, context)) {
            for (ObjectNode* m : run.members)
                m->Render(context);
            continue;
        }
        if (seeThroughPass) {
            // Opaque meshes draw nothing in this pass; the see-through ones in their order.
            if (run.anyMerged)
                applyAsAfterMaterialNode(context);
            const std::vector<Run::Step>& steps = run.seeThroughSteps;
            for (size_t i = 0; i < steps.size(); ++i) {
                const Run::Step& step = steps[i];
                if (step.group && sequenceStarts(*step.group)) {
                    // What follows in the shared buffer with the same arrays and units, in one go.
                    sequence.assign(1, step.group);
                    while (i + 1 < steps.size() && steps[i + 1].group && continuesSequence(*step.group, *steps[i + 1].group))
                        sequence.push_back(steps[++i].group);
                    drawSequence(sequence.data(), sequence.size(), context);
                    continue;
                }
                if (step.group) {
                    std::unique_ptr<GLStateCache> saved = OpenGL::CurrentStateCache() ? GLStateCache::Save() : nullptr;
                    drawGroup(*step.group, context);
                    if (saved)
                        GLStateCache::Restore(std::move(saved));
                    continue;
                }
                const std::unordered_set<const ObjectNode*>* outer = context.mergedElsewhere;
                context.mergedElsewhere = &run.mergedRoots;
                step.node->Render(context);
                context.mergedElsewhere = outer;
            }
            continue;
        }
        if (run.anyMerged) {
            if (!seeThroughPass) {
                drawGroups(run, context);
                // Counted as drawn as the node-by-node drawing would count them: those in view.
                for (size_t i = 0; i + 1 < run.mergedNodesFrom.size(); ++i) {
                    const size_t from = run.mergedNodesFrom[i], to = run.mergedNodesFrom[i + 1];
                    if (from == to || (context.frustumValid && context.IsCulled(run.memberBoxes[i])))
                        continue;
                    context.drawnCount += int(to - from);
                    if (context.drawnNodes)
                        context.drawnNodes->insert(context.drawnNodes->end(), run.mergedNodes.begin() + long(from),
                                                   run.mergedNodes.begin() + long(to));
                }
            } else {
                // Opaque meshes draw nothing in this pass.
                applyAsAfterMaterialNode(context);
            }
        }
        for (size_t i = 0; i < run.members.size(); ++i) {
            const int how = run.merged[i];
            if (how == kMerged || (how == kNothingOpaque && !seeThroughPass))
                continue;
            const std::unordered_set<const ObjectNode*>* outer = context.mergedElsewhere;
            if (run.anyMerged || !run.opaqueSkipped.empty())
                context.mergedElsewhere = seeThroughPass ? &run.mergedRoots : &run.opaqueSkipped;
            run.members[i]->Render(context);
            context.mergedElsewhere = outer;
        }
    }
}
