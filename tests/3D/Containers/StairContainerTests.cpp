// Stairs of the shipped library between two storeys: each stands as a stair container holding one
// flight per storey with its treads at that storey's heights, and cuts the ceiling below and the
// floor above with its panels in the rooms' group nodes. Drawn from inside, looking at the stair
// and up through its opening.
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Containers/FloorHeightsAtPoint.h"
#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/3D/Containers/StairScene.h"
#include "Classes/3D/Containers/TemplateObjectScene.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/ItemToCGIDMap_Building.h"
#include "Classes/Model/Stair.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/SFMarker.h"

#include <algorithm>

namespace {
class StairFlatFixture : public TwoStoreyFlatFixture {
protected:
    void furnish(AccessorFloor& a) override
    {
        straight = furniture(a, "Models:Stairs/Stair_Straight.xml", {450, 60}, true);
        turning = furniture(a, "Models:Stairs/Stair_L.xml", {25, 50}, true);
    }

    StairContainer* containerOf(Furniture* s) const
    {
        return dynamic_cast<StairContainer*>(static_cast<ObjectNode*>(s->rootContainer()));
    }
    CeilingGroup* groupUnder(Floor* f, Furniture* s)
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
        return StairScene::CeilingGroupOf(static_cast<Stair*>(s), a, f);
    }
    float floorHeight(Floor* f, Furniture* s)
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
        return FloorHeightsAtPoint(s, a, f).GetFloorHeight();
    }
    float ceilingHeight(Floor* f, Furniture* s)
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
        return FloorHeightsAtPoint(s, a, f).GetCeilingHeight();
    }
    void reload(Furniture* s)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.GetSFMarker()->AddReloadModel(s, false);
    }
    static int stencilCount(ObjectNode* host)
    {
        int n = 0;
        for (ObjectNode* p = host->GetStencilSubNodes().GetFirst(); p; p = p->GetNext())
            n += dynamic_cast<StairPanelNode*>(p) != nullptr;
        return n;
    }

    Furniture* straight = nullptr;
    Furniture* turning = nullptr;
};

// The tops of the meshes below the node, lowest first.
std::vector<float> meshTops(ObjectNode* node)
{
    pilMutableArray<ObjectNode*> meshes;
    node->CollectMeshNodes(meshes);
    std::vector<float> tops;
    for (ObjectNode* m : meshes)
        if (auto* mesh = dynamic_cast<MeshNode*>(m); mesh && mesh->GetVertexCount() > 0)
            tops.push_back(mesh->GetAABB_Recursive().maxY);
    std::sort(tops.begin(), tops.end());
    return tops;
}
}  // namespace

TEST_F(StairFlatFixture, EachStairStandsAsItsFlightWithTreadsAtTheStoreysHeights)
{
    for (Furniture* s : {straight, turning}) {
        ASSERT_TRUE(s);
        SCOPED_TRACE(s->incompletePath().toStdString());
        StairContainer* c = containerOf(s);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetSceneNode(), graph);
        EXPECT_EQ(c->GetSelectable(), s);
        EXPECT_TRUE(c->IsObjectRoot());
        EXPECT_TRUE(c->ConnectsRooms());
        ASSERT_TRUE(c->GetFrameMaterialNode());
        // The stair's own model is only the frame: every tread belongs to a flight.
        const std::vector<StairModelNode*> flights = c->StairModels();
        ASSERT_EQ(flights.size(), 1u);
        StairModelNode* flight = flights[0];
        EXPECT_EQ(flight->GetParent(), c->GetFrameMaterialNode());
        EXPECT_EQ(flight->GetFloor(), floor);
        EXPECT_EQ(meshCount(c), meshCount(flight));

        // From this storey's floor to the floor of the one above, one rise per step.
        const float start = floorHeight(floor, s);
        const float top = floorHeight(upper, s);
        ASSERT_GT(top, start + 200);
        const int steps = s->calculateCurrentStairCount(floor);
        ASSERT_GT(steps, 5);
        const std::vector<float> tops = meshTops(flight);
        ASSERT_EQ(tops.size(), size_t(steps));
        const float rise = (top - start) / float(steps);
        for (int k = 0; k < steps; ++k)
            EXPECT_NEAR(tops[size_t(k)], start + float(k + 1) * rise, 0.5f) << "step " << k + 1;
        const AABB box = flight->GetAABB_Recursive();
        EXPECT_NEAR(box.minY, start, 0.5f);
        // Within the stair's box, a quarter centimetre in from each side.
        const fw::Point o = s->origin();
        const fw::Size size = s->size();
        EXPECT_GE(box.minX, o.x + 0.2);
        EXPECT_LE(box.maxX, o.x + size.width - 0.2);
        EXPECT_GE(box.minZ, o.y + 0.2);
        EXPECT_LE(box.maxZ, o.y + size.height - 0.2);
        EXPECT_GT(box.maxX - box.minX, size.width * 0.3);
    }
    // The turning stair turns: its last steps run across the first ones.
    const AABB lower = containerOf(turning)->GetAABB_Recursive();
    EXPECT_GT(lower.maxX - lower.minX, 200);
}

TEST_F(StairFlatFixture, EachStairCutsTheCeilingBelowAndTheFloorAboveWithItsPanels)
{
    for (Furniture* s : {straight, turning}) {
        SCOPED_TRACE(s->incompletePath().toStdString());
        StairContainer* c = containerOf(s);
        ASSERT_TRUE(c);
        CeilingGroup* below = groupUnder(floor, s);
        CeilingGroup* above = groupUnder(upper, s);
        ASSERT_TRUE(below && above);
        const std::vector<StairPanelPair> pairs = c->StairPanelPairs();
        ASSERT_EQ(pairs.size(), 1u);
        const StairPanelPair& pair = pairs[0];
        EXPECT_EQ(pair.floor, floor);
        ASSERT_TRUE(pair.ceilingPanel && pair.floorPanel);
        // Stencil sub-nodes of the lower room's ceiling side and the upper room's floor side.
        EXPECT_EQ(pair.ceilingPanel->GetParent(), below->sceneRefs().ceilingContainer);
        EXPECT_EQ(pair.floorPanel->GetParent(), above->sceneRefs().floorContainer);
        // Each stair has its own room below; the upper storey's one room takes both openings.
        EXPECT_EQ(stencilCount(static_cast<ObjectNode*>(below->sceneRefs().ceilingContainer)), 1);
        EXPECT_EQ(stencilCount(static_cast<ObjectNode*>(above->sceneRefs().floorContainer)), 2);
        // The opening spans the slab between the lower room's ceiling and the upper room's floor,
        // over the stair's box.
        for (StairPanelNode* panel : {pair.ceilingPanel, pair.floorPanel}) {
            pilMutableArray<ObjectNode*> cut;
            panel->GetMaterialNodesByName(QStringLiteral(".cut"), cut);
            ASSERT_EQ(cut.GetCount(), 1);
            const AABB box = cut[0]->GetAABB_Recursive();
            EXPECT_NEAR(box.minY, ceilingHeight(floor, s) - 0.5f, 0.1f);
            EXPECT_NEAR(box.maxY, floorHeight(upper, s) + 0.5f, 0.1f);
            EXPECT_NEAR((box.minX + box.maxX) / 2, s->origin().x + s->size().width / 2, 0.5);
            EXPECT_NEAR((box.minZ + box.maxZ) / 2, s->origin().y + s->size().height / 2, 0.5);
            EXPECT_NEAR(box.maxX - box.minX, s->size().width - 0.25, 0.5);
        }
        // Only the ceiling side lines the opening.
        pilMutableArray<ObjectNode*> lining;
        pair.ceilingPanel->GetMaterialNodesByName(QStringLiteral(".spc"), lining);
        EXPECT_EQ(lining.GetCount(), 1);
        pilMutableArray<ObjectNode*> floorLining;
        pair.floorPanel->GetMaterialNodesByName(QStringLiteral(".spc"), floorLining);
        EXPECT_EQ(floorLining.GetCount(), 0);
        // The container joins the two rooms.
        EXPECT_EQ(c->GetProperty(QStringLiteral("roomIdInPositiveZDirection"), -1), below->cgid());
        EXPECT_EQ(c->GetProperty(QStringLiteral("roomIdInNegativeZDirection"), -1), above->cgid());
    }
}

TEST_F(StairFlatFixture, AReloadBuildsTheFlightAndTheOpeningsAgainWithoutLeavingTheOldOnes)
{
    StairContainer* c = containerOf(straight);
    ASSERT_TRUE(c);
    CeilingGroup* below = groupUnder(floor, straight);
    CeilingGroup* above = groupUnder(upper, straight);
    ASSERT_TRUE(below && above);
    // The old panels are destroyed (their slots may be taken again by the new ones).
    const fw::Ref<StairPanelNodeOwner> before = c->StairPanelPairs().at(0).ceilingGuard;
    ASSERT_TRUE(before);
    for (int i = 0; i < 2; ++i) {
        reload(straight);
        settle();
    }
    EXPECT_EQ(containerOf(straight), c);
    EXPECT_EQ(c->StairModels().size(), 1u);
    ASSERT_EQ(c->StairPanelPairs().size(), 1u);
    EXPECT_TRUE(before->isPanelDestroyed());
    EXPECT_NE(c->StairPanelPairs()[0].ceilingGuard.get(), before.get());
    EXPECT_EQ(stencilCount(static_cast<ObjectNode*>(below->sceneRefs().ceilingContainer)), 1);
    EXPECT_EQ(stencilCount(static_cast<ObjectNode*>(above->sceneRefs().floorContainer)), 2);
}

TEST_F(StairFlatFixture, ADeletedStairTakesItsOpeningsWithIt)
{
    CeilingGroup* below = groupUnder(floor, straight);
    CeilingGroup* above = groupUnder(upper, straight);
    ASSERT_TRUE(below && above);
    const fw::Ref<Furniture> keep(straight);  // the floor lets go of it
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteItems(*fw::Array::create({straight}), a);
    }
    settle();
    EXPECT_EQ(straight->rootContainer(), nullptr);
    EXPECT_EQ(stencilCount(static_cast<ObjectNode*>(below->sceneRefs().ceilingContainer)), 0);
    // The other stair keeps its own.
    EXPECT_EQ(stencilCount(static_cast<ObjectNode*>(above->sceneRefs().floorContainer)), 1);
    CeilingGroup* west = groupUnder(floor, turning);
    ASSERT_TRUE(west);
    EXPECT_EQ(stencilCount(static_cast<ObjectNode*>(west->sceneRefs().ceilingContainer)), 1);
}

TEST_F(StairFlatFixture, APanelIsDeletedOnceAndNeverMovedOutOfItsGroup)
{
    StairPanelNode* panel = StairPanelNode::Create();
    ASSERT_TRUE(panel);
    StairPanelNodeOwner* owner = panel->GetPanelOwner();
    ASSERT_EQ(panel->GetOwner(), owner);
    EXPECT_FALSE(owner->isRemovingFromParentValid(panel));
    EXPECT_TRUE(owner->isDeletingValid(panel));
    EXPECT_FALSE(owner->isDeletingValid(panel));
    // A destroyed panel refuses every later deletion.
    StairPanelNode* other = StairPanelNode::Create();
    fw::Ref<StairPanelNodeOwner> kept(other->GetPanelOwner());
    other->Delete();
    EXPECT_TRUE(kept->isPanelDestroyed());
    EXPECT_FALSE(kept->isDeletingValid(nullptr));
    panel->Delete();
}

TEST_F(StairFlatFixture, AFlightsRoomIdIsSetOnlyForAFloorTheStairSpans)
{
    StairContainer* c = containerOf(straight);
    ASSERT_TRUE(c);
    StairModelNode* flight = c->StairModels().at(0);
    {
        // The flight is in a live scene whose lighting thread reads its room: written under its lock.
        ObjectNodeWriteContext context(c->GetSceneNode());
        EXPECT_FALSE(c->SetProperty(QStringLiteral("stairModelRoomId"), StairModelCGIDDesc{QStringLiteral("nowhere"), 42}));
        EXPECT_NE(flight->GetRoomId(), 42);
        EXPECT_TRUE(c->SetProperty(QStringLiteral("stairModelRoomId"), StairModelCGIDDesc{floor->unique(), 42}));
    }
    EXPECT_EQ(flight->GetRoomId(), 42);
}

TEST_F(StairFlatFixture, EachFlightCarriesTheRoomItsStairStandsInAndFollowsAMove)
{
    auto* map = dynamic_cast<ItemToCGIDMap_Building*>(doc->building()->buildingRefs().itemToCGIDMap.get());
    ASSERT_TRUE(map);
    auto flightRoomId = [&](Furniture* s) {
        StairContainer* c = containerOf(s);
        return c && c->StairModels().size() == 1 ? c->StairModels()[0]->GetRoomId() : -1;
    };
    auto roomIdOn = [&](Floor* f, Furniture* s) {
        CGIDsDescFurnitureNF* desc = map->cgidsDescForStairNFUnique(s->unique());
        return desc ? desc->roomIdForFloorUnique(f->unique()) : -1;
    };
    for (Furniture* s : {straight, turning}) {
        SCOPED_TRACE(s->incompletePath().toStdString());
        CeilingGroup* below = groupUnder(floor, s);
        CeilingGroup* above = groupUnder(upper, s);
        ASSERT_TRUE(below && above);
        EXPECT_EQ(roomIdOn(floor, s), below->cgid());
        EXPECT_EQ(roomIdOn(upper, s), above->cgid());
        EXPECT_EQ(flightRoomId(s), below->cgid());
        // The container's own room as forecast when its model was built.
        EXPECT_EQ(containerOf(s)->GetProperty(QStringLiteral("roomId"), -1), below->cgid());
    }
    // Each stair stands in a room of its own below.
    ASSERT_NE(flightRoomId(straight), flightRoomId(turning));

    // Moved into the other stair's room, the straight stair's flight takes that room's id.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        ObjectExt::bcPutPoint(straight, fw::Point(150, 60), "properties.origin");
    }
    settle();
    EXPECT_EQ(roomIdOn(floor, straight), groupUnder(floor, turning)->cgid());
    EXPECT_EQ(flightRoomId(straight), flightRoomId(turning));
    EXPECT_EQ(roomIdOn(upper, straight), groupUnder(upper, straight)->cgid());
}

TEST_F(StairFlatFixture, FromInsideTheOpeningShowsTheUpperStoreyAboveTheStair)
{
    library.define("1101", 0.9f, 0.1f, 0.8f);   // the ground floor's ceilings
    library.define("1102", 0.1f, 0.85f, 0.2f);  // the upper storey's ceiling
    for (Floor* f : {floor, upper})
        for (Ceiling* c : ceilingsOf(f)) {
            AccessorFloor a(f, AccessorReason::EditCommand, true);
            c->setValueForKeyPath(fw::Value(QString(f == floor ? "1101" : "1102")), "properties.mconfig_id_ceilingTexture");
        }
    settle();
    // The ceilings' own colours: the rooms' bulbs would shade them.
    graph->SetProperty(QStringLiteral("lightingMode"), 0);
    save(render({330, 150, 390}, {520, 190, 120}), "stair_from_inside.png");
    // Looking up from the foot of the straight stair: through its opening the upper ceiling.
    const QImage up = render({500, 90, 340}, {500, 600, 250});
    save(up, "stair_opening_from_below.png");
    const QColor lowerCeiling = QColor::fromRgbF(0.9f, 0.1f, 0.8f);
    const QColor upperCeiling = QColor::fromRgbF(0.1f, 0.85f, 0.2f);
    const QColor centre = up.pixelColor(up.width() / 2, up.height() / 2);
    EXPECT_GT(centre.green(), centre.red() + 60) << qPrintable(centre.name());
    EXPECT_GT(pixelsNear(up, upperCeiling, 150), up.width() * up.height() / 20);
    // Beside the stair the ground floor's ceiling is whole.
    const QImage beside = render({380, 90, 200}, {380, 600, 150});
    save(beside, "ceiling_beside_stair.png");
    const QColor whole = beside.pixelColor(beside.width() / 2, beside.height() / 2);
    EXPECT_GT(whole.red(), whole.green() + 60) << qPrintable(whole.name());
    EXPECT_GT(pixelsNear(beside, lowerCeiling, 150), beside.width() * beside.height() / 3);
}

TEST_F(StairFlatFixture, AMovedStairTakesItsOpeningsAlong)
{
    StairContainer* c = containerOf(straight);
    ASSERT_TRUE(c);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        straight->setOrigin({420, 80});
        a.GetSFMarker()->AddToList(SFMarker::cmdsChange3DTransform, straight);
    }
    settle();
    const std::vector<StairPanelPair> pairs = c->StairPanelPairs();
    ASSERT_EQ(pairs.size(), 1u);
    for (StairPanelNode* panel : {pairs[0].ceilingPanel, pairs[0].floorPanel}) {
        ASSERT_TRUE(panel);
        const AABB box = panel->GetAABB_Recursive();
        EXPECT_NEAR((box.minX + box.maxX) / 2, 420 + straight->size().width / 2, 0.5);
        EXPECT_NEAR((box.minZ + box.maxZ) / 2, 80 + straight->size().height / 2, 0.5);
        EXPECT_NEAR(box.minY, ceilingHeight(floor, straight) - 0.5f, 0.1f);
    }
    const AABB flight = c->GetAABB_Recursive();
    EXPECT_NEAR((flight.minX + flight.maxX) / 2, 420 + straight->size().width / 2, 1.0);
}

TEST_F(StairFlatFixture, AStairOnTheTopStoreyCutsOnlyItsCeilingAndJoinsNoRooms)
{
    Furniture* top = nullptr;
    {
        AccessorFloor a(upper, AccessorReason::EditCommand, true);
        top = furniture(a, "Models:Stairs/Stair_Straight.xml", {300, 60}, true);
    }
    settle();
    ASSERT_TRUE(top);
    StairContainer* c = containerOf(top);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->StairModels().size(), 1u);
    EXPECT_EQ(c->StairModels()[0]->GetFloor(), upper);
    const std::vector<StairPanelPair> pairs = c->StairPanelPairs();
    ASSERT_EQ(pairs.size(), 1u);
    ASSERT_TRUE(pairs[0].ceilingPanel);
    EXPECT_EQ(pairs[0].floorPanel, nullptr);
    CeilingGroup* room = groupUnder(upper, top);
    ASSERT_TRUE(room);
    EXPECT_EQ(pairs[0].ceilingPanel->GetParent(), room->sceneRefs().ceilingContainer);
    // The opening is as thick as the storey's ceiling; the stair joins no rooms.
    pilMutableArray<ObjectNode*> cut;
    pairs[0].ceilingPanel->GetMaterialNodesByName(QStringLiteral(".cut"), cut);
    ASSERT_EQ(cut.GetCount(), 1);
    const AABB box = cut[0]->GetAABB_Recursive();
    EXPECT_NEAR(box.maxY - box.minY, upper->ceilingPanelThickness() + 1, 0.1f);
    EXPECT_EQ(c->GetProperty(QStringLiteral("roomIdInPositiveZDirection"), -1), 0);
    EXPECT_EQ(c->GetProperty(QStringLiteral("roomIdInNegativeZDirection"), -1), 0);
}

// A click in the 3D view on a stair's flight selects the stair in the plan: the flight is no
// container of a plan item of its own, so the plan's selection asks it for its stair.
TEST_F(StairFlatFixture, AClickOnAFlightSelectsItsStairInThePlan)
{
    doc->mainWindowController()->showWindow();  // the plan starts with its managers
    IGLViewSelectionManager* selection = scene->glViewSelectionManager();
    ASSERT_NE(selection, nullptr);
    StairContainer* c = containerOf(straight);
    ASSERT_TRUE(c);
    ASSERT_FALSE(c->StairModels().empty());
    StairModelNode* flight = c->StairModels().front();
    AccessorDoc a(doc.get(), AccessorReason::SceneClick, true);
    EXPECT_EQ(selection->itemForObjectNode(flight, a, false), nullptr) << "no plan item holds the flight itself";
    EXPECT_EQ(selection->selectableForObject(flight, a, false), straight);
    selection->selectByObjectNode(flight, flight, -1, 0, a);
    ASSERT_TRUE(a.newSelection);
    EXPECT_EQ(a.newSelection->count(), 1);
    EXPECT_EQ(a.newSelection->objectAtIndex(0).toObject(), straight);
    EXPECT_FALSE(selection->standardLightIsSelected());
}

// The building's scene reads a stair and a piece of furniture as they show themselves on their
// own floors: the stair's storeys, pairs, steps and placement are its own.
TEST_F(StairFlatFixture, TheBuildingsStairsAndFurnitureShowThemselvesOnTheirFloors)
{
    for (Furniture* f : {straight, turning}) {
        auto* s = static_cast<Stair*>(f);
        SCOPED_TRACE(s->incompletePath().toStdString());
        StairOnItsFloors shown(s);
        EXPECT_EQ(shown.displayedObject(), s);
        EXPECT_EQ(shown.displayedStair(), s);
        EXPECT_EQ(shown.displayedTemplateItem(), s);
        EXPECT_EQ(shown.displayedStorey(), static_cast<IFloor*>(s->floor()));
        EXPECT_EQ(shown.displayedFloorUnique(), s->floorUnique());
        EXPECT_EQ(shown.displayedTransform(), s->sf_makeTransform3D());
        std::vector<IFloor*> models;
        for (Floor* m : s->getFloorsForStairModels())
            models.push_back(m);
        ASSERT_FALSE(models.empty());
        EXPECT_EQ(shown.displayedFloorsForStairModels(), models);
        std::vector<std::pair<IFloor*, IFloor*>> pairs;
        for (const auto& [lower, upper] : s->getFloorPairsForStairPanels())
            pairs.emplace_back(lower, upper);
        EXPECT_EQ(shown.displayedFloorPairsForStairPanels(), pairs);
        for (Floor* m : s->getFloorsForStairModels())
            EXPECT_EQ(shown.displayedStairCount(m), s->calculateCurrentStairCount(m));

        TemplateItemOnItsFloor item(s);
        EXPECT_EQ(item.displayedStorey(), static_cast<IFloor*>(s->floor()));
        EXPECT_EQ(item.displayedTransform(), s->sf_makeTransform3D());
        EXPECT_EQ(item.displayedUnique(), s->unique());
    }
}
