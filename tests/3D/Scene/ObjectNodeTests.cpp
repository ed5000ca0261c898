/*
 * Exercises the tree that scene nodes form, without drawing: transforms passed down from parents,
 * adding and moving sub-nodes, stencil marks, inherited rooms, properties, logging and the notice
 * of deletion. The nodes are TestNodes, which count how many are alive. Parents delete their
 * ordinary sub-nodes, so a test deletes its roots, and separately a stencil left over from a
 * deleted parent. The fixture then expects the count to be back at zero.
 */
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Platform/Core/Log.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

pilTransform3D<float> translation(float x, float y, float z) { return pilTransform3D<float>::Translation({x, y, z}); }

struct Fixture : ::testing::Test {
    // Runs after each test, so a node that a test forgets, or that a parent fails to delete, is
    // reported with the test that left it.
    void TearDown() override { EXPECT_EQ(TestNode::alive, 0); }
};
using ObjectNodeTree = Fixture;

}  // namespace

TEST_F(ObjectNodeTree, WorldTransformIsLocalThenParentAndCachesDrop)
{
    TestNode* root = TestNode::Create();
    TestNode* child = TestNode::Create();
    root->AddSubNode(child, true);
    root->SetTransform(translation(10, 0, 0));
    child->SetTransform(pilTransform3D<float>::Scale({2, 2, 2}));
    // The child's scale comes first and the root's shift second: 1 * 2 + 10 = 12. The other order
    // would give 22. The call also fills the cache that the next check looks at.
    EXPECT_EQ(child->GetWorldTransform().TransformPoint({1, 0, 0}), (pilVector3D<float>{12, 0, 0}));
    EXPECT_TRUE(child->GetFlags() & ObjectNode::WorldTransformValid);
    EXPECT_FALSE(child->GetFlags() & ObjectNode::IdentityTransform);
    // The same transform again invalidates nothing.
    root->SetTransform(translation(10, 0, 0));
    EXPECT_TRUE(child->GetFlags() & ObjectNode::WorldTransformValid);
    // The new position replaces the old shift of 10 in x instead of adding to it, so the child's
    // origin lands on (0, 5, 0).
    root->SetPosition({0, 5, 0});
    EXPECT_FALSE(child->GetFlags() & ObjectNode::WorldTransformValid);
    EXPECT_EQ(child->GetWorldTransform().TransformPoint({0, 0, 0}), (pilVector3D<float>{0, 5, 0}));
    const pilTransform3D<float> inv = child->GetInverseWorldTransform();
    // The way back undoes the shift and then the scale: (2, 7, 0) becomes (2, 2, 0) and then (1,
    // 1, 0).
    EXPECT_EQ(inv.TransformPoint({2, 7, 0}), (pilVector3D<float>{1, 1, 0}));
    pilTransform3D<float> rel;
    EXPECT_TRUE(ObjectNode::GetTransformRelativeTo(child, root, rel));
    EXPECT_EQ(rel, child->GetTransform());
    // The root does not lie below the child, so there is no relative transform and the call
    // answers false.
    EXPECT_FALSE(ObjectNode::GetTransformRelativeTo(root, child, rel));
    root->Delete();
}

TEST_F(ObjectNodeTree, AddingMovesAndKeepsOrder)
{
    TestNode* a = TestNode::Create();
    TestNode* b = TestNode::Create();
    TestNode* x = TestNode::Create();
    TestNode* y = TestNode::Create();
    TestNode* z = TestNode::Create();
    a->AddSubNode(x, true);
    a->AddSubNode(y, true);
    a->AddSubNode(x, true);  // already its parent: stays first
    EXPECT_EQ(a->GetSubNodes().GetFirst(), x);
    a->AddSubNodeBefore(z, y, true);
    EXPECT_EQ(x->GetNext(), z);
    EXPECT_EQ(z->GetNext(), y);
    // No removal from a is needed first: adding takes the node out of its old parent's list, which
    // goes from three to two.
    b->AddSubNode(z, true);  // moves
    EXPECT_EQ(a->GetSubNodes().GetCount(), 2);
    EXPECT_EQ(z->GetParent(), b);
    EXPECT_TRUE(ObjectNode::ContainsSubNode(a, y, false));
    EXPECT_FALSE(ObjectNode::ContainsSubNode(a, z, true));
    a->Delete();
    b->Delete();
}

TEST_F(ObjectNodeTree, StencilMarksFollowTheSubtree)
{
    TestNode* parent = TestNode::Create();
    TestNode* stencil = TestNode::Create();
    TestNode* inner = TestNode::Create();
    stencil->AddSubNode(inner, true);
    parent->AddStencilSubNode(stencil, true);
    EXPECT_TRUE(stencil->GetFlags() & ObjectNode::StencilSubNodeFlag);
    EXPECT_TRUE(inner->GetFlags() & ObjectNode::StencilSubNodeFlag);
    TestNode* late = TestNode::Create();
    // A node added later, and not directly to the stencil, takes the mark from its new parent.
    // Removing the stencil below must clear it from this one too.
    inner->AddSubNode(late, true);
    EXPECT_TRUE(late->GetFlags() & ObjectNode::StencilSubNodeFlag);
    parent->RemoveSubNode(stencil, true);
    EXPECT_FALSE(late->GetFlags() & ObjectNode::StencilSubNodeFlag);
    EXPECT_FALSE(stencil->GetFlags() & ObjectNode::StencilSubNodeFlag);

    // Deleting a node deletes its ordinary subtree and leaves stencils alive, unlinked.
    parent->AddStencilSubNode(stencil, true);
    TestNode* ordinary = TestNode::Create();
    parent->AddSubNode(ordinary, true);
    // Five nodes live here: parent, ordinary, stencil, inner and late. Deleting the parent takes
    // only itself and ordinary, so three remain.
    const int before = TestNode::alive;
    parent->Delete();
    EXPECT_EQ(TestNode::alive, before - 2);
    // The stencil outlives its parent, so its links have to be cleared, or they would point to
    // freed memory.
    EXPECT_EQ(stencil->GetParent(), nullptr);
    EXPECT_EQ(stencil->GetList(), nullptr);
    stencil->Delete();
}

TEST_F(ObjectNodeTree, RoomsPolygonsAndProperties)
{
    TestNode* root = TestNode::Create(10);
    TestNode* child = TestNode::Create(20);
    root->AddSubNode(child, true);
    // Neither node has a room yet, so the answer is the inherit value -1. Once the root is in room
    // 5, the child, with no room of its own, answers 5.
    EXPECT_EQ(child->GetRoomIds().GetAt(0), -1);
    EXPECT_TRUE(root->SetProperty("roomId", 5));
    EXPECT_EQ(root->GetRoomIdForRendering1(), 5);
    RoomIdSet rooms = child->GetRoomIds();
    ASSERT_EQ(rooms.GetCount(), 1);
    EXPECT_EQ(rooms.GetAt(0), 5);
    EXPECT_EQ(child->GetProperty("roomId", 99), -1);  // its own, not the effective one
    EXPECT_EQ(ObjectNode::GetPolygonCount(root, true), 30u);
    EXPECT_EQ(ObjectNode::GetPolygonCount(root, false), 10u);
    EXPECT_EQ(root->GetProperty("this", static_cast<void*>(nullptr)), root);
    // False although the value is stored, as the next line shows: the answer is not a sign of
    // success.
    EXPECT_FALSE(root->SetProperty("lightMappingPriority", 3));
    EXPECT_EQ(root->GetLightMappingPriority(), 3);

    fw::LogCapture log;
    EXPECT_FALSE(root->SetProperty("nonsense", QString("x")));
    EXPECT_TRUE(log.contains("SetProperty - SetProperty(string) called for unknown propertyName : nonsense"));
    EXPECT_FALSE(root->SetProperty("nonsense", 1));
    EXPECT_TRUE(log.contains("SetProperty(int) called for unknown propertyName : nonsense"));
    // The qualified call goes to the base class's own version, past any override in the test node.
    EXPECT_FALSE(root->ObjectNode::InvokeFunction("open", nullptr));
    EXPECT_TRUE(log.contains("InvokeFunction - 'InvokeFunction' has to be overwritten : open"));

    pilMutableArray<void*> found;
    // The type is changed on the child alone, so the search from the root has one node to find,
    // and its "this" property is the node's own address.
    child->type = 4;
    root->CollectPointerProperty_Recursive(4, "this", found);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found[0], child);
    root->Delete();
}

TEST_F(ObjectNodeTree, StructureLogShowsRooms)
{
    TestNode* root = TestNode::Create();
    TestNode* outside = TestNode::Create();
    TestNode* inRoom = TestNode::Create();
    root->AddSubNode(outside, true);
    root->AddSubNode(inRoom, true);
    outside->SetProperty("roomId", 0);
    inRoom->SetProperty("roomId", 7);
    fw::LogCapture log;
    root->LogModelStructureTree(0);
    const QStringList lines = log.lines();
    // One blank line and one line for each of the three nodes. A level down indents by three
    // spaces, and the rooms -1 and 0 are written as words while 7 stays a number.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1], "LogModelStructureTree - ObjectNodeType (RoomId_Inherit)");
    EXPECT_EQ(lines[2], "LogModelStructureTree -    ObjectNodeType (RoomId_Outside)");
    EXPECT_EQ(lines[3], "LogModelStructureTree -    ObjectNodeType (7)");
    log.clear();
    inRoom->type = 40;
    ObjectNode::LogTree(root, 0);
    EXPECT_TRUE(log.contains("objNodeTypeString - unhandled type : 40"));
    EXPECT_TRUE(log.contains("LogTree -    ObjectNodeType"));
    EXPECT_EQ(ObjectNode::GetTypeString(8), "SceneNodeType");
    EXPECT_EQ(ObjectNode::GetTypeString(26), "unknown node type");
    root->Delete();
}

TEST_F(ObjectNodeTree, OwnerHearsOfDeletion)
{
    auto receiver = fw::make<SceneTestReceiver>();
    TestNode* node = TestNode::Create();
    node->SetOwner(receiver.get());
    node->Delete();
    ASSERT_EQ(receiver->deleted.size(), 1u);
    // The node is gone by now, so its address may be compared but not followed.
    EXPECT_EQ(receiver->deleted[0], node);
}

TEST_F(ObjectNodeTree, SubTreeIsDepthFirst)
{
    TestNode* n = TestNode::Create();
    TestNode* first = TestNode::Create();
    TestNode* inner = TestNode::Create();
    TestNode* second = TestNode::Create();
    n->AddSubNode(first, true);
    first->AddSubNode(inner, true);
    n->AddSubNode(second, true);
    // No scene is needed to walk a tree that stands alone.
    ObjectNodeReadContext none(nullptr);
    pilMutableArray<ObjectNode*> all;
    none.GetSubTree(n, all);
    ASSERT_EQ(all.GetCount(), 4);
    EXPECT_EQ(all[0], n);
    EXPECT_EQ(all[1], first);
    // inner comes before second: the whole branch below first is listed before its next sibling.
    EXPECT_EQ(all[2], inner);
    EXPECT_EQ(all[3], second);
    n->Delete();
}
