// The light-map walk of the graph: one work item per node, queued on the run's pool.

#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/WorkManager.h"

UpdateLightingWork* ObjectNode::CreateUpdateLightingWork(UpdateLightingWork* parentWork, ObjectNode* child,
                                                         ObjectNode* objectRoot, int room,
                                                         LightingUpdateContext* context)
{
    auto* work = new UpdateLightingWork(child, objectRoot, room, context);
    work->materialNode = parentWork ? parentWork->materialNode : nullptr;
    return work;
}

void ObjectNode::UpdateLighting(ObjectNode* node, UpdateLightingWork* item)
{
    if (!node || !item || !item->context)
        return;
    // Read before any work: a change made while the node is being lit raises the count past this
    // one, so the stored value stays behind and the node is lit again on the next walk.
    const unsigned int count = node->GetModificationCount();
    // A type 4 node that calls itself an object root becomes the root for everything below it.
    ObjectNode* objectRoot = node->GetType() == 4 && node->IsObjectRoot() ? node : item->objectRoot;
    for (const pilLinkedList<ObjectNode>* list : {&node->subNodes, &node->stencilSubNodes}) {
        for (ObjectNode* child = list->GetFirst(); child; child = child->GetNext()) {
            if (item->ShouldStop())
                return;
            int room = child->GetEffectiveRoom();
            if (room == -1)
                room = item->roomId;
            if (UpdateLightingWork* w = node->CreateUpdateLightingWork(item, child, objectRoot, room, item->context)) {
                w->SetGroup(item->context);
                item->context->pool->AddWork(w);
            }
        }
    }
    // Sub-nodes are queued above even when this node is up to date, since each keeps its own
    // count.
    if (node->litModificationCount.load() == count)
        return;
    // A stopped or failed computation stores nothing, so the node still counts as unlit.
    if (node->ComputeLighting(item) && !item->ShouldStop())
        node->litModificationCount.store(count);
}
