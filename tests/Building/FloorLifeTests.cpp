// A floor's and the building's life in the document: undo descriptions, the inspector's calls,
// closing, the scene node of the storey and copying a template floor.
#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Building/BuildingEditorSeams.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/UndoManager.h"

namespace {
// The document's scene as the floor sees it: without a graph, recording the nodes it deletes.
class TestDocumentScene : public fw::Object, public IDocumentScene {
    FW_OBJECT(TestDocumentScene, fw::Object)
public:
    SceneNode* sceneNode() override { return nullptr; }
    void onObjectDeleted(ObjectNode* node) override { deleted.push_back(node); }
    void beginUpdateItems(const fw::Array&) override {}
    void endUpdateItems(const fw::Array&) override {}
    bool sceneFeedIsFrozen() override { return false; }
    void beginSceneFeed() override {}
    void endSceneFeed() override {}
    fw::Object* sceneObject() override { return this; }
    std::vector<ObjectNode*> deleted;
};
}  // namespace

FW_DEFINE_CLASS(TestDocumentScene, fw::Object, fw::NotArchivable)

using FloorLifeTest = BuildingFixture;

TEST_F(FloorLifeTest, UndoDescriptionsNameTheFloorByUniqueAndTheBuildingAsTarget)
{
    Floor* floor = building->selectedFloor();
    AccessorDoc a(&document, AccessorReason::InspectorControl, true);
    // Also reached by name, as the undo commands ask.
    const fw::Value answer = PlanItem::send(floor, "undoPropertiesDescsForKey:accessor:", {fw::Value("name"), a.wrapped()});
    fw::Array* descs = answer.toArray();
    ASSERT_TRUE(descs && descs->count() == 1);
    auto* floorDesc = descs->objectAtIndex(0).as<FloorPropertiesDesc>();
    ASSERT_TRUE(floorDesc);
    EXPECT_EQ(floorDesc->key(), "name");
    EXPECT_EQ(floorDesc->undoChangeable(a), floor);
    EXPECT_EQ(floorDesc->floorUnique(a), floor->unique());

    const auto buildingDescs = building->undoPropertiesDescsForKey("defaultWallWidth", nullptr);
    ASSERT_EQ(buildingDescs->count(), 1);
    auto* buildingDesc = buildingDescs->objectAtIndex(0).as<ContainerPropertiesDesc>();
    ASSERT_TRUE(buildingDesc);
    EXPECT_EQ(buildingDesc->key(), "defaultWallWidth");
    EXPECT_EQ(buildingDesc->undoChangeable(a), building.get());
}

TEST_F(FloorLifeTest, BuildingPropertyEditRegistersUndoOnlyWithAnEditorTitle)
{
    struct WallWidthTitle final : IBuildingEditorTitles {
        QString editorTitleForPropertyKey(const QString& key) override
        {
            return key == "defaultWallWidth" ? QString("Wall width") : QString();
        }
    } titles;
    fw::Seam<IBuildingEditorTitles>::Scope panel(&titles);
    auto undo = fw::make<fw::UndoManager>();
    auto facade = fw::make<UndoFacade>();
    facade->initWithUndoManager(undo.get());
    document.undoFacade_ = facade.get();
    const float widthBefore = building->defaultWallWidth();
    ASSERT_NE(widthBefore, 24.0f);

    fw::LogCapture log;
    {
        AccessorDoc a(&document, AccessorReason::InspectorControl, true);
        building->gboUndoSupportSetPropertyValue(fw::Value(24.0f), "defaultWallWidth", a, false);
        building->gboUndoSupportSetPropertyValue(fw::Value(QString("7")), "mconfig_id_brickstubTexture", a, true);
    }
    facade->currentUndoManager()->endEventGroup();
    // Both values are written, with or without an undo registration.
    EXPECT_FLOAT_EQ(building->defaultWallWidth(), 24.0f);
    EXPECT_EQ(building->brickStubConfigID(), "7");
    // Only the titled edit can be undone.
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    document.undoFacade_ = nullptr;
    EXPECT_FLOAT_EQ(building->defaultWallWidth(), widthBefore);
    EXPECT_EQ(building->brickStubConfigID(), "7");
    EXPECT_TRUE(log.contains("no editor title found! key : mconfig_id_brickstubTexture"));
}

TEST_F(FloorLifeTest, FilteredForDeletingDropsTheCameraAndRoomsOthersSurround)
{
    PlanKinds kinds;
    if (!kinds.available())
        GTEST_SKIP() << "the plan classes are built";
    Floor* floor = building->selectedFloor();
    // The middle room of three by three has rooms on every side; the first has outer walls.
    const std::vector<fw::Object*> rooms = buildRoomGrid(floor, 3, 3);
    fw::Object* inner = rooms.at(4);
    fw::Object* outer = rooms.at(0);
    ASSERT_TRUE(inner && outer);
    auto camera = KindItem::make(kinds.camera, "camera");
    fw::Object* node = floor->floorInternals().nodes->objectAtIndex(0).toObject();

    const auto kept = Building::filteredForDeleting(*fw::Array::create({node, camera.get(), inner, outer}));
    ASSERT_EQ(kept->count(), 2);
    EXPECT_EQ(kept->objectAtIndex(0).toObject(), node);
    EXPECT_EQ(kept->objectAtIndex(1).toObject(), outer);
}

TEST_F(FloorLifeTest, InspectorCallsOnAFloorOnlyLog)
{
    Floor* floor = building->selectedFloor();
    fw::LogCapture log;
    AccessorDoc a(&document, AccessorReason::InspectorControl, true);
    floor->editDidBeginForKey("name", a);
    floor->editDidEndForKey("name", a);
    floor->fieldEditorsWillBeRebuilt(a);
    EXPECT_TRUE(floor->userInterfaceProperties()->isEmpty());
    for (const char* op : {"editDidBeginForKey:accessor:", "editDidEndForKey:accessor:", "fieldEditorsWillBeRebuilt:",
                           "userInterfaceProperties"})
        EXPECT_TRUE(log.contains(fw::format("-[Floor %s] - don't call this; floors are edited via stubs", op))) << op;
}

TEST_F(FloorLifeTest, ClosingAFloorLeavesTheRoomMapAndDeletesOnlyItsOwnItems)
{
    PlanKinds kinds;
    if (!kinds.available())
        GTEST_SKIP() << "the plan classes are built";
    Floor* ground = building->selectedFloor();
    Floor* upper = addFloor();
    PlanGraph g(upper, 2, {{0, 1}});
    ASSERT_EQ(upper->floorInternals().nodes->count(), 2);
    // A stair of the ground floor that reaches the upper one.
    auto stair = KindItem::make(kinds.stair, "s", ground);
    upper->floorInternals().furnitures->addObject(stair);
    upper->floorRefs().items->addObject(stair);

    // The stair stands in a room on both floors; closing the upper one leaves it the lower room.
    auto* map = dynamic_cast<ItemToCGIDMap_Building*>(building->buildingRefs().itemToCGIDMap.get());
    ASSERT_TRUE(map);
    map->setCGIDsDesc(fw::make<CGIDsDescFurnitureNF>().get(), "s");
    map->cgidsDescForStairNFUnique("s")->setRoomId(3, ground->unique());
    map->cgidsDescForStairNFUnique("s")->setRoomId(7, upper->unique());

    upper->documentWillClose();
    EXPECT_EQ(map->cgidsDescForStairNFUnique("s")->roomIdForFloorUnique(upper->unique()), 0);
    EXPECT_EQ(map->cgidsDescForStairNFUnique("s")->roomIdForFloorUnique(ground->unique()), 3);
    EXPECT_TRUE(upper->floorInternals().nodes->isEmpty());
    EXPECT_TRUE(upper->floorInternals().walls->isEmpty());
    EXPECT_FALSE(g.nodes[0]->isValid());
    EXPECT_EQ(upper->floorInternals().furnitures->count(), 1);
    EXPECT_TRUE(stair->isValid());
}

TEST_F(FloorLifeTest, TheStoreysSceneNodeNeedsTheDocumentsScene)
{
    Floor* floor = building->selectedFloor();
    fw::LogCapture log;
    // A read document's floors load before it has a scene: the plane comes with the scene.
    floor->documentDidLoad();
    EXPECT_FALSE(log.contains("_createReflectionPlane")) << log.lines().join('\n').toStdString();

    auto scene = fw::make<TestDocumentScene>();
    document.scene_ = scene.get();
    floor->documentDidLoad();
    EXPECT_FALSE(log.contains("_createReflectionPlane")) << log.lines().join('\n').toStdString();
    floor->changeReflectionPlaneTransform();
    EXPECT_TRUE(log.contains("-[Floor(ReflectionPlane) changeReflectionPlaneTransform] - sceneNode == NULL"));
    EXPECT_EQ(floor->reflectionPlaneForCeilingFloors(), nullptr);
    EXPECT_TRUE(log.contains("-[Floor reflectionPlaneForCeilingFloors] - _floorRefs->reflectionPlaneForCeilingFloors == NULL"));

    // A plane is handed to the scene when the floor closes; without a scene it is kept.
    ObjectNode* plane = ObjectNode::Create();
    floor->floorRefs().reflectionPlaneForCeilingFloors = plane;
    document.scene_ = nullptr;
    floor->_destroyReflectionPlane();
    EXPECT_TRUE(log.contains("-[Floor(ReflectionPlane) _destroyReflectionPlane] - scene == NULL"));
    EXPECT_EQ(floor->reflectionPlaneForCeilingFloors(), plane);
    document.scene_ = scene.get();
    floor->documentWillClose();
    document.scene_ = nullptr;
    ASSERT_EQ(scene->deleted.size(), 1u);
    EXPECT_EQ(scene->deleted.at(0), plane);
    EXPECT_EQ(floor->floorRefs().reflectionPlaneForCeilingFloors, nullptr);
    plane->Delete();

    const auto t = Floor::createReflectionPlaneTransform(addFloor());
    EXPECT_FLOAT_EQ(t[13], 258.0f);
    EXPECT_FLOAT_EQ(t[0] + t[5] + t[10] + t[15], 4.0f);
}

namespace {
struct PasteRecord {
    fw::Ref<fw::Array> described;
    fw::Arguments pasted;
    Floor* pastedUnder = nullptr;
};
PasteRecord& pasteRecord()
{
    static PasteRecord r;
    return r;
}
}  // namespace

TEST_F(FloorLifeTest, ATemplateFloorsStructureIsDescribedAndPastedOntoTheNewFloor)
{
    PlanKinds kinds;
    fw::Class* descManager = standInClass("CPDescManager");
    fw::Class* pasteManager = standInClass("CopyPasteManager");
    if (!kinds.available() || !descManager || !pasteManager)
        GTEST_SKIP() << "the plan classes or the clipboard are built";
    descManager->addMethod("cpdescsForFullUndoDependenciesForItems:accessor:", [](fw::Object*, const fw::Arguments& a) {
        pasteRecord().described = fw::Ref<fw::Array>(a.at(0).toArray());
        return fw::Value(fw::Array::create({fw::Value(QString("descs"))}));
    });
    pasteManager->addMethod(
        "pasteItems:identicalID:connectToExisting:outRetainedUniqueToNodeMapping:characteristicCache:accessor:",
        [](fw::Object*, const fw::Arguments& a) {
            pasteRecord().pasted = a;
            AccessorFloor* current = GetCurrentAccessorFloor();
            pasteRecord().pastedUnder = current ? current->floor : nullptr;
            return fw::Value(fw::make<fw::Array>());
        });

    Floor* source = building->selectedFloor();
    auto item = [&](const fw::Class* kind, const char* unique) {
        auto i = KindItem::make(kind, unique, source);
        source->floorRefs().items->addObject(i);
        return i;
    };
    PlanGraph g(source, 2, {{0, 1}});
    auto structure = item(kinds.furniture, "column");
    structure->isPartOfRoomStructure = true;
    auto sofa = item(kinds.furniture, "sofa");
    auto stair = item(kinds.stair, "stair");
    stair->isPartOfRoomStructure = true;
    stair->isStair = true;
    auto window = item(kinds.gap, "window");
    window->isDockedToWall = true;
    auto loose = item(kinds.gap, "loose");
    auto frontDoor = item(kinds.door, "front");
    frontDoor->isDockedToWall = frontDoor->isExteriorGap = true;
    auto ceiling = fw::make<Ceiling>();
    source->floorRefs().items->addObject(fw::Value(static_cast<fw::Object*>(ceiling.get())));
    auto camera = item(kinds.camera, "camera");
    auto odd = TestItem::make("odd", source);
    source->floorRefs().items->addObject(odd);
    auto cache = fw::make<CharacteristicCache>();
    document.characteristicCache_ = cache.get();

    Floor* copy = addFloor();
    fw::LogCapture log;
    {
        AccessorDoc a(&document, AccessorReason::Miscellaneous, true);
        copy->copyItemsFromTemplateFloor(source, a);
    }
    document.characteristicCache_ = nullptr;
    EXPECT_TRUE(log.contains("ftDoCopyItem - item type not supported : TestItem"));
    const PasteRecord& r = pasteRecord();
    ASSERT_TRUE(r.described);
    // In the floor's order: the accessor stores its walls before its nodes.
    const fw::Object* expected[] = {g.walls[0].get(), g.nodes[0].get(), g.nodes[1].get(), structure.get(), window.get()};
    ASSERT_EQ(r.described->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.described->objectAtIndex(i).toObject(), expected[i]) << i;
    ASSERT_EQ(r.pasted.size(), 6u);
    EXPECT_EQ(r.pasted.at(0).toArray()->objectAtIndex(0).toString(), "descs");
    EXPECT_FALSE(r.pasted.at(1).toBool());  // new uniques
    EXPECT_FALSE(r.pasted.at(2).toBool());  // no connection to existing items
    EXPECT_TRUE(r.pasted.at(3).isNull());
    EXPECT_EQ(r.pasted.at(4).toObject(), cache.get());
    EXPECT_EQ(r.pastedUnder, copy);
    EXPECT_EQ(GetCurrentAccessorFloor(), nullptr);
}
