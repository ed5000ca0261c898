#pragma once
// Waits until a document's scene graph has applied what was posted to it (modifications, property
// queries and camera messages; its lighting let go too) and the main thread ran the callbacks
// that followed.

#include "Classes/3D/Scene/GetPropertyMessage.h"
#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/ViewModificationMessage.h"
#include "Platform/Core/RunLoop.h"

#include <atomic>
#include <memory>
#include <vector>

namespace scenesettle {
enum State { Posted, Applied, ReachedMain };
using SharedState = std::shared_ptr<std::atomic<int>>;

// Applied: queues a call on the main thread behind the callbacks the earlier messages queued there.
inline void markApplied(const SharedState& state)
{
    state->store(Applied);
    const SharedState s = state;
    fw::RunLoop::main().performOnMainThread([s] { s->store(ReachedMain); });
}

// Posted behind everything queued: each worker applies its messages one after another, so once a
// marker is applied every earlier message of its queue is.
class Marker final : public SceneModificationMessage {
public:
    Marker(SceneNode* graph, SharedState state) : SceneModificationMessage(graph, nullptr), state(std::move(state)) {}
    void Apply(SceneNode*) override { markApplied(state); }
    bool IsSupersededBy(const SceneModificationMessage&) const override { return false; }
    QString GetTypeString() const override { return QStringLiteral("SettleMarker"); }
    int GetMessageType() const override { return -1; }

private:
    SharedState state;
};

class PropertyMarker final : public GetPropertyMessage {
public:
    explicit PropertyMarker(SharedState state)
        : GetPropertyMessage(nullptr, QString(), nullptr, fw::Selector()), state(std::move(state))
    {
    }
    void Apply(SceneNode*) override { markApplied(state); }
    QString GetTypeString() const override { return QStringLiteral("SettlePropertyMarker"); }
    int GetMessageType() const override { return -1; }

private:
    SharedState state;
};

class CameraMarker final : public ViewModificationMessage {
public:
    explicit CameraMarker(SharedState state) : ViewModificationMessage(nullptr), state(std::move(state)) {}
    void Apply(SceneNode*) override { markApplied(state); }
    QString GetTypeString() const override { return QStringLiteral("SettleCameraMarker"); }

private:
    SharedState state;
};
}  // namespace scenesettle

inline void settleScene(SceneNode* graph)
{
    using namespace scenesettle;
    std::vector<SharedState> round;
    auto reachedMain = [&] {
        for (const SharedState& s : round)
            if (s->load() != ReachedMain)
                return false;
        return !round.empty();
    };
    // A round of markers that came through with nothing posted to any queue behind them and no
    // lighting held: settled. What the applied messages posted in their turn lands behind the
    // markers: another round follows.
    fw::RunLoop::main().runFor(5, [&] {
        if (!round.empty() && !reachedMain())
            return false;
        if (reachedMain() && graph->AreAllMessagesApplied() && graph->GetLightingLockCount() == 0)
            return true;
        round = {std::make_shared<std::atomic<int>>(Posted), std::make_shared<std::atomic<int>>(Posted),
                 std::make_shared<std::atomic<int>>(Posted)};
        graph->PostModificationMessage(new Marker(graph, round[0]));
        graph->PostPropertyMessage(new PropertyMarker(round[1]));
        graph->PostViewMessage(new CameraMarker(round[2]));
        return false;
    });
    // Whoever holds the write reservation now (a lighting message being applied) lets go.
    graph->GetLock().ReserveWriteLock();
    graph->GetLock().ReleaseWriteLockReservation();
    fw::RunLoop::main().runDue();
}
