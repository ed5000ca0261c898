// What walls hand the inspector's preview: a handle on the wall's container showing the whole
// box, or only the side that bounds a given room; a virtual wall's handle of its own kind.
#include "WallSceneFixture.h"

#include "Classes/3D/Containers/ContainerVisibleObjectHandle.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/Building/Ceiling.h"

namespace {
using W = WallContainer;

using WallInspectorObjects = WallSceneFixture;

AABB facesBox(WallContainer* c, std::initializer_list<W::Face> faces)
{
    AABB box = AABB::Empty();
    for (W::Face f : faces)
        box.Merge(c->GetMaterialNode(f)->GetAABB_Recursive());
    return box;
}

void expectSameBox(const AABB& a, const AABB& b)
{
    EXPECT_FLOAT_EQ(a.minX, b.minX);
    EXPECT_FLOAT_EQ(a.maxX, b.maxX);
    EXPECT_FLOAT_EQ(a.minY, b.minY);
    EXPECT_FLOAT_EQ(a.maxY, b.maxY);
    EXPECT_FLOAT_EQ(a.minZ, b.minZ);
    EXPECT_FLOAT_EQ(a.maxZ, b.maxZ);
}
}  // namespace

TEST_F(WallInspectorObjects, AWallHandsAHandleOnItsWholeBoxAndOneOnTheSideOfAGivenRoom)
{
    buildFlat();
    Wall* inner = walls().back();  // x from 300 (left face) to 318 (right face)
    WallContainer* c = containerOf(inner);
    ASSERT_NE(c, nullptr);
    {
        InspectorObjectNodeSet set;
        inner->collectInspectorObjects(fw::Value::pointer(&set));
        ASSERT_EQ(set.GetCount(), 1);
        EXPECT_EQ(set.GetOwnedHandleCount(), 1);
        auto* handle = dynamic_cast<WallContainerVisibleObjectHandle*>(set[0]);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->GetOwnerNode(), c);
        expectSameBox(handle->GetAABB_Recursive(), facesBox(c, {W::LeftFace, W::RightFace, W::OriginFace,
                                                                W::DestinationFace, W::TopFace, W::BottomFace}));
    }
    struct Case {
        fw::Point room;
        W::Face face;  // the face looking into that room
    };
    for (const Case& k : {Case{{150, 200}, W::LeftFace}, Case{{450, 200}, W::RightFace}}) {
        SCOPED_TRACE(k.room.x);
        Ceiling* room = ceilingAt(k.room);
        ASSERT_NE(room, nullptr);
        InspectorObjectNodeSet set;
        inner->collectInspectorSubNodes(fw::Value::pointer(&set), room);
        ASSERT_EQ(set.GetOwnedHandleCount(), 1);
        expectSameBox(set[0]->GetAABB_Recursive(), facesBox(c, {k.face}));
    }
    // A wall that does not bound the room hands nothing for it.
    Wall* east = nullptr;
    for (Wall* w : walls())
        if (w->leftLine().start.x >= 599 && w->leftLine().end.x >= 599)
            east = w;
    ASSERT_NE(east, nullptr);
    InspectorObjectNodeSet none;
    east->collectInspectorSubNodes(fw::Value::pointer(&none), ceilingAt({150, 200}));
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(WallInspectorObjects, AVirtualWallHandsAHandleOfItsOwnKind)
{
    buildHallWithVirtualDivider();
    Wall* divider = walls().back();
    ASSERT_TRUE(divider->isVirtualWall());
    InspectorObjectNodeSet set;
    divider->collectInspectorObjects(fw::Value::pointer(&set));
    ASSERT_EQ(set.GetOwnedHandleCount(), 1);
    auto* handle = dynamic_cast<VirtualWallContainerVisibleObjectHandle*>(set[0]);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetOwnerNode(), static_cast<ObjectNode*>(divider->lineContainer()));
}

TEST_F(WallInspectorObjects, AJunctionHandsItsWallsHandlesAndItsOwnContainer)
{
    buildFlat();
    Node* tee = nodeAt.at({300, 0});  // the inner wall meets the front here
    ASSERT_TRUE(tee->hasIntersectionPath());
    NodeContainer* c = containerOf(tee);
    ASSERT_NE(c, nullptr);
    fw::LogCapture log;
    InspectorObjectNodeSet set;
    tee->collectInspectorObjects(fw::Value::pointer(&set));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    // Three walls meet there: a handle each, owned by the set, and the junction's container.
    ASSERT_EQ(set.GetCount(), 4);
    EXPECT_EQ(set.GetOwnedHandleCount(), 3);
    int containers = 0;
    for (int i = 0; i < set.GetCount(); ++i)
        containers += set[i] == c;
    EXPECT_EQ(containers, 1);
}
