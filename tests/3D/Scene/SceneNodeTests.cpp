#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/GetObjectPropertyMessage.h"
#include "Classes/3D/Scene/GetObjectPropertyMessage_Intersection.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneModificationMessage_SelectionChanged.h"
#include "Classes/3D/Scene/SceneModificationMessage_SetMaterial.h"
#include "Classes/3D/Scene/SceneModificationMessage_SetProperty.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <atomic>
#include <cmath>
#include <memory>
#include <tuple>
#include <thread>

namespace {

int threadCount()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
    }
    return n;
}

// The count once it has held still for a while: threads an earlier case joined may still be
// listed for a moment while the kernel reaps them.
int steadyThreadCount()
{
    int n = threadCount();
    for (int same = 0, i = 0; same < 10 && i < 300; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = threadCount();
        same = now == n ? same + 1 : 0;
        n = now;
    }
    return n;
}

struct SceneRoot : ::testing::Test {
    void SetUp() override
    {
        receiver = fw::make<SceneTestReceiver>();
        scene = SceneNode::CreateInstance(nullptr, false, receiver.get());
    }
    void TearDown() override
    {
        if (scene) {
            scene->SetRedrawDelegate(nullptr);
            scene->Delete();
        }
        EXPECT_EQ(TestNode::alive, 0);
    }
    // Waits (pumping the main run loop) until every modification posted is applied.
    void settle() { settleWithLightingLocks(0); }
    // Until the queue is applied and the lighting lock count is the given one.
    void settleWithLightingLocks(unsigned int count)
    {
        fw::RunLoop::main().runFor(5, [&] {
            return scene->AreModificationsApplied() && scene->GetLightingLockCount() == count;
        });
    }
    int queued()
    {
        MessageQueue<SceneMessage>& q = scene->GetModificationQueue();
        std::lock_guard<std::mutex> g(q.mutex);
        return q.messages.GetCount();
    }
    fw::Ref<SceneTestReceiver> receiver;
    SceneNode* scene = nullptr;
    fw::LogCapture log;
};

}  // namespace

TEST_F(SceneRoot, StartsAsRoomZeroAndRedrawsOnTheMainThread)
{
    EXPECT_EQ(scene->GetProperty("roomId", -7), 0);
    EXPECT_EQ(scene->GetType(), 8);
    EXPECT_EQ(scene->GetProperty("lightingMode", 0), 1);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return receiver->redraws > 0; }));
    EXPECT_TRUE(receiver->onMainThread);
}

TEST_F(SceneRoot, PostedMessagesApplyInOrderAndGroupsArriveWhole)
{
    TestNode* parent = TestNode::Create();
    TestNode* child = TestNode::Create();
    scene->BeginGroupMessages();
    scene->InsertSubNode(scene, parent);
    scene->InsertSubNode(parent, child);
    scene->SetProperty(child, "width", 3.0f);
    scene->SetProperty(parent, "width", 3.0f);
    scene->BeginGroupMessages();
    scene->InvokeFunction(child, "open", static_cast<void*>(nullptr));
    scene->EndGroupMessages();  // inner close sends nothing
    scene->SetNodeTransform(parent, pilTransform3D<float>::Translation({1, 0, 0}));
    scene->SetNodeTransform(parent, pilTransform3D<float>::Translation({2, 0, 0}));
    // A reader never sees one of the batch's properties without the other.
    std::atomic<bool> stop{false};
    std::atomic<bool> torn{false};
    std::thread reader([&] {
        while (!stop) {
            ObjectNodeReadContext r(scene);
            if (r.ContainsNode(parent) && r.ContainsNode(child) &&
                r.GetFloatProperty(parent, "width", -1) != r.GetFloatProperty(child, "width", -1))
                torn = true;
            r.Clear();
        }
    });
    scene->EndGroupMessages();
    settle();
    stop = true;
    reader.join();
    EXPECT_FALSE(torn);
    EXPECT_TRUE(scene->ContainsNode(child));
    EXPECT_EQ(child->width, 3.0f);
    EXPECT_EQ(parent->GetTransform().translation.x, 2.0f);  // the later transform wins
    ASSERT_EQ(child->calls.size(), 1u);
    EXPECT_EQ(child->calls[0], "open");
    EXPECT_EQ(scene->GetProperty(child, "roomId", 9), -1);
}

TEST_F(SceneRoot, GroupsSendOnlyWhatTheyCollected)
{
    settle();
    scene->HoldModificationQueue();
    scene->BeginGroupMessages();
    scene->EndGroupMessages();
    EXPECT_EQ(queued(), 0);
    TestNode* n = TestNode::Create();
    scene->InsertSubNode(scene, n);
    scene->BeginGroupMessages();
    scene->InvokeFunction(n, "open", static_cast<void*>(nullptr));
    scene->EndGroupMessages();
    EXPECT_EQ(queued(), 2);
    scene->SetProperty(n, "width", 1.0f);  // outside any group: dropped with two lines
    EXPECT_TRUE(log.contains("SetProperty - this->setPropertyCmdList == NULL (call begin/end) : width"));
    EXPECT_EQ(queued(), 2);
    scene->ReleaseModificationQueue();
    settle();
    EXPECT_EQ(n->calls.size(), 1u);
}


// A configuration posted as a property is in 3D use from the posting until its batch is done
// (its texture stays loaded for the node that takes it) and leaves it on the main thread.
TEST_F(SceneRoot, AConfigurationPostedAsAPropertyStaysIn3DUseUntilItsBatchIsDone)
{
    UseCountingTable table;
    fw::Seam<IMaterialTable>::Scope scope(&table);
    settle();
    TestNode* n = TestNode::Create();
    scene->InsertSubNode(scene, n);
    auto* config = reinterpret_cast<MConfig*>(0x40);
    scene->HoldModificationQueue();
    scene->BeginGroupMessages();
    scene->SetProperty(n, "mconfig", config);
    scene->SetProperty(n, "mconfig", static_cast<MConfig*>(nullptr));  // nothing to hold
    EXPECT_EQ(table.retained, 1);
    scene->EndGroupMessages();
    EXPECT_EQ(table.released, 0) << "queued, not applied";
    scene->SetProperty(n, "mconfig", config);  // outside a group: dropped, nothing held
    EXPECT_EQ(table.retained, 1);
    scene->ReleaseModificationQueue();
    settle();
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return table.released == 1; }));
    EXPECT_FALSE(table.releasedOffMain);
    EXPECT_EQ(n->calls, (std::vector<std::string>{"set mconfig", "set mconfig"}));
}

TEST_F(SceneRoot, DeletedNodesLoseTheirQueuedCommands)
{
    TestNode* parent = TestNode::Create();
    TestNode* child = TestNode::Create();
    TestNode* other = TestNode::Create();
    scene->InsertSubNode(scene, parent);
    scene->InsertSubNode(parent, child);
    scene->InsertSubNode(scene, other);
    settle();

    // Deleted while its group is open: the entries stay without node.
    scene->BeginGroupMessages();
    scene->SetProperty(child, "width", 5.0f);
    scene->SetProperty(other, "width", 5.0f);
    scene->DeleteNode(parent);
    scene->EndGroupMessages();
    settle();
    EXPECT_FALSE(scene->ContainsNode(parent));
    EXPECT_EQ(other->width, 5.0f);

    // A batch queued before a delete hears of it before it is applied.
    TestNode* late = TestNode::Create();
    scene->InsertSubNode(scene, late);
    settle();
    scene->HoldModificationQueue();
    scene->BeginGroupMessages();
    scene->SetProperty(late, "roomId", 4);
    scene->EndGroupMessages();
    SceneModificationMessage_SetProperty* batch;
    {
        std::lock_guard<std::mutex> g(scene->GetModificationQueue().mutex);
        batch = static_cast<SceneModificationMessage_SetProperty*>(scene->GetModificationQueue().messages.GetLast());
    }
    ASSERT_EQ(batch->GetCommands()->At(0).node, late);
    scene->DeleteNode(late);
    scene->ReleaseModificationQueue();
    settle();
    EXPECT_FALSE(log.contains("SetProperty(int) called for unknown propertyName"));
    EXPECT_FALSE(scene->ContainsNode(late));
}

// Torn down with insertions and then deletions still queued: the insertions are never applied
// and their orphans go with them; the deletions then find nothing left to delete.
TEST_F(SceneRoot, DeletionsQueuedBehindInsertionsNeverAppliedDeleteNothingTwice)
{
    scene->HoldModificationQueue();
    TestNode* parent = TestNode::Create();
    TestNode* child = TestNode::Create();
    parent->AddSubNode(child, true);
    scene->InsertSubNode(scene, parent);
    scene->DeleteNode(child);
    TestNode* single = TestNode::Create();
    scene->InsertSubNode(scene, single);
    scene->DeleteNode(single);
    EXPECT_EQ(TestNode::alive, 3);
    scene->SetRedrawDelegate(nullptr);
    scene->Delete();
    scene = nullptr;
    EXPECT_EQ(TestNode::alive, 0);
}

TEST_F(SceneRoot, DeleteSubNodesOfTypeTakesTheOutermostOnly)
{
    TestNode* holder = TestNode::Create();
    TestNode* outer = TestNode::Create(0, 5);
    TestNode* inner = TestNode::Create(0, 5);
    TestNode* keep = TestNode::Create(0, 2);
    outer->AddSubNode(inner, true);
    holder->AddSubNode(outer, true);
    holder->AddSubNode(keep, true);
    scene->InsertSubNode(scene, holder);
    settle();
    scene->HoldModificationQueue();
    scene->DeleteSubNodesOfType(scene, 5);
    EXPECT_EQ(queued(), 1);
    scene->ReleaseModificationQueue();
    settle();
    EXPECT_TRUE(scene->ContainsNode(keep));
    EXPECT_FALSE(scene->ContainsNode(outer));
    EXPECT_EQ(TestNode::alive, 2);
}

TEST_F(SceneRoot, UpdateBracketsHoldTheLightingLock)
{
    TestNode* n = TestNode::Create();
    scene->InsertSubNode(scene, n);
    settle();
    scene->HoldModificationQueue();
    scene->BeginUpdate(n);
    EXPECT_EQ(scene->GetLightingLockCount(), 2u);
    scene->EndUpdate(n);
    scene->ReleaseModificationQueue();
    settle();
    EXPECT_EQ(scene->GetLightingLockCount(), 0u);
    EXPECT_FALSE(scene->IsInObjectUpdate(n));
    EXPECT_EQ(n->GetUpdateSuspensionCount(), 0);

    // The boxed-array forms walk the array in order.
    auto nodes = fw::Array::create({fw::Value::pointer(n)});
    scene->HoldModificationQueue();
    scene->BeginUpdate(*nodes);
    scene->BeginUpdate(*nodes);  // nested
    scene->ReleaseModificationQueue();
    settleWithLightingLocks(2);
    EXPECT_TRUE(scene->IsInObjectUpdate(n));
    scene->EndUpdate(*nodes);
    scene->EndUpdate(*nodes);
    settle();
    EXPECT_FALSE(scene->IsInObjectUpdate(n));
    EXPECT_EQ(scene->GetLightingLockCount(), 0u);
}

TEST_F(SceneRoot, PropertyAnswersAndCameraRedrawsReachTheMainThread)
{
    TestNode* n = TestNode::Create();
    scene->InsertSubNode(scene, n);
    settle();
    scene->PostGetObjectPropertyMessage(n, "this", receiver.get(), "answer:");
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return receiver->answers > 0; }));
    EXPECT_EQ(receiver->lastAnswer, n);
    // A camera message without an active camera changes nothing but still asks for a redraw.
    fw::RunLoop::main().runFor(0.2);
    const int before = receiver->redraws;
    scene->SetCameraTransform(pilTransform3D<float>::Translation({0, 1, 0}));
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return receiver->redraws > before; }));
    EXPECT_TRUE(receiver->onMainThread);
}

TEST_F(SceneRoot, MessagesLeftAfterStopThreadsAreAppliedByTeardown)
{
    TestNode* a = TestNode::Create();
    TestNode* b = TestNode::Create();
    scene->InsertSubNode(scene, a);
    scene->InsertSubNode(a, b);
    settle();
    scene->StopThreads();
    scene->StopThreads();  // harmless
    scene->SetNodeTransform(b, pilTransform3D<float>::Translation({3, 0, 0}));
    scene->DeleteNode(a);
    scene->SetNodeTransform(b, pilTransform3D<float>::Translation({4, 0, 0}));  // gets its removed target
    EXPECT_EQ(queued(), 3);
    scene->SetRedrawDelegate(nullptr);
    scene->Delete();
    scene = nullptr;
    EXPECT_EQ(TestNode::alive, 0);
}

// A node its owner deletes before its insertion was applied (its document closed first, with no
// scene left to send the deletion through) leaves that insertion: a later run of the queue does
// not put the freed node into the graph, and the teardown does not delete it a second time.
TEST_F(SceneRoot, ANodeDeletedBeforeItsInsertionWasAppliedLeavesTheInsertion)
{
    settle();
    const int before = scene->GetSubNodes().GetCount();
    scene->HoldModificationQueue();
    TestNode* kept = TestNode::Create();
    TestNode* gone = TestNode::Create();
    TestNode* goneStencil = TestNode::Create();
    scene->InsertSubNode(scene, kept);
    scene->InsertSubNode(scene, gone);
    scene->InsertStencilSubNode(kept, goneStencil);
    gone->Delete();
    goneStencil->Delete();
    EXPECT_EQ(TestNode::alive, 1);
    scene->ReleaseModificationQueue();
    settle();
    EXPECT_EQ(kept->GetParent(), scene);
    EXPECT_EQ(scene->GetSubNodes().GetCount(), before + 1) << "the kept node only";

    // Dropped at teardown instead of applied.
    scene->HoldModificationQueue();
    TestNode* held = TestNode::Create();
    TestNode* heldGone = TestNode::Create();
    scene->InsertSubNode(kept, held);
    scene->InsertStencilSubNode(kept, heldGone);
    heldGone->Delete();
    scene->StopThreads();
    scene->SetRedrawDelegate(nullptr);
    scene->Delete();
    scene = nullptr;
    EXPECT_EQ(TestNode::alive, 0);
}

// A node an insertion deletes itself (its parent went before it was inserted) is forgotten by the
// insertions queued after it, as one its owner deletes: a child posted under it goes with it
// instead of being put under the freed node, whether the queue runs or the scene is torn down.
TEST_F(SceneRoot, ANodeAnInsertionDeletesIsForgottenByTheInsertionsAfterIt)
{
    for (const bool teardown : {false, true}) {
        SCOPED_TRACE(teardown ? "torn down" : "applied");
        settle();
        const int before = scene->GetSubNodes().GetCount();
        scene->HoldModificationQueue();
        TestNode* parent = TestNode::Create();
        TestNode* child = TestNode::Create();
        TestNode* grandchild = TestNode::Create();
        scene->InsertSubNode(scene, parent);
        scene->InsertSubNode(parent, child);
        scene->InsertSubNode(child, grandchild);
        parent->Delete();  // its owner's deletion: the child is left to its insertion
        EXPECT_EQ(TestNode::alive, 2);
        if (!teardown) {
            scene->ReleaseModificationQueue();
            settle();
            EXPECT_EQ(TestNode::alive, 0) << "the grandchild went with the child";
            EXPECT_EQ(scene->GetSubNodes().GetCount(), before);
            continue;
        }
        scene->StopThreads();
        scene->SetRedrawDelegate(nullptr);
        scene->Delete();
        scene = nullptr;
        EXPECT_EQ(TestNode::alive, 0);
    }
}

TEST_F(SceneRoot, IntersectionQueriesAnswerTheNearestNodeOfTheType)
{
    TestNode* root = TestNode::Create(0, 4);
    TestNode* mesh = TestNode::Create(0, 5);
    root->rayHit = mesh;
    scene->InsertSubNode(scene, root);
    scene->InsertSubNode(root, mesh);
    settle();
    const Ray down({0, 100, 0}, {0, -1, 0});
    // Answers come in posting order: the misses send nothing, so each marker query's answer
    // is the next one seen.
    auto ask = [&](int type, void* extra) {
        const size_t before = receiver->answerLog.size();
        scene->PostPropertyMessage(new GetObjectPropertyMessage_Intersection(type, root, "this", down, true,
                                                                             receiver.get(), "answer:", extra));
        scene->PostPropertyMessage(new GetObjectPropertyMessage(scene, "this", receiver.get(), "answer:"));
        EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] {
            return receiver->answerLog.size() > before && receiver->answerLog.back() == scene;
        }));
        const int count = int(receiver->answerLog.size() - before);
        return std::make_pair(count, receiver->answerLog[before]);
    };
    auto [count, value] = ask(4, nullptr);  // the hit mesh's object root above it
    EXPECT_EQ(count, 2);
    EXPECT_EQ(value, root);
    EXPECT_TRUE(root->lastQuery.skipSeeThrough);
    EXPECT_TRUE(root->lastQuery.skipTransparent);
    EXPECT_TRUE(std::isinf(root->lastQuery.maxDistanceSquared));
    EXPECT_EQ(root->lastRayAzimuth, down.azimuth);

    int extra = 0;
    std::tie(count, value) = ask(5, &extra);  // with an extra pointer: a pair the receiver owns
    ASSERT_EQ(count, 2);
    auto* pair = static_cast<pilMutableArray<void*>*>(value);
    ASSERT_EQ(pair->GetCount(), 2);
    EXPECT_EQ((*pair)[0], mesh);
    EXPECT_EQ((*pair)[1], &extra);
    delete pair;

    EXPECT_EQ(ask(3, nullptr).first, 1);  // no node of the type above the hit
    root->rayHit = nullptr;
    EXPECT_EQ(ask(4, nullptr).first, 1);  // a miss
}

TEST_F(SceneRoot, StairRoomsAndColourBlocksTravelInTheBatch)
{
    TestNode* n = TestNode::Create();
    scene->InsertSubNode(scene, n);
    scene->BeginGroupMessages();
    scene->SetProperty(n, "stairModelRoomId", std::make_unique<StairModelCGIDDesc>(StairModelCGIDDesc{"F2", 7}));
    std::unique_ptr<float[]> block(new float[3]{0.25f, 0.5f, 1.0f});
    scene->SetProperty(n, "color", std::move(block));
    scene->EndGroupMessages();
    settle();
    EXPECT_EQ(n->stair.floorUnique, "F2");
    EXPECT_EQ(n->stair.cgid, 7);
    EXPECT_EQ(n->colour.g, 0.5f);
    EXPECT_EQ(n->colour.b, 1.0f);
    // Outside a group the record is dropped with the log line.
    scene->SetProperty(n, "stairModelRoomId", std::make_unique<StairModelCGIDDesc>());
    EXPECT_TRUE(log.contains("SetProperty - this->setPropertyCmdList == NULL ( call begin/end )"));
    EXPECT_EQ(queued(), 0);
}

TEST_F(SceneRoot, MaterialSelectionAndPointerMessages)
{
    TestNode* n = TestNode::Create();
    TestNode* root = TestNode::Create();
    root->objectRoot = true;
    scene->InsertSubNode(scene, root);
    scene->InsertSubNode(root, n);
    settle();

    // Kinds, numbers and which of them hold the lighting back while queued.
    SceneModificationMessage_SetMaterial material(scene, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.contains("SceneModificationMessage_SetMaterial - fpMaterialNode"));
    SceneModificationMessage_SelectionChanged selection(scene, nullptr);
    EXPECT_EQ(material.GetTypeString(), "SetMaterial");
    EXPECT_EQ(material.GetMessageType(), 5);
    EXPECT_FALSE(material.LocksLighting());
    EXPECT_EQ(selection.GetTypeString(), "SelectionChanged");
    EXPECT_EQ(selection.GetMessageType(), 33);
    EXPECT_FALSE(selection.LocksLighting());

    // The same (absent) selection again posts nothing.
    scene->HoldModificationQueue();
    scene->OnSelectionChanged(nullptr);
    EXPECT_EQ(queued(), 0);
    scene->SetMaterial(n, nullptr, nullptr);
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(scene->GetLightingLockCount(), 0u);
    scene->ReleaseModificationQueue();
    settle();

    // A move over a node of the scene hovers it and its object root; off the scene clears it.
    fw::RunLoop::main().runFor(0.2);  // redraws still on their way
    const int redraws = receiver->redraws;
    SceneMouseHit hit;
    hit.node = n;
    hit.point = {1, 2, 3};
    scene->ApplyMouseMove(hit, nullptr, {});
    EXPECT_EQ(scene->GetHoveredNode(), n);
    EXPECT_EQ(scene->GetHoveredObjectRootNode(), root);
    EXPECT_EQ(scene->GetMousePosition().z, 3.0f);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return receiver->redraws > redraws; }));
    TestNode* outside = TestNode::Create();
    hit.node = outside;
    scene->ApplyMouseMove(hit, nullptr, {});
    EXPECT_EQ(scene->GetHoveredNode(), nullptr);
    EXPECT_EQ(scene->GetHoveredObjectRootNode(), nullptr);
    outside->Delete();
}

TEST_F(SceneRoot, PropertiesOfTheSceneRoot)
{
    EXPECT_FALSE(scene->GetProperty("groundPlaneEnabled", true));
    EXPECT_FALSE(scene->SetProperty(QString("groundPlaneEnabled"), true));  // lighting unaffected
    EXPECT_TRUE(scene->GetProperty("groundPlaneEnabled", false));
    EXPECT_TRUE(scene->SetProperty(QString("globalLightIntensity"), 0.5f));
    EXPECT_EQ(scene->GetGlobalLightIntensity(), 0.5f);
    EXPECT_FALSE(scene->SetProperty(QString("unknown"), 0.5f));
    EXPECT_TRUE(log.contains("SetProperty(float) called for unknown propertyName"));
}

TEST(SceneRootInput, ClicksReachTheOwnerOnTheMainThread)
{
    fw::LogCapture log;
    auto owner = fw::make<SceneTestReceiver>();
    SceneNode* scene = SceneNode::CreateInstance(owner.get(), false, nullptr);
    TestNode* root = TestNode::Create();
    root->objectRoot = true;
    TestNode* n = TestNode::Create();
    TestNode* loose = TestNode::Create();
    root->AddSubNode(n, false);
    SceneMouseHit hit;
    hit.node = n;
    scene->ApplyMouseClick(hit);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return owner->clicks == 1; }));
    ASSERT_EQ(owner->lastClick.size(), 2u);
    EXPECT_EQ(owner->lastClick[0], root);
    EXPECT_EQ(owner->lastClick[1], n);
    hit.node = loose;  // outside any object root: logged, not reported
    scene->ApplyMouseClick(hit);
    EXPECT_TRUE(log.contains("no ObjectRootNode found forObjectNode"));
    hit.node = nullptr;  // nothing hit: an empty array
    scene->ApplyMouseClick(hit);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return owner->clicks == 2; }));
    EXPECT_TRUE(owner->lastClick.empty());
    EXPECT_TRUE(owner->onMainThread);
    root->Delete();
    loose->Delete();
    scene->SetRedrawDelegate(nullptr);
    scene->Delete();
}

// A delegate that, while its last reference goes, still gets redraw requests until it clears
// itself from the scene, as a closing document's scene does.
struct DyingDelegate : fw::Object, ISceneRedrawDelegate {
    static inline std::atomic<int> destroyed{0};
    void onSceneNeedsRedraw() override {}
    SceneNode* scene = nullptr;
    ~DyingDelegate() override
    {
        ++destroyed;
        scene->RequestRedraw();
        // The loops get their chance to forward the request to a delegate on its way out.
        for (int i = 0; i < 100 && scene->IsRedrawRequested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        scene->SetRedrawDelegate(nullptr);
    }
};

TEST(SceneRootLifetime, ADelegateGoingAwayIsNeverRevivedByARedrawRequest)
{
    DyingDelegate::destroyed = 0;
    SceneNode* scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    {
        auto delegate = fw::make<DyingDelegate>();
        delegate->scene = scene;
        scene->SetRedrawDelegate(delegate.get());
    }
    // A forwarded request would have held the delegate again and destroyed it a second time here.
    fw::RunLoop::main().runFor(0.2);
    EXPECT_EQ(DyingDelegate::destroyed.load(), 1);
    scene->Delete();
}

TEST(SceneRootLifetime, AThousandScenesLeaveNoThreadOrSlotBehind)
{
    fw::LogCapture log;
    const int threadsBefore = steadyThreadCount();
    for (int i = 0; i < 1000; ++i) {
        SceneNode* s = SceneNode::CreateInstance(nullptr, false, nullptr);
        ASSERT_NE(s, nullptr);
        TestNode* n = TestNode::Create();
        s->InsertSubNode(s, n);
        s->SetRedrawDelegate(nullptr);
        s->Delete();
    }
    // A joined thread may still be listed for a moment while the kernel reaps it.
    for (int i = 0; i < 200 && threadCount() > threadsBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_EQ(SceneNode::Pool().BlockCount(), 0);
    EXPECT_EQ(TestNode::Pool().BlockCount(), 0);
    EXPECT_EQ(TestNode::alive, 0);
}

TEST_F(SceneRoot, DeletingANodeInAnOpenUpdateBracketUnlocksLighting)
{
    TestNode* n = TestNode::Create();
    scene->InsertSubNode(scene, n);
    settle();
    scene->BeginUpdate(n);
    scene->BeginUpdate(n);  // nested, never ended
    settleWithLightingLocks(2);
    ASSERT_TRUE(scene->IsInObjectUpdate(n));
    scene->DeleteNode(n);
    settle();
    EXPECT_EQ(scene->GetLightingLockCount(), 0u);
    EXPECT_FALSE(scene->IsInObjectUpdate(n));
}

// Deletions queued together: the first to reach a subtree forgets those queued for any node
// below it (also one queued twice), so each node goes once, whichever comes first.
TEST_F(SceneRoot, ADeletionForgetsTheQueuedDeletionsOfEveryNodeOfItsSubtree)
{
    TestNode* parent = TestNode::Create();
    TestNode* a = TestNode::Create();
    TestNode* b = TestNode::Create();
    TestNode* grandchild = TestNode::Create();
    TestNode* late = TestNode::Create();
    TestNode* lateChild = TestNode::Create();
    TestNode* keep = TestNode::Create();
    scene->InsertSubNode(scene, parent);
    scene->InsertSubNode(parent, a);
    scene->InsertSubNode(parent, b);
    scene->InsertSubNode(a, grandchild);
    scene->InsertSubNode(scene, late);
    scene->InsertSubNode(late, lateChild);
    scene->InsertSubNode(scene, keep);
    settle();
    ASSERT_EQ(TestNode::alive, 7);
    scene->HoldModificationQueue();
    scene->DeleteNode(parent);
    scene->DeleteNode(grandchild);
    scene->DeleteNode(a);
    scene->DeleteNode(a);
    scene->DeleteNode(b);
    scene->DeleteNode(lateChild);  // before its parent: applied first, the parent's still comes
    scene->DeleteNode(late);
    scene->ReleaseModificationQueue();
    settle();
    EXPECT_EQ(TestNode::alive, 1);
    EXPECT_TRUE(scene->ContainsNode(keep));
    EXPECT_FALSE(scene->ContainsNode(parent));
    EXPECT_FALSE(scene->ContainsNode(late));
}
