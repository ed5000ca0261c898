#pragma once
// Waits until a document's scene graph has applied what was posted to it (its lighting let go too)
// and the main thread ran the callbacks that followed.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/RunLoop.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace scenesettle {
// Posted behind everything queued: the worker applies messages one after another, so once this
// one is applied every earlier one is, including the one the worker had already taken off the
// queue (an empty queue alone does not say that). It then queues a call on the main thread
// behind the callbacks the earlier messages queued there.
class Marker final : public SceneModificationMessage {
public:
    enum State { Posted, Applied, ReachedMain };
    Marker(SceneNode* graph, std::shared_ptr<std::atomic<int>> state)
        : SceneModificationMessage(graph, nullptr), state(std::move(state))
    {
    }
    void Apply(SceneNode*) override
    {
        state->store(Applied);
        const std::shared_ptr<std::atomic<int>> s = state;
        fw::RunLoop::main().performOnMainThread([s] { s->store(ReachedMain); });
    }
    bool IsSupersededBy(const SceneModificationMessage&) const override { return false; }
    QString GetTypeString() const override { return QStringLiteral("SettleMarker"); }
    int GetMessageType() const override { return -1; }

private:
    std::shared_ptr<std::atomic<int>> state;
};
}  // namespace scenesettle

inline void settleScene(SceneNode* graph)
{
    auto idle = [graph] {
        MessageQueue<SceneMessage>& q = graph->GetModificationQueue();
        std::lock_guard<std::mutex> g(q.mutex);
        return q.messages.IsEmpty() && graph->GetLightingLockCount() == 0;
    };
    std::shared_ptr<std::atomic<int>> state;
    // A marker that came through with nothing queued behind it and no lighting held: settled.
    // What the applied messages posted in their turn lands behind the marker: another one follows.
    fw::RunLoop::main().runFor(5, [&] {
        if (state && state->load() != scenesettle::Marker::ReachedMain)
            return false;
        if (state && idle())
            return true;
        state = std::make_shared<std::atomic<int>>(scenesettle::Marker::Posted);
        graph->PostModificationMessage(new scenesettle::Marker(graph, state));
        return false;
    });
    graph->GetLock().ReserveWriteLock();
    graph->GetLock().ReleaseWriteLockReservation();
    fw::RunLoop::main().runFor(0.01);
}
