#include "Classes/3D/Scene/SceneModificationMessage_InsertSubNode.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

#include <algorithm>

SceneModificationMessage_InsertSubNode::SceneModificationMessage_InsertSubNode(SceneNode* s, ObjectNode* parent,
                                                                               ObjectNode* child)
    : SceneModificationMessage(s, nullptr)
{
    AddPair(parent, child);
}

SceneModificationMessage_InsertSubNode::~SceneModificationMessage_InsertSubNode()
{
    for (ObjectNode* orphan : orphans)
        deleteOwnNode(orphan);
    if (applied)
        return;
    // Never inserted (a scene torn down first): the orphan goes here, and a deletion queued for
    // it later finds nothing left to delete.
    for (auto& pair : pairs)
        if (pair.second && !pair.second->GetParent() && !pair.second->GetSceneNode())
            deleteOwnNode(pair.second);
}

void SceneModificationMessage_InsertSubNode::deleteOwnNode(ObjectNode* node)
{
    settled(node);
    if (scene) {
        scene->ForgetQueuedDeletesOf(node);
        // Other queued insertions naming it (as a parent, or a child posted again) forget it, as
        // they do when its owner deletes it: they would otherwise insert, or delete, a freed node.
        scene->ForgetPendingInsertionOf(node);
    }
    node->Delete();
}

void SceneModificationMessage_InsertSubNode::settled(ObjectNode* child)
{
    child->SetPendingInsertion(nullptr);
}

void SceneModificationMessage_InsertSubNode::ForgetNode(ObjectNode* node)
{
    // An orphan its owner deletes as well is no longer the message's to delete.
    orphans.erase(std::remove(orphans.begin(), orphans.end(), node), orphans.end());
    for (auto& pair : pairs) {
        if (pair.second == node)
            pair = {nullptr, nullptr};
        else if (pair.first == node) {
            if (pair.second)
                orphans.push_back(pair.second);
            pair = {nullptr, nullptr};
        }
    }
}

void SceneModificationMessage_InsertSubNode::Apply(SceneNode* s)
{
    applied = true;
    s->GetLock().RelockWrite();
    for (auto& [parent, child] : pairs) {
        if (!parent || !child)
            continue;
        settled(child);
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
