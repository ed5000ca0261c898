#pragma once
// Waits until a document's scene graph has applied what was posted to it (its lighting let go too)
// and the main thread ran the callbacks that followed.

#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/RunLoop.h"

#include <mutex>

inline void settleScene(SceneNode* graph)
{
    fw::RunLoop::main().runFor(5, [&] {
        MessageQueue<SceneMessage>& q = graph->GetModificationQueue();
        std::lock_guard<std::mutex> g(q.mutex);
        return q.messages.IsEmpty() && graph->GetLightingLockCount() == 0;
    });
    graph->GetLock().ReserveWriteLock();
    graph->GetLock().ReleaseWriteLockReservation();
    fw::RunLoop::main().runFor(0.01);
}
