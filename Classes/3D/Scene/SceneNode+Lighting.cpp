// The parts of lighting control that the messages and loops rely on: the lighting lock count,
// permissions and the update brackets. The lighting messages themselves and the light-map
// computation belong to the lighting subsystem; until it exists, invalidations are logged
// once and have no further effect.

#include "Classes/3D/Scene/AbsentService.h"
#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

#include <mutex>

namespace {
void lightingAbsent(const char* operation) { LogAbsentOnce(operation, "lighting messages"); }
}  // namespace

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

void SceneNode::InvalidateAllLighting() { lightingAbsent("InvalidateAllLighting"); }
void SceneNode::InvalidateLightingForAABB(const AABB&, int) { lightingAbsent("InvalidateLightingForAABB"); }
void SceneNode::InvalidateLightingForNodeSubtree(ObjectNode*) { lightingAbsent("InvalidateLightingForNodeSubtree"); }
void SceneNode::InvalidateLightingForNode(const AABB&, ObjectNode*) { lightingAbsent("InvalidateLightingForNode"); }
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
void SceneNode::UpdateLighting() { lightingAbsent("UpdateLighting"); }
void SceneNode::CompactLightingMessages() {}

void SceneNode::PostLightingMessage(SceneMessage* message)
{
    if (!message)
        return;
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        lightingMessages.Append(message);
    }
    lightingCondition.notify_all();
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
