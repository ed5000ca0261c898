/*
 * Renders the two nodes of a ceiling group, clears their sub-nodes through the scene and takes the
 * nodes' memory from pools. Render enters the node as object root in the shared context while its
 * subtree draws. Create and Delete belong together: both use the pool of the concrete class, so a
 * node goes back to the pool it came from.
 */
#include "Classes/3D/Containers/CeilingGroupContainer.h"

#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/CeilingGroup.h"
#include "Platform/Core/Log.h"

CeilingGroupContainer::CeilingGroupContainer(CeilingGroup* group) : ceilingGroup(group)
{
    SetOwner(group);
    SetRootFlag(true);
}

void CeilingGroupContainer::Render(RenderContext& context)
{
    // Roots can nest, so the outer one is put back for whatever is drawn after this subtree.
    ObjectRootNode* outer = context.objectRootNode;
    if (GetRootFlag())
        context.objectRootNode = this;
    ObjectNode::Render(context);
    context.objectRootNode = outer;
}

void CeilingGroupContainer::DeleteAllSubNodes(SceneNode* sceneNode)
{
    if (!sceneNode) {
        fw::logf("%s - %@ == NULL", "DeleteAllSubNodes", "fpSceneNode");
        return;
    }
    sceneNode->DeleteSubNodes(this);
}

void CeilingGroupContainer::logForeignFloor(const QString& floorUnique, const char* label) const
{
    if (!ceilingGroup || ceilingGroup->floorUnique() == floorUnique)
        return;
    fw::logf("%s - %@ : %@, %@", "DescribeItem_Internal", label, ceilingGroup->unique(), ceilingGroup->floorUnique());
}

MemoryPool<CeilingGroupContainer_Floor>& CeilingGroupContainer_Floor::Pool()
{
    // Allocated with new and not destroyed, so nodes deleted during static destruction still find
    // their pool.
    static auto* pool = new MemoryPool<CeilingGroupContainer_Floor>;
    return *pool;
}

CeilingGroupContainer_Floor* CeilingGroupContainer_Floor::Create(CeilingGroup* group)
{
    void* slot = Pool().Alloc();
    // A null slot gives a null node, which createGroupContainers tests before it stores or inserts
    // anything.
    return slot ? new (slot) CeilingGroupContainer_Floor(group) : nullptr;
}

void CeilingGroupContainer_Floor::Delete() { DeleteInto(this, Pool()); }

MemoryPool<CeilingGroupContainer_Ceiling>& CeilingGroupContainer_Ceiling::Pool()
{
    static auto* pool = new MemoryPool<CeilingGroupContainer_Ceiling>;
    return *pool;
}

CeilingGroupContainer_Ceiling* CeilingGroupContainer_Ceiling::Create(CeilingGroup* group)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) CeilingGroupContainer_Ceiling(group) : nullptr;
}

void CeilingGroupContainer_Ceiling::Delete() { DeleteInto(this, Pool()); }
