// The room, furniture and opening containers on their own: the ceiling update data's winding,
// the openings' two-room filter and inner-frame opacities, composite pairs, silhouettes, and
// what a container still holding its item says when it goes.
#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/CeilingGroupContainer.h"
#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/Set.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

namespace {
// (xb - xa)(yc - ya) - (yb - ya)(xc - xa) of a stored triangle.
float storedTurn(const CeilingContainerUpdateData& d, int t)
{
    // A triangle takes six floats, x and y for each of its three corners, so triangle 1 starts at
    // index 6. For (0, 0), (100, 0), (0, 100) the result is 100 * 100 - 0 * 0 = 10000; with two
    // corners swapped it would be -10000, and corners on one line give 0.
    const float* v = d.vertices.data() + 6 * t;
    return (v[2] - v[0]) * (v[5] - v[1]) - (v[3] - v[1]) * (v[4] - v[0]);
}

RoomIdSet roomsOf(std::initializer_list<int> ids)
{
    // An empty list gives an empty set, which the gap test below uses as a case of its own.
    RoomIdSet set;
    for (int id : ids)
        set.Add(id);
    return set;
}

MaterialNode* namedMaterial(const char* name)
{
    MaterialNode* m = CreateContainerMaterialNode(QString::fromLatin1(name), nullptr);
    return m;
}
}  // namespace

TEST(CeilingContainerUpdateData, EitherCornerOrderIsStoredWithTheSameTurn)
{
    // The first two arrays are the same triangle in opposite corner orders, so storing them
    // unchanged would give turns of opposite sign.
    const double ccw[3][2] = {{0, 0}, {100, 0}, {0, 100}};
    const double cw[3][2] = {{0, 0}, {0, 100}, {100, 0}};
    const double flat[3][2] = {{0, 0}, {50, 0}, {100, 0}};
    const float h[3] = {10, 20, 30};
    CeilingContainerUpdateData d({}, {}, CeilingContainerUpdateData::FloorSide, 3);
    d.AddTriangle(ccw, h);
    d.AddTriangle(cw, h);
    d.AddTriangle(flat, h);
    ASSERT_EQ(d.vertexCount, 9u);
    EXPECT_GT(storedTurn(d, 0), 0);
    EXPECT_GT(storedTurn(d, 1), 0);
    // All three y values are 0, so both products vanish and the comparison with exact zero needs
    // no tolerance.
    EXPECT_EQ(storedTurn(d, 2), 0);
    // Each corner keeps its height: the first as given, the second and the degenerate one
    // reversed.
    EXPECT_EQ(d.heights[0], 10);
    EXPECT_EQ(d.vertices[2], 100);
    // The second triangle is stored from its last given corner to its first: (100, 0) with height
    // 30 leads at vertex 3, so its x is at index 6, and (0, 0) with height 10 ends at vertex 8.
    // Reversing positions without their heights would tilt the ceiling differently.
    EXPECT_EQ(d.heights[3], 30);
    EXPECT_EQ(d.vertices[6], 100);
    EXPECT_EQ(d.heights[8], 10);
    EXPECT_EQ(d.vertices[12], 100);
}

TEST(CeilingContainerUpdateData, ACeilingWithoutTrianglesGivesEmptyData)
{
    const CeilingContainerUpdateData d(nullptr, nullptr, CeilingContainerUpdateData::CeilingSide);
    EXPECT_EQ(d.vertexCount, 0u);
    EXPECT_TRUE(d.vertices.empty());
    EXPECT_EQ(d.roomId, 0);
}

TEST(CeilingContainers, SubNodesAndGroupNodesAreNotDeletedWithoutAScene)
{
    CeilingContainer_Floor* floorSide = CeilingContainer_Floor::Create(nullptr, nullptr);
    CeilingGroupContainer_Ceiling* group = CeilingGroupContainer_Ceiling::Create(nullptr);
    ASSERT_TRUE(floorSide && group);
    EXPECT_EQ(floorSide->GetType(), 13);
    EXPECT_TRUE(floorSide->IsObjectRoot());
    EXPECT_TRUE(group->IsObjectRoot());
    EXPECT_EQ(group->GetType(), 4);
    // The capture starts after both containers exist, so the count of two covers just the two
    // calls below, one line each.
    fw::LogCapture log;
    floorSide->DeleteAllSubNodes(nullptr);
    group->DeleteAllSubNodes(nullptr);
    EXPECT_EQ(log.lines().count(), 2);
    EXPECT_TRUE(log.contains("DeleteAllSubNodes - fpSceneNode == NULL"));
    // Without a scene nothing is posted, so nothing is attached.
    EXPECT_FALSE(floorSide->AttachToGroupContainer(group, nullptr));
    EXPECT_EQ(floorSide->GetGroupContainer(), nullptr);
    // An absent part ignores its material and its functions still free their data.
    EXPECT_FALSE(floorSide->SetProperty(QStringLiteral("flippedFloorTexture"), static_cast<MConfig*>(nullptr)));
    // The call takes over the allocated data, so the caller must not delete it afterwards. It
    // answers true even though there is no part to update.
    EXPECT_TRUE(floorSide->InvokeFunction(QStringLiteral("UpdateVertices"),
                                          new CeilingContainerUpdateData({}, {}, CeilingContainerUpdateData::FloorSide, 1)));
    // The failed attachment left the two containers independent, so each needs its own Delete.
    floorSide->Delete();
    group->Delete();
}

TEST(GapContainer, IsDrawnWhenEitherOfItsRoomsIsAccepted)
{
    // Negative ids are not all alike. With only room 5 accepted, the pair 7 and -4 is not drawn,
    // but -2 and 9 is, although the set holds neither -2 nor 9. An empty set filters nothing: 7
    // and 8 are drawn.
    const struct {
        int positive, negative;
        std::initializer_list<int> accepted;
        bool drawn;
    } cases[] = {
        {5, 7, {5}, true}, {7, 5, {5}, true}, {7, -4, {5}, false}, {-2, 9, {5}, true},
        {-2, -4, {5}, true}, {7, 8, {}, true}, {7, 8, {5}, false},
    };
    for (const auto& c : cases) {
        GapContainer* g = GapContainer::Create(nullptr);
        ASSERT_TRUE(g);
        g->SetProperty(QStringLiteral("roomIdInPositiveZDirection"), c.positive);
        g->SetProperty(QStringLiteral("roomIdInNegativeZDirection"), c.negative);
        EXPECT_EQ(g->IsInAcceptedRooms(roomsOf(c.accepted)), c.drawn) << c.positive << ", " << c.negative;
        EXPECT_EQ(g->GetType(), 18);
        g->Delete();
    }
}

TEST(GapContainer, AnInnerFrameOpacityReachesEveryMaterialNodeOfThatName)
{
    GapContainer* g = GapContainer::Create(nullptr);
    MaterialNode* a = namedMaterial("*innerframe_back_top");
    // The second node of the same name catches a lookup that stops at its first match.
    MaterialNode* b = namedMaterial("*innerframe_back_top");
    MaterialNode* other = namedMaterial("*innerframe_front_top");
    {
        ObjectNodeWriteContext context(nullptr);
        for (MaterialNode* m : {a, b, other})
            context.InsertSubNode(g, m);
    }
    // The result is false although the opacity takes effect, and it is false again below for a
    // name without nodes, so it cannot tell whether a node was found.
    EXPECT_FALSE(g->SetProperty(QStringLiteral("*innerframe_back_top"), 0.25f));
    EXPECT_EQ(a->GetForcedOpacity().value_or(-1), 0.25f);
    EXPECT_EQ(b->GetForcedOpacity().value_or(-1), 0.25f);
    // An unset opacity would read as -1 here, so the untouched node already carries a forced
    // opacity of 1.
    EXPECT_EQ(other->GetForcedOpacity().value_or(-1), 1.0f);
    // A name of no node changes nothing.
    EXPECT_FALSE(g->SetProperty(QStringLiteral("*innerframe_front_bottom"), 0.5f));
    EXPECT_EQ(other->GetForcedOpacity().value_or(-1), 1.0f);
    // The material nodes are now sub-nodes of the gap container and get no Delete of their own.
    g->Delete();
}

TEST(GapContainer, HoldsItsGapUntilReleasedAndSaysSoWhenItGoesStillHoldingIt)
{
    auto gap = fw::make<fw::Object>();
    for (bool release : {true, false}) {
        GapContainer* g = GapContainer::Create(gap.get());
        EXPECT_EQ(g->GetSelectable(), gap.get());
        if (release) {
            g->ReleaseSelectable();
            EXPECT_EQ(g->GetSelectable(), nullptr);
        }
        fw::LogCapture log;
        g->Delete();
        EXPECT_EQ(log.contains("~GapContainer - still retaining selectable"), !release);
    }
    // Both containers gave back their reference, including the one that was never released, so the
    // logged message does not mean the gap leaks.
    EXPECT_EQ(gap->retainCount(), 1);
}

TEST(FurnitureContainer, PairsTieEachCompositeContainerToItsElementInOrder)
{
    auto owner = fw::make<fw::Object>();
    FurnitureContainer* f = FurnitureContainer::Create(owner.get());
    // These references keep the elements alive while the pairs are looked up by raw pointer.
    std::vector<fw::Ref<fw::Object>> elements;
    std::vector<CompositeContainer*> parts;
    for (int i = 0; i < 3; ++i) {
        elements.push_back(fw::make<fw::Object>());
        parts.push_back(CompositeContainer::Create(owner.get(), QString::number(i)));
        f->AddCompositePair(parts.back(), elements.back().get());
    }
    const std::vector<ObjectNode*> containers = f->CompositeContainers();
    ASSERT_EQ(containers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(containers[i], parts[i]);
        EXPECT_EQ(f->FetchCompositeElement(parts[i]), elements[i].get());
        EXPECT_EQ(f->FetchCompositeContainer(elements[i].get()), parts[i]);
        EXPECT_EQ(parts[i]->GetSelectable(), owner.get());
    }
    {
        fw::LogCapture log;
        EXPECT_EQ(f->FetchCompositeElement(f), nullptr);  // not one of its composites: no log
        EXPECT_EQ(log.lines().count(), 0);
        EXPECT_EQ(f->FetchCompositeElement(nullptr), nullptr);
        EXPECT_TRUE(log.contains("FetchCompositeElement - fpObjectNode == NULL"));
    }
    // Removing the pairs does not delete the composite containers, which are deleted one by one
    // afterwards. Clearing first means the furniture container never holds pointers to deleted
    // ones.
    f->RemoveAllCompositePairs();
    EXPECT_TRUE(f->CompositeContainers().empty());
    for (CompositeContainer* c : parts)
        c->Delete();
    f->ReleaseSelectable();
    f->Delete();
}

TEST(FurnitureContainer, CastsOmniShadowsOnlyInItsOwnRoomAndKeepsOnlyOpaqueMeshes)
{
    ObjectRootNode* room = ObjectRootNode::Create();
    FurnitureContainer* f = FurnitureContainer::Create(nullptr);
    {
        ObjectNodeWriteContext context(nullptr);
        // Only the parent gets the id 7. The furniture container is given none itself, so the omni
        // check depends on its place under this node.
        context.SetProperty(room, QStringLiteral("roomId"), 7);
        context.InsertSubNode(room, f);
    }
    for (int light : {7, 8}) {
        SilhouetteList list;
        f->BuildSilhouettes_Omni(list, light);
        EXPECT_EQ(list.size(), light == 7 ? 1u : 0u);
        for (Silhouette* s : list) {
            EXPECT_EQ(s->sortKey, 5);
            // A silhouette is added even when there is nothing to draw, so callers must cope with
            // a tree without leaves.
            EXPECT_TRUE(static_cast<SilhouetteTree*>(s)->leaves.empty());  // no meshes yet
            // The list holds plain pointers and does not own them, so whoever asked for the
            // silhouettes deletes them.
            delete s;
        }
    }
    SilhouetteList sun;
    // The argument is 0 rather than the room's 7 and a silhouette is still added, unlike the omni
    // case, where 8 gives none.
    f->BuildSilhouettes_Directional(sun, 0);
    ASSERT_EQ(sun.size(), 1u);
    delete sun[0];
    // This also disposes of the furniture container, which is a sub-node of the room.
    room->Delete();
}

TEST(FurnitureContainer, SaysSoWhenItGoesStillHoldingItsItem)
{
    auto item = fw::make<fw::Object>();
    FurnitureContainer* f = FurnitureContainer::Create(item.get());
    EXPECT_EQ(f->GetType(), 16);
    fw::LogCapture log;
    f->Delete();
    EXPECT_TRUE(log.contains("~FurnitureContainer - still retaining selectable"));
    EXPECT_EQ(item->retainCount(), 1);
    // The earlier capture is still open and records this complaint too. A missing item is only
    // logged: the container is still created, answers its type and can be deleted.
    CompositeContainer* c = CompositeContainer::Create(nullptr, QString());
    EXPECT_TRUE(log.contains("CompositeContainer - ceUnique == NULL"));
    EXPECT_EQ(c->GetType(), 17);
    c->Delete();
}
