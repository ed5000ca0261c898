/*
 * Ties a placed model's scene subtree to its model object, maps its composite containers to their
 * elements and back, and builds the silhouettes that light rays are tested against. Containers
 * live in per-class memory pools: Create constructs in a pool slot and Delete hands the object
 * back to the same pool. The furniture item is retained, so ReleaseSelectable is expected before
 * destruction. While drawing, a composite container publishes its element's unique in the render
 * context. Silhouettes collect an object's meshes as leaves under one box, which is tested before
 * them.
 */
#include "Classes/3D/Containers/FurnitureContainer.h"

#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/Model/Selectable.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"

namespace {
constexpr int kFurnitureSilhouetteKind = 5;
}

// ---------------------------------------------------------------------------
// FurnitureContainer

MemoryPool<FurnitureContainer>& FurnitureContainer::Pool()
{
    // The pool is made on first use and never destroyed, so containers that go away during static
    // destruction still find it.
    static auto* pool = new MemoryPool<FurnitureContainer>;
    return *pool;
}

FurnitureContainer* FurnitureContainer::Create(fw::Object* furniture)
{
    void* slot = Pool().Alloc();
    // A failed allocation gives null instead of constructing into no memory, so callers must check
    // the result.
    return slot ? new (slot) FurnitureContainer(furniture) : nullptr;
}

FurnitureContainer::FurnitureContainer(fw::Object* f) : furniture(f) {}

// The pairs are freed here, but not the containers and elements they point to. An item still held
// is logged, since ReleaseSelectable should have dropped it earlier, and is then let go.
FurnitureContainer::~FurnitureContainer()
{
    RemoveAllCompositePairs();
    if (furniture) {
        fw::logf("%s - %@", "~FurnitureContainer", "still retaining selectable");
        furniture = nullptr;
    }
}

void FurnitureContainer::Delete() { DeleteInto(this, Pool()); }

QString FurnitureContainer::AssureType()
{
    fw::logf("%s - %@", "AssureType", "FurnitureContainer");
    return QStringLiteral("FurnitureContainer");
}

void FurnitureContainer::ReleaseSelectable() { furniture = nullptr; }

void FurnitureContainer::DescribeItem_Internal(const QString&)
{
    auto* s = dynamic_cast<Selectable*>(furniture.get());
    fw::logf("%s - %@ : %@, %@", "DescribeItem_Internal", "FURNITURE", s ? s->unique() : QString(),
             s ? s->floorUnique() : QString());
}

int FurnitureContainer::EffectiveRoomId() const
{
    // The walk starts at the container itself and stops at the first id other than -1. With -1
    // here, -1 on the parent and 7 on the grandparent, the answer is 7; if no node has an id it is
    // -1.
    for (const ObjectNode* n = this; n; n = n->GetParent())
        if (n->GetRoomId() != -1)
            return n->GetRoomId();
    return -1;
}

void FurnitureContainer::BuildSilhouettes_Omni(SilhouetteList& list, int roomId)
{
    // Furniture casts the shadows of point and spot lights only inside its own room.
    if (EffectiveRoomId() == roomId)
        list.push_back(BuildMeshSilhouetteTree(this, kFurnitureSilhouetteKind));
}

// The room id is ignored: a directional light takes the furniture of every room.
void FurnitureContainer::BuildSilhouettes_Directional(SilhouetteList& list, int)
{
    list.push_back(BuildMeshSilhouetteTree(this, kFurnitureSilhouetteKind));
}

// Nothing checks for duplicates. When a container or an element is added twice, both lookups find
// the earlier pair, while CompositeContainers lists each one.
void FurnitureContainer::AddCompositePair(ObjectNode* container, fw::Object* element)
{
    compositePairs.push_back(new CCPair(container, element));
}

void FurnitureContainer::RemoveAllCompositePairs()
{
    for (const CCPair* p : compositePairs)
        delete p;
    compositePairs.clear();
}

std::vector<ObjectNode*> FurnitureContainer::CompositeContainers() const
{
    std::vector<ObjectNode*> containers;
    for (const CCPair* p : compositePairs)
        containers.push_back(p->compositeContainer);
    return containers;
}

// Compares pointers in the order the pairs were added. A null node is logged and answered with
// null, which is also the answer for a node in no pair.
fw::Object* FurnitureContainer::FetchCompositeElement(ObjectNode* node) const
{
    if (!node) {
        fw::logf("%s - %@ == NULL", "FetchCompositeElement", "fpObjectNode");
        return nullptr;
    }
    for (const CCPair* p : compositePairs)
        if (p->compositeContainer == node)
            return p->compositeElement;
    return nullptr;
}

ObjectNode* FurnitureContainer::FetchCompositeContainer(fw::Object* element) const
{
    if (!element) {
        fw::logf("%s - %@ == NULL", "FetchCompositeContainer", "fpCompositeElement");
        return nullptr;
    }
    for (const CCPair* p : compositePairs)
        if (p->compositeElement == element)
            return p->compositeContainer;
    return nullptr;
}

// ---------------------------------------------------------------------------
// CompositeContainer

MemoryPool<CompositeContainer>& CompositeContainer::Pool()
{
    static auto* pool = new MemoryPool<CompositeContainer>;
    return *pool;
}

CompositeContainer* CompositeContainer::Create(fw::Object* owner, const QString& elementUnique)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) CompositeContainer(owner, elementUnique) : nullptr;
}

CompositeContainer::CompositeContainer(fw::Object* o, const QString& unique) : owner(o), ceUnique(unique)
{
    // A null unique is logged but the container is still made. An empty string that is not null
    // passes without a log.
    if (unique.isNull())
        fw::logf("%s - %@ == NULL", "CompositeContainer", "ceUnique");
}

void CompositeContainer::Delete() { DeleteInto(this, Pool()); }

QString CompositeContainer::GetProperty(const QString& name) const
{
    if (name == QLatin1String("compositeElementUnique"))
        return ceUnique;
    return ObjectRootNode::GetProperty(name);
}

QString CompositeContainer::AssureType()
{
    fw::logf("%s - %@", "AssureType", "CompositeContainer");
    return QStringLiteral("CompositeContainer");
}

// The unique is set before the subtree draws and cleared after it, so nodes drawn later with the
// same context do not take on this element's overrides.
void CompositeContainer::Render(RenderContext& context)
{
    context.compositeElementUnique = ceUnique;
    ObjectNode::Render(context);
    context.compositeElementUnique.clear();
}

// ---------------------------------------------------------------------------
// SilhouetteTree

SilhouetteTree::~SilhouetteTree()
{
    for (SilhouetteLeaf_MeshNode* leaf : leaves)
        delete leaf;
}

bool SilhouetteTree::RayTest(const RayQuery& query) const
{
    if (!query.ray)
        return false;
    float entry = 0;
    // A box entered at or beyond the distance cannot hold a nearer hit: with a maxDistance of 5,
    // an entry at 5 is rejected and one at 4.9 goes on to the leaves.
    if (!IntersectRayBox(*query.ray, box, entry) || entry >= query.maxDistance)
        return false;
    RayQuery q = query;
    // Any hit is enough for a shadow, so the search ends at the first mesh struck, not the
    // nearest. The leaves share one copy of the query, which leaves the caller's unchanged.
    for (SilhouetteLeaf_MeshNode* leaf : leaves)
        if (leaf->mesh && leaf->mesh->GetAnyRayIntersectedObjectNode(q))
            return true;
    return false;
}

// The object must not be null. A tree is returned even when no mesh qualifies; it then has no
// leaves and its RayTest answers false. The caller receives a new allocation.
SilhouetteTree* BuildMeshSilhouetteTree(ObjectNode* object, int kind)
{
    auto* tree = new SilhouetteTree(object->GetAABB_Recursive(), kind);
    pilMutableArray<ObjectNode*> meshes;
    object->CollectMeshNodes(meshes);
    for (ObjectNode* m : meshes) {
        auto* mesh = dynamic_cast<MeshNode*>(m);
        // Collected nodes that are not meshes are skipped, and so are transparent meshes, which
        // therefore block no light through this tree.
        if (mesh && !mesh->IsTransparent())
            tree->leaves.push_back(new SilhouetteLeaf_MeshNode(mesh->GetAABB_Recursive(), mesh, kind));
    }
    return tree;
}
