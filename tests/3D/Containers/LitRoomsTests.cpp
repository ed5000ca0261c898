// The flat of two rooms with a door between them and a window in the front wall of the left one,
// lit as the program lights it: the openings join the rooms on their two sides (the window the
// outside, room 0), the window lets its daylight into its room, the room without a window gets
// its default bulb, and a bake lights both floors; with every light dark they stay black, and the
// outside's light reaches only the room its window opens.
// Writes lit_rooms.png (from inside the left room, looking through the door).
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Gap.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <algorithm>
#include <set>

namespace {
class LitRooms : public WallSceneFixture {
protected:
    void SetUp() override
    {
        WallSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        buildFlat();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            Wall* inner = made.back();   // (300, 0) to (300, 400)
            Wall* front = made.front();  // (0, 0) to (300, 0)
            door = static_cast<Gap*>(FloorItemFactory::createDoor({300, 200}, true, nullptr, "Door",
                                                                  "Models:Doors2/Config/C_Door_Simple_1.xml", nullptr, inner, a));
            window = static_cast<Gap*>(FloorItemFactory::createWindow(
                {150, 0}, true, nullptr, "Window", "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr, front, a));
        }
        settle();
        ASSERT_TRUE(door && window);
        for (CeilingGroup* g : groups())
            (g->containsPoint({150, 200}) ? left : right) = g;
        ASSERT_TRUE(left && right);
    }

    std::vector<CeilingGroup*> groups() { return groupsOf(floor); }

    Ceiling* ceilingAt(fw::Point p)
    {
        for (Ceiling* c : ceilingsOf(floor))
            if (c->containsPoint(p))
                return c;
        return nullptr;
    }

    static std::set<int> roomsOf(Gap* g)
    {
        auto* c = static_cast<ObjectNode*>(g->rootContainer());
        return {c->GetProperty(QStringLiteral("roomIdInPositiveZDirection"), -1),
                c->GetProperty(QStringLiteral("roomIdInNegativeZDirection"), -1)};
    }

    std::vector<LightSourceNode*> lights()
    {
        std::vector<LightSourceNode*> list;
        for (const LightSourceNode* l : graph->GetLightSources())
            list.push_back(const_cast<LightSourceNode*>(l));
        return list;
    }

    void bake()
    {
        graph->InvalidateAllLighting();
        settle();
        graph->MakePermission();
        WorkManager pool(2);
        ASSERT_TRUE(RunLightMapComputation(graph, pool));
        graph->RevokePermissions();
    }

    // The brightest diffuse byte of the light map of a room's floor.
    int brightestFloorLumel(fw::Point inRoom)
    {
        Ceiling* c = ceilingAt(inRoom);
        auto* mesh = c && floorSide(c) ? dynamic_cast<MeshNode*>(floorSide(c)->GetFirstMeshNode()) : nullptr;
        if (!mesh || !mesh->GetMeshInstanceData())
            return -1;
        int best = -1;
        for (const LightMapRegion& r : mesh->GetMeshInstanceData()->GetRegions()) {
            if (!r.container)
                continue;
            const std::vector<uint8_t> d = r.container->CopyDiffuseBuffer();
            for (uint32_t y = r.y; y < r.y + r.height; ++y)
                for (uint32_t x = r.x; x < r.x + r.width; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        best = std::max(best, int(d[(size_t(y) * 512 + x) * 3 + size_t(ch)]));
        }
        return best;
    }

    LibraryColourTable library;
    fw::Seam<IMaterialTable>::Scope libraryScope{&library};
    Gap* door = nullptr;
    Gap* window = nullptr;
    CeilingGroup* left = nullptr;
    CeilingGroup* right = nullptr;
};
}  // namespace

TEST_F(LitRooms, DoorsAndWindowsJoinTheRoomsOnTheirTwoSides)
{
    EXPECT_EQ(roomsOf(door), (std::set<int>{left->cgid(), right->cgid()}));
    EXPECT_EQ(roomsOf(window), (std::set<int>{left->cgid(), 0}));
    const std::map<int, std::vector<int>> joined = graph->GetRoomConnections();
    auto joins = [&](int a, int b) {
        auto it = joined.find(a);
        return it != joined.end() && std::count(it->second.begin(), it->second.end(), b) == 1;
    };
    EXPECT_TRUE(joins(0, left->cgid()));
    EXPECT_TRUE(joins(left->cgid(), right->cgid()));
    EXPECT_TRUE(joins(right->cgid(), left->cgid()));
    EXPECT_FALSE(joins(0, right->cgid()));

    // A door in the right room's outer wall joins it to the outside.
    Gap* outer = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        outer = static_cast<Gap*>(FloorItemFactory::createDoor({450, 0}, true, nullptr, "Door",
                                                               "Models:Doors2/Config/C_Door_Simple_1.xml", nullptr, made[1], a));
    }
    settle();
    ASSERT_TRUE(outer && outer->rootContainer());
    EXPECT_EQ(roomsOf(outer), (std::set<int>{right->cgid(), 0}));
    const std::vector<int> outside = graph->GetRoomConnections()[0];
    EXPECT_EQ(std::set<int>(outside.begin(), outside.end()), (std::set<int>{left->cgid(), right->cgid()}));
}

TEST_F(LitRooms, TheWindowLightsItsRoomAndTheRoomWithoutOneGetsItsBulb)
{
    auto* windowLight = static_cast<ObjectNode*>(window->lightSourceNode());
    ASSERT_TRUE(dynamic_cast<WindowLightSourceNode*>(windowLight));
    EXPECT_EQ(windowLight->GetSceneNode(), graph);
    // Its configuration's room, place (half way up the opening, beside it) and luminance.
    auto* config = dynamic_cast<GapLightConfigWrap*>(window->lightConfigWrap());
    ASSERT_TRUE(config && config->gapLightConfig());
    EXPECT_EQ(windowLight->GetRoomId(), config->gapLightConfig()->roomId);
    const pilVector3D<float> at = windowLight->GetWorldTransform().translation;
    const pilVector3D<float>& configured = config->gapLightConfig()->position;
    EXPECT_NEAR(at.x, configured.x, 1e-3);
    EXPECT_NEAR(at.y, configured.y, 1e-3);
    EXPECT_NEAR(at.z, configured.z, 1e-3);
    // In front of the opening, inside its room, half way up the window.
    EXPECT_NEAR(at.x, 150, 1);
    EXPECT_GT(at.z, 0);
    EXPECT_LT(at.z, 60);
    EXPECT_EQ(windowLight->GetRoomId(), left->cgid());
    EXPECT_NEAR(static_cast<WindowLightSourceNode*>(windowLight)->GetLuminance(), 1, 1e-5);
    EXPECT_EQ(static_cast<WindowLightSourceNode*>(windowLight)->width, window->floatForPropertyKey("width"));

    // The room without a window has its bulb, hung in its room. (The window's room keeps the bulb
    // it got before the first action learnt which side of the window has daylight, until its
    // rooms are mapped again.)
    auto* map = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
    ASSERT_TRUE(map);
    for (CeilingGroup* g : {left, right})
        EXPECT_EQ(map->bulbNodesForCeilingGroupUnique(g->unique()).size(), map->lightsForCeilingGroupUnique(g->unique())->size());
    const std::vector<void*> bulbs = map->bulbNodesForCeilingGroupUnique(right->unique());
    ASSERT_EQ(bulbs.size(), 1u);
    auto* bulb = static_cast<ObjectNode*>(bulbs[0]);
    EXPECT_EQ(bulb->GetSceneNode(), graph);
    EXPECT_EQ(bulb->GetRoomId(), right->cgid());
    const StandardLightDesc& desc = map->lightsForCeilingGroupUnique(right->unique())->at(0);
    const pilVector3D<float> hung = bulb->GetWorldTransform().translation;
    EXPECT_NEAR(hung.x, desc.x, 1e-3);
    EXPECT_NEAR(hung.y, desc.height, 1e-3);
    EXPECT_NEAR(hung.z, desc.y, 1e-3);
    int bulbLights = 0;
    for (LightSourceNode* l : lights())
        if (l->GetParent() == bulb) {
            ++bulbLights;
            EXPECT_EQ(l->GetLightRoomId(), right->cgid());
            EXPECT_NEAR(l->GetLuminance(), desc.luminance, 1e-5);
        }
    EXPECT_EQ(bulbLights, 1);

    // The sun, the window and the bulbs.
    const size_t leftBulbs = map->bulbNodesForCeilingGroupUnique(left->unique()).size();
    EXPECT_EQ(lights().size(), 3u + leftBulbs);

    // Without the inner wall the two rooms become one: the rooms that went take their bulbs out
    // of the scene, and the new room's bulbs (if any) stand in it.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(made.back(), a);
    }
    settle();
    const std::vector<CeilingGroup*> now = groups();
    ASSERT_EQ(now.size(), 1u);
    const std::vector<void*> merged = map->bulbNodesForCeilingGroupUnique(now[0]->unique());
    EXPECT_EQ(merged.size(), map->lightsForCeilingGroupUnique(now[0]->unique())->size());
    EXPECT_EQ(lights().size(), 2u + merged.size());
    for (void* n : merged)
        EXPECT_EQ(static_cast<ObjectNode*>(n)->GetRoomId(), now[0]->cgid());
    for (LightSourceNode* l : lights())
        EXPECT_NE(l->GetParent(), bulb);
}

// The flat read back from its file: its openings' connectors are made after its rooms were
// mapped (nothing changes the map then), and still join the rooms on their sides.
TEST_F(LitRooms, TheOpeningsOfADocumentReadFromItsFileJoinItsRooms)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lit_rooms_read.domovia"));
    QDir(path).removeRecursively();
    QString error;
    ASSERT_TRUE(doc->saveToURL(path, &error)) << error.toStdString();
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path, MyDocument::DocumentType, &error)) << error.toStdString();
    read->makeWindowControllers();
    read->documentDidLoad();
    SceneNode* readGraph = read->buildingScene()->sceneNode();
    settleGraph(readGraph);
    Floor* readFloor = read->building()->selectedFloor();
    int l = -1, r = -1;
    for (CeilingGroup* g : groupsOf(readFloor))
        (g->containsPoint({150, 200}) ? l : r) = g->cgid();
    std::set<std::set<int>> joined;
    {
        AccessorFloor a(readFloor, AccessorReason::AdHocChange, false);
        for (const fw::Value& v : *a.behaviour->GapsInFloor())
            if (auto* g = v.as<Gap>(); g && g->rootContainer()) {
                // In the scene, cutting its wall.
                EXPECT_NE(static_cast<ObjectNode*>(g->rootContainer())->GetParent(), nullptr);
                joined.insert(roomsOf(g));
            }
    }
    EXPECT_EQ(joined, (std::set<std::set<int>>{{l, r}, {l, 0}}));
    const std::vector<int> outside = readGraph->GetRoomConnections()[0];
    EXPECT_EQ(std::set<int>(outside.begin(), outside.end()), (std::set<int>{l}));
    read->close();
}

// Which lights shine, and how the two floors come out of the bake.
TEST_F(LitRooms, ABakeLightsBothFloorsAndLeavesThemBlackWithoutLight)
{
    auto* windowLight = static_cast<ObjectNode*>(window->lightSourceNode());
    ASSERT_TRUE(windowLight);
    auto* map = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
    ASSERT_TRUE(map && map->bulbNodesForCeilingGroupUnique(right->unique()).size() == 1u);
    const std::vector<LightSourceNode*> all = lights();
    const LightSourceNode* sun = scene->dayLightSource();
    std::map<LightSourceNode*, float> luminance;
    for (LightSourceNode* l : all)
        luminance[l] = l->GetLuminance();
    struct Case {
        const char* name;
        bool sun, window, bulb;
        bool leftLit, rightLit;
    } cases[] = {
        {"every light", true, true, true, true, true},
        // The outside's light comes in through the window, not on through the door as well.
        {"the sun alone", true, false, false, true, false},
        // A room's light reaches the next room through the door.
        {"the window alone", false, true, false, true, true},
        {"the bulb alone", false, false, true, true, true},
        {"no light", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (LightSourceNode* l : all) {
            const bool on = l == sun ? c.sun : l == windowLight ? c.window : c.bulb;
            graph->BeginGroupMessages();
            graph->SetProperty(l, QStringLiteral("luminance"), on ? luminance[l] : 0.0f);
            graph->EndGroupMessages();
        }
        bake();
        const int leftFloor = brightestFloorLumel({150, 200});
        const int rightFloor = brightestFloorLumel({450, 200});
        ASSERT_GE(leftFloor, 0);
        ASSERT_GE(rightFloor, 0);
        EXPECT_EQ(leftFloor > 40, c.leftLit) << leftFloor;
        EXPECT_EQ(rightFloor > 40, c.rightLit) << rightFloor;
        if (!c.leftLit)
            EXPECT_EQ(leftFloor, 0);
        if (!c.rightLit)
            EXPECT_EQ(rightFloor, 0);
    }
}

// As in the program: the document lets its scene bake once the 3D view lights with light maps.
TEST_F(LitRooms, TheLightingThreadBakesTheFlatSeenFromInsideTheWindowsRoom)
{
    graph->SetProperty(QStringLiteral("lightingMode"), 2);
    graph->InvalidateAllLighting();
    const bool baked = fw::RunLoop::main().runFor(120, [&] {
        return graph->GetLightingMessageCount() == 0 && graph->GetProcessedInvalidationCount() == graph->GetInvalidationCount();
    });
    ASSERT_TRUE(baked);
    EXPECT_GT(brightestFloorLumel({150, 200}), 40);
    EXPECT_GT(brightestFloorLumel({450, 200}), 40);
    const QImage image = render({40, 150, 390}, {300, 90, 40});
    save(image, "lit_rooms.png");
    // Lit floors and walls: not a dark frame.
    int lit = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            lit += qRed(p) + qGreen(p) + qBlue(p) > 150;
        }
    EXPECT_GT(lit, image.width() * image.height() / 16 / 3);
}



// Every default bulb of the sample plans hangs under its room's ceiling and carries that room,
// also where the centre of a piece of the room falls on the line between two parts of the room
// (the fifth sample's divided room), which no part of the room contains.
TEST(SampleRooms, EveryDefaultBulbHangsUnderItsRoomsCeilingInItsRoom)
{
    for (int sample = 1; sample <= 6; ++sample) {
        SCOPED_TRACE(sample);
        fw::Ref<MyDocument> doc = fw::make<MyDocument>();
        doc->init();
        QString error;
        const QString path = QStringLiteral(DOMOVIA_RESOURCES_DIR "/Samples/sample_%1.domovia").arg(sample);
        ASSERT_TRUE(doc->readFromURL(path, MyDocument::DocumentType, &error)) << error.toStdString();
        int bulbs = 0;
        for (const fw::Value& v : *doc->building()->floors()) {
            Floor* f = v.as<Floor>();
            auto* map = dynamic_cast<StandardLightMap*>(f->floorRefs().standardLightMap.get());
            ASSERT_TRUE(map);
            for (CeilingGroup* g : groupsOf(f))
                if (const std::vector<StandardLightDesc>* lights = map->lightsForCeilingGroupUnique(g->unique()))
                    for (const StandardLightDesc& d : *lights) {
                        ++bulbs;
                        EXPECT_NE(d.roomId, 0) << d.x << " " << d.y;
                        EXPECT_GT(d.height, f->stackHeightStart() + 100) << d.x << " " << d.y;
                    }
        }
        EXPECT_GT(bulbs, 0);
        doc->close();
    }
}
