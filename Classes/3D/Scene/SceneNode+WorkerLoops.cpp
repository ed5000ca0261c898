#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/ViewModificationMessage.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

// Runs one message's work under the reservation and read lock the caller took, and gives both
// back. A message that throws (a list check of a corrupted graph) is logged instead of ending
// the scene thread and the process; whichever lock it was holding then is released.
void SceneNode::underReservation(const char* loopName, const std::function<void()>& work)
{
    lock.ReserveWriteLock();
    lock.LockRead();
    bool failed = false;
    try {
        work();
    } catch (...) {
        failed = true;
        fw::logf("%s - %@", loopName, QString("message ended with an exception"));
    }
    // With the reservation held nobody else can hold the write lock.
    if (!failed || !lock.UnlockWrite())
        lock.UnlockRead();
    lock.ReleaseWriteLockReservation();
}

void SceneNode::ModificationQueueLoop()
{
    MessageQueue<SceneMessage>& q = modificationQueue;
    bool holdsLightingLock = false;
    for (;;) {
        std::unique_lock<std::mutex> l(q.mutex);
        if (!q.running)
            break;
        while (q.IsEmptyOrHeld()) {
            if (holdsLightingLock) {
                UnlockLightingUpdates();
                holdsLightingLock = false;
            }
            forwardRedrawRequest();
            // A redraw request wakes the worker as well, so that it reaches the main thread
            // while the queue is idle.
            q.condition.wait(l);
            if (!q.running)
                break;
        }
        if (!q.running)
            break;
        forwardRedrawRequest();
        auto* m = static_cast<SceneModificationMessage*>(q.messages.GetFirst());
        q.messages.Remove(m);
        ++q.taken;
        takeQueuedDelete(m);
        for (SceneModificationMessage* queued : queuedDeletes)
            m->Broadcast(queued);
        if (m->LocksLighting()) {
            if (!holdsLightingLock) {
                l.unlock();
                LockLightingUpdates();
                l.lock();
                holdsLightingLock = true;
            }
            UnlockLightingUpdates();  // the lock counted when the message was posted
        }
        l.unlock();

        underReservation("ModificationQueueLoop", [&] {
            ObjectNode* target = m->GetTargetNode();
            if (!target || target == this) {
                m->Apply(this);
                return;
            }
            if (ObjectNode::ContainsSubNode(this, target, true))
                m->Apply(this);
            else
                m->ApplyToRemovedTarget(this);
            auto* graphOwner = dynamic_cast<ISceneGraphOwner*>(owner);
            if (ContainsVisibleObject(target) && graphOwner) {
                lock.RelockWrite();
                graphOwner->onObjectNodeModified(target);
                lock.RelockRead();
            }
        });
        delete m;
        std::lock_guard<std::mutex> g(q.mutex);
        --q.taken;
    }
    if (holdsLightingLock)
        UnlockLightingUpdates();
}

void SceneNode::PropertyQueueLoop()
{
    MessageQueue<SceneMessage>& q = propertyQueue;
    for (;;) {
        std::unique_lock<std::mutex> l(q.mutex);
        while (q.running && q.IsEmptyOrHeld())
            q.condition.wait(l);
        if (!q.running)
            return;
        SceneMessage* m = q.messages.GetFirst();
        q.messages.Remove(m);
        ++q.taken;
        l.unlock();

        underReservation("PropertyQueueLoop", [&] {
            ObjectNode* target = m->GetTargetNode();
            if (!target || target == this || ObjectNode::ContainsSubNode(this, target, true))
                m->Apply(this);
        });
        delete m;
        l.lock();
        --q.taken;
    }
}

void SceneNode::ViewThreadLoop()
{
    for (;;) {
        ViewModificationMessage* m;
        {
            std::unique_lock<std::mutex> l(viewMutex);
            while (viewThreadRunning && viewMessages.IsEmpty())
                viewCondition.wait(l);
            if (!viewThreadRunning)
                return;
            m = viewMessages.GetFirst();
            viewMessages.Remove(m);
            ++viewTaken;
        }
        lock.LockPriorityRead();
        ObjectNode* target = m->GetTargetCamera();
        if (!target || target == this || ObjectNode::ContainsSubNode(this, target, true)) {
            m->Apply(this);
            fw::Ref<fw::Object> held;
            ISceneRedrawDelegate* listener = nullptr;
            {
                std::lock_guard<std::mutex> g(redrawMutex);
                held = redrawDelegateWeak.lock();
                listener = redrawListener;
            }
            if (held && listener)
                fw::RunLoop::main().performOnMainThread([held, listener] { listener->onSceneNeedsRedraw(); });
        }
        delete m;
        lock.UnlockPriorityRead();
        std::lock_guard<std::mutex> g(viewMutex);
        --viewTaken;
    }
}

void SceneNode::LightingThreadLoop()
{
    using Clock = std::chrono::steady_clock;
    // The shadow volumes the messages gave are marked together, in one walk of the scene, once
    // the messages have been quiet for a moment (a burst of edits gives one walk rather than one
    // per message), and at the latest a while after the first of them came.
    constexpr auto kFrustumQuiet = std::chrono::milliseconds(15);
    constexpr auto kFrustumLatest = std::chrono::milliseconds(150);
    Clock::time_point lastMessageAt = Clock::now();
    Clock::time_point pendingSince = lastMessageAt;
    size_t pendingSeen = 0;
    std::unique_lock<std::mutex> l(lightingMutex);
    while (lightingThreadRunning) {
        SceneMessage* m = nullptr;
        std::vector<std::vector<OcclusionPlane>> frustums;
        for (;;) {
            if (!lightingMessages.IsEmpty() && lightingLockCount == 0) {
                m = lightingMessages.GetFirst();
                lastMessageAt = Clock::now();
                break;
            }
            if (pendingSeen == 0 && !pendingFrustums.empty())
                pendingSince = Clock::now();
            pendingSeen = pendingFrustums.size();
            const Clock::time_point frustumsDue = std::min(lastMessageAt + kFrustumQuiet, pendingSince + kFrustumLatest);
            if (!pendingFrustums.empty() && lightingLockCount == 0 && Clock::now() >= frustumsDue) {
                frustums.swap(pendingFrustums);
                pendingSeen = 0;
                break;
            }
            bool couldCompute = false;
            if (lightingMessages.IsEmpty() && pendingFrustums.empty() && lightingLockCount == 0 &&
                lightingModeValue == 2 && !permissions.empty() && permissions.back()) {
                Permission* p = permissions.back();
                p->Retain();
                if (invalidationCount != processedInvalidationCount && !p->IsRevoked() && lightingState.load() >= 2) {
                    couldCompute = true;
                    l.unlock();
                    UpdateLighting();
                    l.lock();
                    if (!lightingThreadRunning) {
                        p->Release();
                        return;
                    }
                    if (!p->IsRevoked())
                        lightingInvalidations.clear();
                }
                p->Release();
            }
            forwardRedrawRequest();
            // A message posted while the computation ran (the mutex released) woke nobody: it
            // is taken now rather than slept past.
            if (!lightingMessages.IsEmpty() && lightingLockCount == 0)
                continue;
            // Sleeping on the condition whenever nothing can happen before someone changes the
            // mode, the state, the permissions, the lock count or the queue (each wakes it);
            // the short poll is kept only for a computation that may be retried at once.
            if (couldCompute && invalidationCount != processedInvalidationCount) {
                l.unlock();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                l.lock();
            } else if (!pendingFrustums.empty() && lightingLockCount == 0) {
                lightingCondition.wait_until(l, frustumsDue);
            } else {
                lightingCondition.wait(l);
            }
            if (!lightingThreadRunning)
                return;
            CompactLightingMessages();
        }
        if (!lightingThreadRunning)
            return;
        ++lightingInFlight;
        if (!m) {
            l.unlock();
            // Frames read the modification counts under the read lock.
            underReservation("LightingThreadLoop", [&] {
                lock.RelockWrite();
                InvalidateLightingByFrustums(frustums);
                lock.RelockRead();
            });
            l.lock();
            --lightingInFlight;
            continue;
        }
        lightingMessages.Remove(m);
        if (m == queuedInvalidateAll)
            queuedInvalidateAll = nullptr;
        l.unlock();
        underReservation("LightingThreadLoop", [&] {
            ObjectNode* target = m->GetTargetNode();
            if (!target || ObjectNode::ContainsSubNode(this, target, true))
                m->Apply(this);
        });
        delete m;
        l.lock();
        --lightingInFlight;
    }
}
