#include "Classes/3D/Scene/GetPropertyMessage.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/SceneMessage.h"
#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/ViewModificationMessage.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "SceneTestSupport.h"
#include "tests/support/SceneSettle.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

std::atomic<int> lightingApplied{0};
std::atomic<int> lightingDeleted{0};

class ThrowingMessage : public SceneMessage {
public:
    ObjectNode* GetTargetNode() const override { return nullptr; }
    QString GetTypeString() const override { return "Throwing"; }
    void Apply(SceneNode* scene) override
    {
        scene->GetLock().RelockWrite();
        throw 1;  // as a list check of a broken graph does
    }
    void ApplyToRemovedTarget(SceneNode*) override {}
    void PostTo(SceneNode* scene) override { scene->PostLightingMessage(this); }
};

class TestLightingMessage : public SceneMessage {
public:
    explicit TestLightingMessage(ObjectNode* target) : target(target) {}
    ~TestLightingMessage() override { ++lightingDeleted; }
    ObjectNode* GetTargetNode() const override { return target; }
    QString GetTypeString() const override { return "TestLighting"; }
    void Apply(SceneNode*) override { ++lightingApplied; }
    void ApplyToRemovedTarget(SceneNode*) override {}
    void PostTo(SceneNode* scene) override { scene->PostLightingMessage(this); }

private:
    ObjectNode* target;
};

// A modification whose application waits until the test lets it go.
class LatchedModification final : public SceneModificationMessage {
public:
    LatchedModification(SceneNode* scene, std::promise<void>& entered, std::shared_future<void> release)
        : SceneModificationMessage(scene, nullptr), entered(entered), release(std::move(release))
    {
    }
    void Apply(SceneNode*) override
    {
        entered.set_value();
        release.wait();
    }
    bool IsSupersededBy(const SceneModificationMessage&) const override { return false; }
    QString GetTypeString() const override { return "Latched"; }
    int GetMessageType() const override { return -1; }

private:
    std::promise<void>& entered;
    std::shared_future<void> release;
};

// A camera message and a property query that take a while to apply (the query under the scene's
// write reservation, the camera message under a priority read lock).
class SlowCameraMessage final : public ViewModificationMessage {
public:
    explicit SlowCameraMessage(std::atomic<bool>& applied) : ViewModificationMessage(nullptr), applied(applied) {}
    void Apply(SceneNode*) override
    {
        // Longer than the query: the scene's lock, which the query holds, says nothing of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        applied = true;
    }

private:
    std::atomic<bool>& applied;
};

class SlowPropertyQuery final : public GetPropertyMessage {
public:
    explicit SlowPropertyQuery(fw::Object* delegate) : GetPropertyMessage(nullptr, "this", delegate, "answer:") {}
    void Apply(SceneNode* scene) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Answer(scene);
    }
    int GetMessageType() const override { return -1; }
};

struct SceneThreads : ::testing::Test {
    void SetUp() override
    {
        lightingApplied = 0;
        lightingDeleted = 0;
        receiver = fw::make<SceneTestReceiver>();
        scene = SceneNode::CreateInstance(receiver.get(), false, nullptr);
        scene->SetRedrawDelegate(nullptr);
    }
    void TearDown() override
    {
        scene->Delete();
        EXPECT_EQ(TestNode::alive, 0);
    }
    fw::Ref<SceneTestReceiver> receiver;
    SceneNode* scene = nullptr;
};

}  // namespace

TEST_F(SceneThreads, LightingMessagesWaitForTheLightingLock)
{
    scene->LockLightingUpdates();
    (new TestLightingMessage(nullptr))->PostTo(scene);
    fw::RunLoop::main().runFor(0.1);
    EXPECT_EQ(lightingApplied, 0);
    scene->UnlockLightingUpdates();
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [] { return lightingApplied == 1; }));

    // A message whose target is not in the scene is deleted without being applied.
    TestNode* stray = TestNode::Create();
    (new TestLightingMessage(stray))->PostTo(scene);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [] { return lightingDeleted == 2; }));
    EXPECT_EQ(lightingApplied, 1);
    stray->Delete();

    fw::LogCapture log;
    scene->UnlockLightingUpdates();
    EXPECT_TRUE(log.contains("UnlockLightingUpdates - Prevented SceneNode::lightingLockCount to become < 0 ( SceneNode )"));
    EXPECT_EQ(scene->GetLightingLockCount(), 0u);
}

// The worker takes a message off the queue before applying it: while it is applied the queue is
// empty, and yet not everything posted is applied.
TEST_F(SceneThreads, AModificationStillBeingAppliedIsNotApplied)
{
    std::promise<void> entered, release;
    bool released = false;
    auto letGo = [&] {
        if (!released)
            release.set_value();
        released = true;
    };
    struct LetGoAtExit {
        std::function<void()> letGo;
        ~LetGoAtExit() { letGo(); }  // the worker is never left waiting, whatever failed
    } atExit{letGo};
    scene->PostModificationMessage(new LatchedModification(scene, entered, release.get_future().share()));
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "the worker never applied the message";
    {
        MessageQueue<SceneMessage>& q = scene->GetModificationQueue();
        std::lock_guard<std::mutex> g(q.mutex);
        EXPECT_TRUE(q.messages.IsEmpty());
    }
    EXPECT_FALSE(scene->AreModificationsApplied()) << "the message being applied counts as applied";
    letGo();
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->AreModificationsApplied(); }))
        << "the message's application ended and it still counts as being applied";
}

// Settled, the scene has applied its camera messages and answered its property queries on the
// main thread, not only applied its modifications.
TEST_F(SceneThreads, SettlingWaitsForCameraMessagesAndPropertyAnswers)
{
    std::atomic<bool> cameraApplied{false};
    scene->PostViewMessage(new SlowCameraMessage(cameraApplied));
    scene->PostPropertyMessage(new SlowPropertyQuery(receiver.get()));
    settleScene(scene);
    EXPECT_TRUE(cameraApplied.load()) << "settled before the camera message was applied";
    EXPECT_EQ(receiver->answers.load(), 1) << "settled before the property query was answered";
    EXPECT_EQ(receiver->lastAnswer, scene);
}

TEST_F(SceneThreads, AThrowingMessageNeitherEndsTheThreadNorKeepsTheLock)
{
    fw::LogCapture log;
    (new ThrowingMessage)->PostTo(scene);
    (new TestLightingMessage(nullptr))->PostTo(scene);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [] { return lightingApplied == 1; }));
    EXPECT_TRUE(log.contains("LightingThreadLoop - message ended with an exception"));
    scene->GetLock().LockWrite();  // nothing is left holding the lock
    scene->GetLock().UnlockWrite();
}

TEST_F(SceneThreads, VisibleObjectsReportTheirChangesToTheOwner)
{
    TestNode* shown = TestNode::Create();
    TestNode* hidden = TestNode::Create();
    scene->InsertSubNode(scene, shown);
    scene->InsertSubNode(scene, hidden);
    InspectorObjectNodeSet set(shown);
    scene->GetSceneNodeRefs().SetVisibleObjects(set);
    scene->SetNodeTransform(hidden, pilTransform3D<float>::Translation({1, 0, 0}));
    scene->SetNodeTransform(shown, pilTransform3D<float>::Translation({1, 0, 0}));
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return receiver->modified == 1; }));
    fw::RunLoop::main().runFor(0.05);
    EXPECT_EQ(receiver->modified, 1);
}

TEST_F(SceneThreads, PermissionsAreRevokedByStopThreads)
{
    scene->MakePermission();
    fw::LogCapture log;
    scene->MakePermission();
    EXPECT_TRUE(log.contains("MakePermission - old permissions still exist"));
    scene->SetProperty(QString("lightingMode"), 2);
    scene->SetLightingState(2);
    EXPECT_EQ(scene->GetProperty("lightingMode", 0), 2);
    scene->StopThreads();  // revokes and frees every permission; the lighting thread returns
    scene->RevokePermissions();
}
