// The visible-object sets: membership and owned handles, copies taking the handles over, the
// graph's installed set with its cached box.
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/SceneNodeRefs.h"
#include "Platform/Core/Log.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A preview proxy: the set that holds it destroys it.
class HandleNode : public ObjectNode {
public:
    // The pool is made on first use and never freed, so it is still there for handles that are
    // destroyed late at exit.
    static MemoryPool<HandleNode>& Pool()
    {
        static auto* pool = new MemoryPool<HandleNode>;
        return *pool;
    }
    // The handle is built in memory from the pool, so it has to go through Delete(), which gives
    // the memory back there. Plain delete must not be used on it.
    static HandleNode* Create(ObjectNode* owner = nullptr)
    {
        auto* h = new (Pool().Alloc()) HandleNode;
        h->owner = owner;
        ++alive;
        return h;
    }
    ~HandleNode() override { --alive; }
    void Delete() override { DeleteInto(this, Pool()); }
    bool IsVisibleObjectHandle() const override { return true; }
    // A handle without an owner stands for itself, so callers need not check for null.
    ObjectNode* GetOwnerNode() override { return owner ? owner : this; }
    ObjectNode* owner = nullptr;
    static int alive;
};
int HandleNode::alive = 0;

// Two plain nodes that no set owns. Declare it before a set in the same scope: the set is then
// destroyed first, while its nodes still exist.
struct Nodes {
    TestNode* a = TestNode::Create();
    TestNode* b = TestNode::Create();
    ~Nodes()
    {
        a->Delete();
        b->Delete();
    }
};

// The box is centred on the origin, so a size of 100 reaches from -50 to 50 on each axis.
MeshNode* cube(const pilVector3D<float>& size)
{
    MeshCreator builder;
    builder.AddCube({0, 0, 0}, size, nullptr, nullptr, nullptr);
    return MeshNode::Create(1, builder, 0, 0);
}
}  // namespace

TEST(InspectorObjectNodeSet, KeepsEachNodeOnceAndOwnsOnlyHandles)
{
    Nodes n;
    // The counter is shared by all the tests, so they compare with its value at their start.
    const int before = HandleNode::alive;
    {
        InspectorObjectNodeSet set;
        HandleNode* h = HandleNode::Create();
        set.AddObject(n.a);
        set.AddObject(n.a);
        set.AddObject(h);
        set.AddObject(h);
        set.AddObject(nullptr);
        // The node, the handle and null: repeats add nothing, but null counts as a member like any
        // other.
        EXPECT_EQ(set.GetCount(), 3);
        EXPECT_EQ(set.GetOwnedHandleCount(), 1);
        EXPECT_TRUE(set.Contains(n.a));
        EXPECT_TRUE(set.Contains(nullptr));
        EXPECT_FALSE(set.Contains(n.b));
        set.RemoveObject(h);  // destroys the handle
        EXPECT_EQ(HandleNode::alive, before);
        EXPECT_EQ(set.GetCount(), 2);
        fw::LogCapture log;
        // Removing a node that is not in the set is only logged.
        set.RemoveObject(n.b);
        EXPECT_TRUE(log.contains("Remove - removing from ExpandableSet failed"));
        set.AddObject(HandleNode::Create());
    }
    EXPECT_EQ(HandleNode::alive, before);  // the destructor destroyed the one left
}

TEST(InspectorObjectNodeSet, GrowsPastTwentyInInsertionOrder)
{
    std::vector<TestNode*> nodes;
    InspectorObjectNodeSet set;
    for (int i = 0; i < 45; ++i) {
        nodes.push_back(TestNode::Create());
        set.AddObject(nodes.back());
    }
    ASSERT_EQ(set.GetCount(), 45);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(set[i], nodes[size_t(i)]);
    // The set does not own plain nodes. It is emptied before they are deleted, so that it is not
    // left with pointers to nodes that are gone.
    set.ClearObjects();
    EXPECT_EQ(set.GetCount(), 0);
    for (TestNode* t : nodes)
        t->Delete();
}

TEST(InspectorObjectNodeSet, IndexOutsideTheSetLogsAndAnswersNull)
{
    Nodes n;
    InspectorObjectNodeSet set(n.a);
    // The set holds one object, so 1 is the first index past its end. That line reports the index
    // and the count, the one for a negative index only the index.
    struct Case {
        int index;
        const char* line;
    } cases[] = {{-1, "operator[] - index < 0 : -1"}, {1, "operator[] - index >= object count : 1, 1"}};
    for (const Case& c : cases) {
        fw::LogCapture log;
        EXPECT_EQ(set[c.index], nullptr);
        EXPECT_TRUE(log.contains(c.line)) << c.index;
    }
    EXPECT_EQ(set[0], n.a);
}

TEST(InspectorObjectNodeSet, CopyTakesOverTheHandlesAndAssignmentIsRefused)
{
    Nodes n;
    const int before = HandleNode::alive;
    // Both sets are on the heap so that the test can choose which goes first, the source before
    // the copy.
    auto* source = new InspectorObjectNodeSet;
    source->AddObject(n.a);
    source->AddObject(HandleNode::Create());
    // Copying changes the source: it hands over the ownership of its handles while its list of
    // objects stays as it was.
    auto* copy = new InspectorObjectNodeSet(*source);
    EXPECT_EQ(copy->GetOwnedHandleCount(), 1);
    EXPECT_EQ(source->GetOwnedHandleCount(), 0);
    EXPECT_EQ(source->GetCount(), 2);  // the source keeps its objects
    // Equality looks at the members alone; who owns the handles does not count.
    EXPECT_TRUE(*copy == *source);
    delete source;
    EXPECT_EQ(HandleNode::alive, before + 1);  // the source destroyed nothing
    InspectorObjectNodeSet other(n.b);
    {
        fw::LogCapture log;
        other = *copy;
        EXPECT_TRUE(log.contains("operator= - call forbidden! 'copy not supported'"));
    }
    // The refused assignment leaves the target as it was, with n.b as its one object.
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_FALSE(other == *copy);
    delete copy;
    EXPECT_EQ(HandleNode::alive, before);
}

TEST(InspectorObjectNodeSet, EqualityIgnoresOrderButNotMembers)
{
    Nodes n;
    InspectorObjectNodeSet ab, ba, a;
    ab.AddObject(n.a);
    ab.AddObject(n.b);
    ba.AddObject(n.b);
    ba.AddObject(n.a);
    a.AddObject(n.a);
    EXPECT_TRUE(ab == ba);
    EXPECT_FALSE(ab == a);
    // With null added, both sets count 2, so comparing counts alone would wrongly call them equal.
    a.AddObject(nullptr);
    EXPECT_FALSE(ab == a);  // same count, other members
}

TEST(SceneNodeRefs, InstalledCopyOwnsTheHandlesAndAnEqualSetChangesNothing)
{
    SceneNodeRefs refs;
    MeshNode* mesh = cube({100, 100, 100});
    Nodes n;
    const int before = HandleNode::alive;
    {
        InspectorObjectNodeSet first;
        first.AddObject(mesh);
        first.AddObject(HandleNode::Create());
        refs.SetVisibleObjects(first);
        // Installing a set goes through a copy, so the caller's set no longer owns the handle and
        // can go out of scope without destroying it.
        EXPECT_EQ(first.GetOwnedHandleCount(), 0);
    }
    EXPECT_EQ(HandleNode::alive, before + 1);  // now the installed copy's
    {
        InspectorObjectNodeSet meshOnly(mesh);
        refs.SetVisibleObjects(meshOnly);  // differs: the old set and its handle go
    }
    EXPECT_EQ(HandleNode::alive, before);
    // Asking for the box measures and caches it while the mesh still lies at the origin.
    const AABB box = refs.GetVisibleObjectsAABB();
    ASSERT_FALSE(box.IsEmpty());
    // Moving the mesh itself does not touch the cached box; the checks below rely on that.
    mesh->SetTransform(pilTransform3D<float>::Translation({1000, 0, 0}));
    {
        InspectorObjectNodeSet equal(mesh);
        refs.SetVisibleObjects(equal);
    }
    EXPECT_EQ(refs.GetVisibleObjectsAABB(), box);  // the old box stays
    {
        InspectorObjectNodeSet other(mesh);
        other.AddObject(n.a);
        refs.SetVisibleObjects(other);
    }
    EXPECT_NE(refs.GetVisibleObjectsAABB(), box);  // a new set is measured anew
    // The nodes in n are destroyed before refs, which was declared first, and the mesh is deleted
    // on the next line. Clearing now leaves refs with no pointer to any of them.
    refs.ClearVisibleObjects();
    mesh->Delete();
}

TEST(SceneNodeRefs, RemovingTheLastObjectLiftsTheRestriction)
{
    SceneNodeRefs refs;
    Nodes n;
    HandleNode* handle = HandleNode::Create(n.b);  // renders n.b for the preview
    InspectorObjectNodeSet set;
    set.AddObject(n.a);
    set.AddObject(handle);
    refs.SetVisibleObjects(set);
    refs.RemoveVisibleObject(n.b);  // found through the handle's owner node
    EXPECT_EQ(refs.GetVisibleObjectCount(), 1);
    EXPECT_FALSE(refs.ContainsVisibleObject(handle));
    // Taking out the last object drops the set itself. An empty set would mean that nothing is
    // visible, while no set means no restriction.
    refs.RemoveVisibleObject(n.a);
    EXPECT_FALSE(refs.HasVisibleObjectSet());
    EXPECT_EQ(refs.GetVisibleObjectCount(), 0);
    EXPECT_TRUE(refs.GetVisibleObjectsAABB().IsEmpty());
    fw::LogCapture log;
    ObjectNode* out[1] = {n.a};
    refs.FetchVisibleObjects(out, 1);
    EXPECT_TRUE(log.contains("FetchVisibleObjects - this->visibleObjects == NULL"));
}

TEST(SceneNodeRefs, FetchWithAWrongCountLogsAndPadsWithNull)
{
    SceneNodeRefs refs;
    Nodes n;
    InspectorObjectNodeSet set(n.a);
    refs.SetVisibleObjects(set);
    // Filled with a node that is not in the set, so a slot the call left untouched would be
    // noticed.
    ObjectNode* out[3] = {n.b, n.b, n.b};
    fw::LogCapture log;
    refs.FetchVisibleObjects(out, 3);
    // The line gives the count asked for and then the count held. The one object is still
    // delivered, and the two spare slots become null.
    EXPECT_TRUE(log.contains("FetchVisibleObjects - invalid fpObjectCount : 3, 1"));
    EXPECT_EQ(out[0], n.a);
    EXPECT_EQ(out[1], nullptr);
    EXPECT_EQ(out[2], nullptr);
}

TEST(SceneNodeRefs, TwoObjectsUniteInSceneSpaceOneTurnedObjectIsMeasuredInItsOwnAxes)
{
    MeshNode* left = cube({100, 100, 100});
    MeshNode* right = cube({100, 100, 100});
    left->SetTransform(pilTransform3D<float>::Translation({-200, 0, 0}));
    right->SetTransform(pilTransform3D<float>::Translation({300, 50, 0}));
    SceneNodeRefs refs;
    {
        InspectorObjectNodeSet both;
        both.AddObject(left);
        both.AddObject(right);
        refs.SetVisibleObjects(both);
    }
    const AABB u = refs.GetVisibleObjectsAABB();
    // -200 - 50 on the left, and 300 + 50 on the right; the top is the raised right cube's, 50 +
    // 50 = 100.
    EXPECT_FLOAT_EQ(u.minX, -250);
    EXPECT_FLOAT_EQ(u.maxX, 350);
    EXPECT_FLOAT_EQ(u.maxY, 100);
    // Turned 45 degrees about y and moved: in scene space its box would be sqrt(2) wider.
    pilTransform3D<float> turn;
    const float c = std::cos(float(M_PI) / 4), s = std::sin(float(M_PI) / 4);
    turn.xAxis = {c, 0, -s};
    turn.zAxis = {s, 0, c};
    turn.translation = {500, 0, 0};
    right->SetTransform(turn);
    {
        InspectorObjectNodeSet one(right);
        refs.SetVisibleObjects(one);
    }
    const AABB own = refs.GetVisibleObjectsAABB();
    // Neither the turn nor the shift of 500 shows in the box. In scene space x would run from
    // about 429 to 571, which is 500 ± 70.7.
    EXPECT_NEAR(own.minX, -50, 1e-3);
    EXPECT_NEAR(own.maxX, 50, 1e-3);
    EXPECT_NEAR(own.maxZ, 50, 1e-3);
    // Cached until invalidated.
    right->SetTransform(pilTransform3D<float>::Translation({0, 0, 0}));
    EXPECT_EQ(refs.GetVisibleObjectsAABB(), own);
    // Cleared before the meshes are deleted, because the installed set still points at the right
    // one.
    refs.ClearVisibleObjects();
    left->Delete();
    right->Delete();
}
