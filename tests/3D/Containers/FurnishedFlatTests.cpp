// A furnished flat over two storeys in the document's scene: rooms stand as floor and ceiling
// containers under their groups' nodes and the floors' mirror planes, furniture of the shipped
// library as furniture containers, doors and windows as gap containers cut into their walls;
// a room's new floor material reaches only its floor mesh. Drawn from above and from inside.
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/CeilingGroupContainer.h"
#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <QtGui/QColor>

#include <map>

namespace {
class FurnishedFlatFixture : public TwoStoreyFlatFixture {
protected:
    void furnish(AccessorFloor& a) override
    {
        Wall* inner = made.back();
        Wall* front = made.front();  // (0, 0) to (300, 0)
        door = static_cast<Gap*>(FloorItemFactory::createDoor({300, 200}, true, nullptr, "Door",
                                                              "Models:Doors2/Config/C_Door_Glazed_1.xml", nullptr, inner, a));
        window = static_cast<Gap*>(FloorItemFactory::createWindow({150, 0}, true, nullptr, "Window",
                                                                  "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr, front, a));
        sofa = furniture(a, "Models:Living/Sofa_2Seat.xml", {60, 260});
        table = furniture(a, "Models:Living/CoffeeTable.xml", {100, 130});
        shelf = furniture(a, "Models:Living/Bookshelf.xml", {20, 20});
        stair = furniture(a, "Models:Stairs/Stair_Straight.xml", {450, 60}, true);
    }

    Gap* door = nullptr;
    Gap* window = nullptr;
    Furniture *sofa = nullptr, *table = nullptr, *shelf = nullptr, *stair = nullptr;
};
}  // namespace

TEST_F(FurnishedFlatFixture, EveryRoomStandsAsFloorAndCeilingUnderItsGroupsNodesAndItsFloorsMirror)
{
    for (Floor* f : {floor, upper}) {
        SCOPED_TRACE(f == floor ? "ground floor" : "upper floor");
        const auto groups = groupsOf(f);
        const auto ceilings = ceilingsOf(f);
        ASSERT_EQ(groups.size(), f == floor ? 2u : 1u);
        ASSERT_EQ(ceilings.size(), groups.size());
        for (CeilingGroup* g : groups) {
            auto* floorNode = static_cast<ObjectNode*>(g->sceneRefs().floorContainer);
            auto* ceilingNode = static_cast<ObjectNode*>(g->sceneRefs().ceilingContainer);
            ASSERT_TRUE(dynamic_cast<CeilingGroupContainer_Floor*>(floorNode));
            ASSERT_TRUE(dynamic_cast<CeilingGroupContainer_Ceiling*>(ceilingNode));
            EXPECT_EQ(floorNode->GetParent(), f->reflectionPlaneForCeilingFloors());
            EXPECT_EQ(ceilingNode->GetParent(), f->reflectionPlaneForCeilingFloors());
            EXPECT_EQ(floorNode->GetOwner(), g);
        }
        for (Ceiling* c : ceilings) {
            CeilingContainer_Floor* fs = floorSide(c);
            CeilingContainer_Ceiling* cs = ceilingSide(c);
            ASSERT_TRUE(fs && cs);
            CeilingGroup* g = nullptr;
            {
                AccessorFloor a(f, AccessorReason::AdHocChange, false);
                g = c->ceilingGroup(a);
            }
            ASSERT_TRUE(g);
            EXPECT_EQ(fs->GetParent(), g->sceneRefs().floorContainer);
            EXPECT_EQ(cs->GetParent(), g->sceneRefs().ceilingContainer);
            EXPECT_EQ(fs->GetSceneNode(), graph);
            EXPECT_EQ(fs->GetSelectable(), c);
            EXPECT_TRUE(fs->IsObjectRoot());
            // Two triangles of a rectangular room, three corners each.
            ASSERT_TRUE(fs->GetFirstMeshNode());
            EXPECT_EQ(fs->GetFirstMeshNode()->GetVertexCount(), 6u);
            EXPECT_EQ(cs->GetFirstMeshNode()->GetVertexCount(), 6u);
            EXPECT_EQ(cs->GetSecondMeshNode()->GetVertexCount(), 6u);
            // Only a storey above another shows the floor panel's underside.
            EXPECT_EQ(fs->GetSecondMeshNode() != nullptr, f == upper);
            // The flipped ceiling casts the sun's shadow, but is never drawn above the top storey.
            EXPECT_EQ(cs->GetSecondMaterialNode()->GetForcedOpacity().value_or(-1), f == upper ? 0.0f : 1.0f);
            // The surfaces stand at their planes' heights over the storey's base.
            const MPlane& p = c->floorPlaneDesc()->plane();
            const float floorHeight = p.d / p.normal.y;
            const AABB box = fs->GetFirstMeshNode()->GetAABB_Recursive();
            EXPECT_NEAR(box.minY, f->stackHeightStart() + floorHeight, 1.0f) << p.normal.x << " " << p.normal.y << " " << p.normal.z << " " << p.d << " " << f->stackHeightStart();
            EXPECT_NEAR(box.maxY, box.minY, 1e-3f);
            EXPECT_GT(cs->GetFirstMeshNode()->GetAABB_Recursive().minY, box.maxY + 100);
        }
    }
}

TEST_F(FurnishedFlatFixture, FurnitureOfTheShippedLibraryStandsAsContainersOfItsModels)
{
    // (The stair stands as a stair container: StairContainerTests.cpp.)
    for (Furniture* f : {sofa, table, shelf}) {
        ASSERT_TRUE(f);
        SCOPED_TRACE(f->incompletePath().toStdString());
        auto* c = dynamic_cast<FurnitureContainer*>(static_cast<ObjectNode*>(f->rootContainer()));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetSceneNode(), graph);
        EXPECT_EQ(c->GetSelectable(), f);
        EXPECT_TRUE(c->IsObjectRoot());
        EXPECT_GT(meshCount(c), 0);
        // The model stands on the item's box.
        const AABB box = c->GetAABB_Recursive();
        const fw::Point o = f->origin();
        const fw::Size s = f->size();
        EXPECT_NEAR((box.minX + box.maxX) / 2, o.x + s.width / 2, 2.0);
        EXPECT_NEAR((box.minZ + box.maxZ) / 2, o.y + s.height / 2, 2.0);
        EXPECT_NEAR(box.minY, 0, 1.0);
    }
    // The template's attributes reach the item through the container's instance record.
    auto* c = static_cast<FurnitureContainer*>(static_cast<ObjectNode*>(sofa->rootContainer()));
    EXPECT_TRUE(c->instanceAttributes.Find("seats"));
}

TEST_F(FurnishedFlatFixture, DoorsAndWindowsAreGapContainersWithFramesAndGlassCutIntoTheirWalls)
{
    for (Gap* g : {door, window}) {
        ASSERT_TRUE(g);
        auto* c = dynamic_cast<GapContainer*>(static_cast<ObjectNode*>(g->rootContainer()));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetSelectable(), g);
        ASSERT_TRUE(g->wall());
        EXPECT_EQ(c->GetParent(), static_cast<ObjectNode*>(g->wall()->lineContainer()));
        EXPECT_TRUE(c->GetFlags() & ObjectNode::StencilSubNodeFlag);
        EXPECT_GT(meshCount(c), 0);
        const AABB box = c->GetAABB_Recursive();
        // The model's centre stands on the opening's origin.
        EXPECT_NEAR((box.minX + box.maxX) / 2, g->origin().x, 2.0);
        EXPECT_NEAR((box.minZ + box.maxZ) / 2, g->origin().y, 2.0);
        pilMutableArray<ObjectNode*> frames, glass;
        c->GetMaterialNodesByName("*innerframe_front_sides", frames);
        c->GetMaterialNodesByName("Glass", glass);
        EXPECT_EQ(frames.GetCount(), 1);
        EXPECT_GE(glass.GetCount(), 1);
        // The two rooms the opening joins (the window looks out of one).
        EXPECT_EQ(c->GetType(), 18);
    }
}

TEST_F(FurnishedFlatFixture, ARoomsNewFloorMaterialChangesOnlyItsFloorMesh)
{
    const auto ceilings = ceilingsOf(floor);
    ASSERT_EQ(ceilings.size(), 2u);
    Ceiling* changed = ceilings[0];
    Ceiling* other = ceilings[1];
    auto materialOf = [](MaterialNode* m) { return m ? m->GetMaterial().Get() : nullptr; };
    Material* ceilingBefore = materialOf(ceilingSide(changed)->GetFirstMaterialNode());
    Material* otherFloorBefore = materialOf(floorSide(other)->GetFirstMaterialNode());
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        changed->setValueForKeyPath(fw::Value(QString("oak")), "properties.mconfig_id_floorTexture");
    }
    settle();
    EXPECT_EQ(materialOf(floorSide(changed)->GetFirstMaterialNode()), library.MaterialOf(library.config("oak")).Get());
    EXPECT_EQ(materialOf(ceilingSide(changed)->GetFirstMaterialNode()), ceilingBefore);
    EXPECT_EQ(materialOf(floorSide(other)->GetFirstMaterialNode()), otherFloorBefore);
}

TEST_F(FurnishedFlatFixture, TheFlatDrawnFromAboveAndInsideShowsItsFurnitureInColour)
{
    // The upper storey's floor would hide the flat from above: it is taken out of the scene.
    for (Ceiling* c : ceilingsOf(upper)) {
        AccessorFloor a(upper, AccessorReason::EditCommand, true);
        c->setValueForKeyPath(fw::Value(0.0), "properties.floorPartIsVisibleInScene");
    }
    settle();
    for (Ceiling* c : ceilingsOf(upper))
        EXPECT_EQ(floorSide(c)->GetFirstMaterialNode(), nullptr);
    const QImage above = render({300, 1100, 420}, {300, 0, 200});
    save(above, "furnished_flat_from_above.png");
    const QImage inside = render({40, 170, 395}, {300, 90, 180});
    save(inside, "furnished_flat_from_inside.png");
    // The sofa's red cushions and blue frame are seen, lit, not black.
    const QColor cushions = QColor::fromRgbF(0.8f, 0.15f, 0.1f);
    EXPECT_GT(pixelsNear(inside, cushions, 120), 50);
    int black = 0;
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            black += qGray(inside.pixel(x, y)) < 10;
    EXPECT_LT(black, inside.width() * inside.height() / 2);
}

// A real wall across a hall parted by a virtual wall: the hall's group goes, and the room beyond
// the virtual wall, which stays, is made again under the new group that holds it, like the rooms
// made new; every group's nodes hold its own rooms' sides and no other.
TEST_F(WallSceneFixture, ARoomWhoseGroupGoesStandsUnderItsNewGroup)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        const fw::Point c[8] = {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {600, 400}, {400, 400}, {200, 400}, {0, 400}};
        for (int i = 0; i < 8; ++i)
            wall(a, c[i], c[(i + 1) % 8]);
        wall(a, {400, 0}, {400, 400}, true);
    }
    settle();
    ASSERT_EQ(groupsOf(floor).size(), 1u);
    ASSERT_EQ(ceilingsOf(floor).size(), 2u);
    Ceiling* east = ceilingAt({500, 200});
    ASSERT_TRUE(east && floorSide(east));
    ObjectNode* oldGroupSide = floorSide(east)->GetGroupContainer();
    ASSERT_TRUE(oldGroupSide);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {200, 0}, {200, 400});
    }
    settle();
    ASSERT_EQ(groupsOf(floor).size(), 2u);
    ASSERT_EQ(ceilingsOf(floor).size(), 3u);
    ASSERT_EQ(ceilingAt({500, 200}), east);  // the same room
    std::map<const ObjectNode*, int> held;
    for (Ceiling* c : ceilingsOf(floor)) {
        CeilingGroup* g = nullptr;
        {
            AccessorFloor a(floor, AccessorReason::AdHocChange, false);
            g = c->ceilingGroup(a);
        }
        ASSERT_TRUE(g && floorSide(c) && ceilingSide(c));
        EXPECT_EQ(floorSide(c)->GetParent(), g->sceneRefs().floorContainer);
        EXPECT_EQ(ceilingSide(c)->GetParent(), g->sceneRefs().ceilingContainer);
        EXPECT_EQ(floorSide(c)->GetSceneNode(), graph);
        ++held[floorSide(c)->GetParent()];
        ++held[ceilingSide(c)->GetParent()];
    }
    EXPECT_NE(floorSide(east)->GetGroupContainer(), oldGroupSide);
    for (CeilingGroup* g : groupsOf(floor))
        for (void* side : {g->sceneRefs().floorContainer, g->sceneRefs().ceilingContainer}) {
            auto* node = static_cast<ObjectNode*>(side);
            ASSERT_TRUE(node);
            int sides = 0;
            for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
                sides += dynamic_cast<CeilingContainerBase*>(n) != nullptr;
            EXPECT_EQ(sides, held[node]);
        }
}

namespace {
// Dots: pixels unlike the ring of their eight neighbours while that ring is all one colour but
// for pixels like the dot itself (a dash or a dot on a face, not a thin line between two faces):
// what two faces in one plane leave as they take turns in the depth test.
int speckles(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top() + 1; y < area.bottom(); ++y)
        for (int x = area.left() + 1; x < area.right(); ++x) {
            // Colours only: the blend leaves the alpha channel, which nobody sees, uneven.
            const QRgb p = image.pixel(x, y) & 0xffffff;
            QRgb ring = p;
            int unlike = 0;
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb n = image.pixel(x + dx, y + dy) & 0xffffff;
                    if ((dx || dy) && n != p) {
                        uniform = uniform && (unlike == 0 || n == ring);
                        ring = n;
                        ++unlike;
                    }
                }
            count += uniform && unlike >= 5;
        }
    return count;
}
}  // namespace

// The front wall's window seen from outside, close by its left jamb and from the right, with the
// outer walls opaque and see-through: the lining, the frame and the wall round them show as
// whole faces, with no dots where the see-through face or the wall fights the lining.
TEST_F(FurnishedFlatFixture, AWindowsJambsShowNoFightingDotsInEitherOpacity)
{
    library.define("1003", 0.8f, 0.15f, 0.1f);  // the brick of the outer side and the lining
    ObjectExt::bcPutString(doc->building(), "1003", "properties.mconfig_id_brickTexture");
    graph->SetProperty(QStringLiteral("lightingMode"), 0);
    struct Shot {
        pilVector3D<float> eye, target;
        QRect area;  // round the jamb and the head
        const char* name;
    };
    const Shot shots[] = {{{90, 150, -90}, {150, 140, 0}, QRect(80, 170, 200, 120), "jamb_close"},
                          {{250, 160, -200}, {150, 140, 0}, QRect(150, 190, 200, 120), "jamb_right"}};
    for (int seeThrough : {0, 1}) {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            doc->setValueForKeyPath(fw::Value(seeThrough), "properties.extWallForcedOpacity");
            a.GetSFMarker()->SetExteriorWallMaterialDidChange(false);
        }
        settle();
        for (const Shot& s : shots) {
            const QImage image = render(s.eye, s.target);
            const QByteArray name = QByteArray(s.name) + (seeThrough ? "_see_through" : "_opaque");
            save(image, (name + ".png").constData());
            save(image.copy(s.area).scaled(s.area.size() * 4), (name + "_crop.png").constData());
            // The window's frame is in the picture (white), the wall's brick round it.
            EXPECT_GT(pixelsNear(image.copy(s.area), QColor(242, 242, 242), 12), 2000) << name.constData();
            // A few lone pixels stay where the glass's sloped edges step (before: 37 to 441).
            EXPECT_LE(speckles(image, s.area), 12) << name.constData();
        }
    }
}
