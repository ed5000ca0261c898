// A furnished flat over two storeys in the document's scene: rooms stand as floor and ceiling
// containers under their groups' nodes and the floors' mirror planes, furniture of the shipped
// library as furniture containers, doors and windows as gap containers cut into their walls;
// a room's new floor material reaches only its floor mesh. Drawn from above and from inside.
#include "WallSceneFixture.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/CeilingGroupContainer.h"
#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <QtGui/QColor>

namespace {
// The library's materials by their reference, each a flat colour of its own.
class LibraryColourTable : public ColourMaterialTable {
public:
    LibraryColourTable()
    {
        const struct {
            int ref;
            float r, g, b;
        } refs[] = {{-80, 0.85f, 0.8f, 0.7f},  {-81, 0.3f, 0.2f, 0.1f},  {-82, 0.7f, 0.7f, 0.75f},
                    {-83, 0.8f, 0.15f, 0.1f},  {-84, 0.1f, 0.3f, 0.8f},  {-85, 0.95f, 0.95f, 0.95f},
                    {-86, 0.6f, 0.4f, 0.2f},   {-87, 0.2f, 0.6f, 0.2f},  {-88, 0.5f, 0.5f, 0.5f},
                    {-89, 0.9f, 0.7f, 0.2f},   {-90, 0.6f, 0.8f, 0.95f}, {-91, 0.4f, 0.25f, 0.6f},
                    {-92, 0.3f, 0.3f, 0.3f},   {-93, 0.95f, 0.9f, 0.8f}, {-94, 0.2f, 0.5f, 0.5f},
                    {-95, 0.7f, 0.3f, 0.5f},   {-96, 0.5f, 0.35f, 0.2f}, {-97, 0.8f, 0.8f, 0.3f},
                    {-98, 0.1f, 0.1f, 0.1f},   {-99, 0.6f, 0.6f, 0.2f}};
        for (const auto& r : refs)
            define(QString::number(r.ref), r.r, r.g, r.b);
        define("oak", 0.75f, 0.5f, 0.25f);
    }
    MConfig* ConfigForRef(MaterialConfig*, const QString& ref) override { return config(ref.isEmpty() ? "-80" : ref); }
};

class FurnishedFlatFixture : public WallSceneFixture {
protected:
    void SetUp() override
    {
        WallSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        buildFlat();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            Wall* inner = made.back();
            Wall* front = made.front();  // (0, 0) to (300, 0)
            door = static_cast<Gap*>(FloorItemFactory::createDoor({300, 200}, true, nullptr, "Door",
                                                                  "Models:Doors2/Config/C_Door_Glazed_1.xml", nullptr, inner, a));
            window = static_cast<Gap*>(FloorItemFactory::createWindow({150, 0}, true, nullptr, "Window",
                                                                      "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr, front, a));
            sofa = furniture(a, "Models:Living/Sofa_2Seat.xml", {60, 260});
            table = furniture(a, "Models:Living/CoffeeTable.xml", {100, 130});
            shelf = furniture(a, "Models:Living/Bookshelf.xml", {20, 20});
            stair = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
                "Models:Stairs/Stair_Straight.xml", nullptr, "Stair", {450, 60}, nullptr, false, true, nullptr, nullptr, a));
        }
        settle();
        {
            AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
            upper = doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), true, false);
        }
        ASSERT_NE(upper, nullptr);
        {
            AccessorFloor a(upper, AccessorReason::EditCommand, true);
            const fw::Point c[4] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}};
            for (int i = 0; i < 4; ++i)
                upperWalls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(
                    upperNode(a, c[i]), upperNode(a, c[(i + 1) % 4]), nullptr, false, a)));
        }
        settle();
    }

    Furniture* furniture(AccessorFloor& a, const char* path, fw::Point at)
    {
        return static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            path, nullptr, "Model", at, nullptr, false, false, nullptr, nullptr, a));
    }
    Node* upperNode(AccessorFloor& a, fw::Point p)
    {
        for (auto& [at, n] : upperNodes)
            if (at == std::make_pair(p.x, p.y))
                return n;
        auto* n = static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a));
        upperNodes.push_back({{p.x, p.y}, n});
        return n;
    }

    std::vector<Ceiling*> ceilingsOf(Floor* f)
    {
        AccessorFloor a(f, AccessorReason::AdHocChange, false);
        std::vector<Ceiling*> list;
        if (fw::Array* all = a.behaviour->CeilingsInFloor())
            for (const fw::Value& v : *all)
                if (auto* c = v.as<Ceiling>())
                    list.push_back(c);
        return list;
    }
    std::vector<CeilingGroup*> groupsOf(Floor* f)
    {
        AccessorFloor a(f, AccessorReason::AdHocChange, false);
        std::vector<CeilingGroup*> list;
        if (fw::Array* all = a.behaviour->CeilingGroupsInFloor())
            for (const fw::Value& v : *all)
                if (auto* g = v.as<CeilingGroup>())
                    list.push_back(g);
        return list;
    }

    LibraryColourTable library;
    fw::Seam<IMaterialTable>::Scope libraryScope{&library};
    Gap* door = nullptr;
    Gap* window = nullptr;
    Furniture *sofa = nullptr, *table = nullptr, *shelf = nullptr, *stair = nullptr;
    Floor* upper = nullptr;
    std::vector<Wall*> upperWalls;
    std::vector<std::pair<std::pair<double, double>, Node*>> upperNodes;
};

CeilingContainer_Floor* floorSide(Ceiling* c) { return static_cast<CeilingContainer_Floor*>(c->sceneRefs().floorContainer); }
CeilingContainer_Ceiling* ceilingSide(Ceiling* c)
{
    return static_cast<CeilingContainer_Ceiling*>(c->sceneRefs().ceilingContainer);
}

int meshCount(ObjectNode* node)
{
    pilMutableArray<ObjectNode*> meshes;
    node->CollectMeshNodes(meshes);
    int drawn = 0;
    for (ObjectNode* m : meshes)
        if (auto* mesh = dynamic_cast<MeshNode*>(m); mesh && mesh->GetVertexCount() > 0)
            ++drawn;
    return drawn;
}

// Pixels within a small distance of the colour.
int pixelsNear(const QImage& image, QColor colour, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) < tolerance)
                ++n;
        }
    return n;
}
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
    for (Furniture* f : {sofa, table, shelf, stair}) {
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
