#include "Classes/3D/Scene/SceneModificationMessage_InsertSubNode.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

SceneModificationMessage_InsertSubNode::SceneModificationMessage_InsertSubNode(SceneNode* s, ObjectNode* parent,
                                                                               ObjectNode* child)
    : SceneModificationMessage(s, nullptr)
{
    AddPair(parent, child);
}

SceneModificationMessage_InsertSubNode::~SceneModificationMessage_InsertSubNode()
{
    if (applied)
        return;
    // Never inserted (a scene torn down first): the orphan goes here, and a deletion queued for
    // it later finds nothing left to delete.
    for (auto& pair : pairs)
        if (pair.second && !pair.second->GetParent() && !pair.second->GetSceneNode()) {
            if (scene)
                scene->ForgetQueuedDeletesOf(pair.second);
            pair.second->Delete();
        }
}

void SceneModificationMessage_InsertSubNode::Apply(SceneNode* s)
{
    applied = true;
    s->GetLock().RelockWrite();
    for (auto& [parent, child] : pairs) {
        if (!parent || !child)
            continue;
        parent->AddSubNode(child, true);
        if (s->IsInObjectUpdate(child))
            continue;
        const AABB box = child->ComputeAABB_Recursive();
        if (box.IsEmpty())
            continue;
        if (box.HasInfiniteExtent()) {
            s->InvalidateAllLighting();
        } else if (child->ConnectsRooms()) {
            const RoomIdSet rooms = child->GetRoomIds();
            for (int i = 0; i < rooms.GetCount(); ++i)
                s->InvalidateLightingForAABB(box, rooms.GetAt(i));
        } else {
            s->InvalidateLightingForAABB(box, child->GetEffectiveRoom());
        }
    }
    s->GetLock().RelockRead();
    s->RequestRedraw();
}
