/*
 * Locks scenes through read and write contexts and checks what these allow, refuse or only log. A
 * context takes its lock when built with a scene, or later through Lock, and gives it up in Clear;
 * until then a thread holding a read context cannot open another. The fixture gives each test a
 * fresh scene and a log capture, and checks after deleting the scene that no test node is left.
 * The scene's own threads may take read locks too, so the tests poll for an unlocked state instead
 * of looking once.
 */
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Base/pilException.h"
#include "Platform/Core/Log.h"

#include <chrono>
#include <thread>
#include "SceneTestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

struct SceneContexts : ::testing::Test {
    void SetUp() override
    {
        scene = SceneNode::CreateInstance(nullptr, false, nullptr);
        scene->SetRedrawDelegate(nullptr);
    }
    void TearDown() override
    {
        scene->Delete();
        // Nodes inserted into the scene must have gone with it. A node that a test never inserts
        // has to be deleted by that test, or this count stays above 0.
        EXPECT_EQ(TestNode::alive, 0);
    }
    // A member, so it is already capturing when SetUp creates the scene. Checks must therefore
    // look for particular text and not for an empty log.
    fw::LogCapture log;
    SceneNode* scene = nullptr;
};

}  // namespace

TEST_F(SceneContexts, SecondReadContextOnOneThreadFailsBeforeLocking)
{
    ObjectNodeReadContext first(scene);
    // A different scene, to show that the limit is one read context per thread and not one per
    // scene.
    SceneNode* other = SceneNode::CreateInstance(nullptr, false, nullptr);
    other->SetRedrawDelegate(nullptr);
    int thrown = 0;
    const std::string out = captureStdout([&] {
        try {
            ObjectNodeReadContext second(other);
        } catch (int e) {
            thrown = e;
        }
    });
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(out, "ERROR: Locking ObjectNodeReadContext created while another context is still locked in the same "
                   "thread!\n");
    // The refused context locked nothing; the graph's own threads may hold a read lock a moment.
    bool unlocked = false;
    // Waits for at most 300 * 10 ms, about 3 s. The match depends on the exact padding in the text
    // from Describe, so a change to that layout makes the wait fail.
    for (int i = 0; i < 300 && !unlocked; ++i) {
        unlocked = other->GetLock().Describe().contains("readLockCount                : 0 ");
        if (!unlocked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(unlocked);
    // The refusal must leave the thread's first context untouched and still holding its scene.
    EXPECT_EQ(first.GetLockedScene(), scene);
    first.Clear();
    EXPECT_FALSE(ObjectNodeReadContext::IsThreadRegistered());
    {
        ObjectNodeReadContext again(other);  // after Clear a new one succeeds
        again.Clear();
    }
    // The fixture deletes only its own scene, so this one is deleted here, after both contexts on
    // it are finished.
    other->Delete();
}

TEST_F(SceneContexts, ForgottenClearAndNullScenes)
{
    {
        // A context without a scene holds no lock, and clearing it is still allowed and logs no
        // complaint.
        ObjectNodeReadContext none(nullptr);
        none.Clear();
    }
    EXPECT_FALSE(log.contains("call forbidden"));
    {
        ObjectNodeReadContext forgotten(scene, true);
    }
    EXPECT_TRUE(log.contains("~ObjectNodeReadContext - call forbidden! ''Clear()' not called explicitly'"));
    // The scene's own lighting thread may hold a read lock for a moment: the forgotten one must
    // be gone once that thread lets go.
    bool released = false;
    for (int i = 0; i < 2000 && !released; ++i) {
        released = scene->GetLock().Describe().contains("readLockCount                : 0 ");
        if (!released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(released);
    // The destructor must also undo the thread's registration, or the next read context on this
    // thread would be refused.
    EXPECT_FALSE(ObjectNodeReadContext::IsThreadRegistered());
    ObjectNodeReadContext ctx(nullptr);
    ctx.Lock(scene);
    // Locking again is refused even for the scene already held. The first lock survives the
    // exception, so Clear is still needed.
    EXPECT_THROW(ctx.Lock(scene), int);
    ctx.Clear();
}

TEST_F(SceneContexts, TransformChecksMembership)
{
    TestNode* inside = TestNode::Create();
    TestNode* outside = TestNode::Create();
    {
        ObjectNodeWriteContext w(scene);
        w.InsertSubNode(scene, inside);
        w.Transform(inside, pilTransform3D<float>::Translation({1, 2, 3}));
        EXPECT_EQ(inside->GetTransform().translation, (pilVector3D<float>{1, 2, 3}));
        try {
            w.Transform(outside, pilTransform3D<float>::Identity());
            // Reached only if Transform failed to throw; without it a missing check would pass
            // unnoticed.
            ADD_FAILURE();
        } catch (const pilException& e) {
            EXPECT_EQ(e.GetType(), 1);
            EXPECT_EQ(e.GetMessage(), "ObjectNode is not a subNode of the locked SceneNode");
        }
        // A null node is logged together with the property's name and does not throw, unlike the
        // foreign node above.
        w.SetProperty(nullptr, "width", 2.0f);
        EXPECT_TRUE(log.contains("SetProperty - fpObjectNode == NULL ( width )"));
        w.Clear();
    }
    ObjectNodeWriteContext detached(nullptr);
    try {
        detached.Transform(outside, pilTransform3D<float>::Identity());
        ADD_FAILURE();
    } catch (const pilException& e) {
        EXPECT_EQ(e.GetMessage(), "ObjectNodeModificationContext is invalid");
    }
    detached.SetPosition(outside, {4, 0, 0});  // nodes of no scene still work
    EXPECT_EQ(outside->GetTransform().translation.x, 4.0f);
    // Never inserted, so deleting the scene would not free it and the count in TearDown would be
    // 1.
    outside->Delete();
}

TEST_F(SceneContexts, DetailMaterialsAndRayForwards)
{
    TestNode* n = TestNode::Create();
    TestNode* hit = TestNode::Create();
    ObjectNodeWriteContext w(scene);
    w.InsertSubNode(scene, n);
    w.InsertSubNode(n, hit);
    w.SetDetailMaterial(n, nullptr, nullptr);
    ASSERT_EQ(n->calls.size(), 2u);  // the table before the configuration taken from it
    EXPECT_EQ(n->calls[0], "set materialConfig");
    EXPECT_EQ(n->calls[1], "set mconfig");
    w.SetDetailMaterial(nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.contains("SetDetailMaterial - fpDetailMapNode == NULL"));
    w.UpdateMesh(nullptr, nullptr, 0);
    EXPECT_TRUE(log.contains("UpdateMesh - fpMeshNode == NULL"));

    const Ray ray({0, 0, 0}, {1, 0, 0});
    float distance = 50;
    EXPECT_FALSE(w.GetFirstRayIntersectedObjectNode(n, ray, distance));
    // The distance passed in limits the search and reaches the node squared: 50 * 50 = 2500. A
    // miss leaves the caller's value at 50.
    EXPECT_EQ(n->lastQuery.maxDistanceSquared, 2500.0f);
    EXPECT_EQ(distance, 50.0f);
    n->rayHit = hit;
    EXPECT_TRUE(w.GetFirstRayIntersectedObjectNode(n, ray, distance));
    EXPECT_EQ(distance, 1.0f);  // the hit's distance
    RayHitRecord record;
    EXPECT_EQ(w.GetFirstRayIntersection(n, ray, record, true), hit);
    // This call takes no distance, so the query must be unlimited and not reuse the limit of the
    // one before.
    EXPECT_TRUE(std::isinf(n->lastQuery.maxDistance));
    EXPECT_TRUE(n->lastQuery.skipSeeThrough);
    w.Clear();
}

// Readers through read contexts and writers through write contexts on many threads never
// see a half-done change.
TEST_F(SceneContexts, ManyThreadsReadAndWriteWithoutTornState)
{
    TestNode* a = TestNode::Create();
    TestNode* b = TestNode::Create();
    {
        ObjectNodeWriteContext w(scene);
        w.InsertSubNode(scene, a);
        w.InsertSubNode(scene, b);
        w.Clear();
    }
    // Atomic because four reader threads may set it at once.
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    constexpr int kRounds = 400;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                ObjectNodeReadContext r(scene, t % 2 == 0);
                // Writers set both widths and the x of a to one value under a single lock. Any
                // difference between the three means a reader got in halfway through a change.
                const float wa = r.GetFloatProperty(a, "width", -1);
                const float wb = r.GetFloatProperty(b, "width", -1);
                if (wa != wb || r.GetWorldTransform(a).translation.x != wa)
                    torn = true;
                r.Clear();
            }
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                ObjectNodeWriteContext w(scene);
                // Each write has its own value: thread 0 uses 0 to 399 and thread 1 uses 400 to
                // 799, so a mix of two writes cannot look consistent. All are whole numbers that a
                // float holds exactly, which allows comparing with !=.
                const float v = float(t * kRounds + i);
                w.SetProperty(a, "width", v);
                w.SetPosition(a, {v, 0, 0});
                w.SetProperty(b, "width", v);
                w.Clear();
            }
        });
    // Joining comes before reading the result and before TearDown deletes the scene the threads
    // use.
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(torn);
}
