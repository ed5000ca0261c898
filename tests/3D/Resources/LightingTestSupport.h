#pragma once
// Waits until a scene has applied its modifications and lighting messages, so a bake sees them.

#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/RunLoop.h"

#include <mutex>

inline void SettleLightingScene(SceneNode* scene)
{
    fw::RunLoop::main().runFor(5, [&] {
        MessageQueue<SceneMessage>& q = scene->GetModificationQueue();
        std::lock_guard<std::mutex> g(q.mutex);
        return q.messages.IsEmpty() && scene->GetLightingLockCount() == 0 &&
               scene->GetLightingMessageCount() == 0;
    });
    // The worker applying the last message may still hold the lock.
    scene->GetLock().ReserveWriteLock();
    scene->GetLock().ReleaseWriteLockReservation();
}
