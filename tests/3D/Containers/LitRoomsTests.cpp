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
#include "Classes/3D/Resources/RTTree.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Platform/Core/RunLoop.h"
#include "tests/support/PixelDifference.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <set>

namespace {
// A whole light-map run over the graph, as the lighting thread makes it.
void bakeGraph(SceneNode* graph)
{
    // The document lets the scene's own lighting thread bake; it must not finish a bake of the
    // lights as they were after this one and overwrite it.
    graph->SetLightingState(0);
    graph->RevokePermissions();
    ASSERT_TRUE(fw::RunLoop::main().runFor(30, [&] { return graph->GetLightingLockCount() == 0; }));
    graph->InvalidateAllLighting();
    settleGraph(graph);
    // The invalidations (this one, and the shadow volumes of the lights just changed) are marked by
    // the lighting thread, a while after they came: a bake before that finds its maps still valid.
    ASSERT_TRUE(fw::RunLoop::main().runFor(30, [&] { return graph->GetLightingMessageCount() == 0; }));
    graph->MakePermission();
    WorkManager pool(2);
    ASSERT_TRUE(RunLightMapComputation(graph, pool));
    graph->RevokePermissions();
}

// The brightest diffuse byte of the light map of a room's floor; -1 without one.
int brightestFloorLumelOf(Ceiling* c)
{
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

// The diffuse bytes of the light-map regions of a room's floor, region by region.
std::vector<uint8_t> floorLumelsOf(Ceiling* c)
{
    std::vector<uint8_t> out;
    auto* mesh = c && floorSide(c) ? dynamic_cast<MeshNode*>(floorSide(c)->GetFirstMeshNode()) : nullptr;
    if (!mesh || !mesh->GetMeshInstanceData())
        return out;
    for (const LightMapRegion& r : mesh->GetMeshInstanceData()->GetRegions()) {
        if (!r.container)
            continue;
        const std::vector<uint8_t> d = r.container->CopyDiffuseBuffer();
        for (uint32_t y = r.y; y < r.y + r.height; ++y)
            out.insert(out.end(), d.begin() + std::ptrdiff_t((size_t(y) * 512 + r.x) * 3),
                       d.begin() + std::ptrdiff_t((size_t(y) * 512 + r.x + r.width) * 3));
    }
    return out;
}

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

    void bake() { bakeGraph(graph); }
    int brightestFloorLumel(fw::Point inRoom) { return brightestFloorLumelOf(ceilingAt(inRoom)); }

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

    // The room without a window has its bulb, hung in its room; the window's room has none, from
    // the action that put the window in (its daylight side is learnt after the rooms were mapped).
    auto* map = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
    ASSERT_TRUE(map);
    EXPECT_TRUE(window->isLightEmitter());
    EXPECT_TRUE(map->bulbNodesForCeilingGroupUnique(left->unique()).empty()) << "the window is its room's light";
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
        if (!c.leftLit) {
            EXPECT_EQ(leftFloor, 0);
        }
        if (!c.rightLit) {
            EXPECT_EQ(rightFloor, 0);
        }
    }
}

// A light's ray tree files every wall of the plan: a bake must not leave one per light behind, and
// the light maps do not depend on whether a light's tree was built.
TEST_F(LitRooms, ABakeKeepsNoRayTreePerLightAndItsLightMapsDoNotDependOnOne)
{
    bake();
    const std::vector<uint8_t> leftFloor = floorLumelsOf(ceilingAt({150, 200}));
    const std::vector<uint8_t> rightFloor = floorLumelsOf(ceilingAt({450, 200}));
    ASSERT_FALSE(leftFloor.empty());
    ASSERT_FALSE(rightFloor.empty());
    ASSERT_GE(lights().size(), 2u);
    size_t filed = 0;
    for (LightSourceNode* l : lights()) {
        SCOPED_TRACE(l->GetClassName().toStdString());
        EXPECT_EQ(l->GetRTTree(), nullptr);
        // Asked for, the tree is built over the scene as it stands.
        const RTTree* tree = l->BuildRTTree(graph);
        EXPECT_EQ(l->GetRTTree(), tree);
        if (tree)
            filed += tree->GetSilhouettes().size();
    }
    EXPECT_GT(filed, 0u);
    bake();
    EXPECT_EQ(floorLumelsOf(ceilingAt({150, 200})), leftFloor);
    EXPECT_EQ(floorLumelsOf(ceilingAt({450, 200})), rightFloor);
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

namespace {
// One closed room, 400 x 300, with no window and no door, and a pendant lamp hung in it in the
// same action: only what hangs in it lights it.
class LampLitRoom : public WallSceneFixture {
protected:
    void SetUp() override
    {
        WallSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            const fw::Point c[4] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
            for (int i = 0; i < 4; ++i)
                wall(a, c[i], c[(i + 1) % 4]);
            auto hung = fw::Dictionary::create({{"$baseheightmode", 1.0}});  // under the ceiling
            lamp = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
                "Models:Lights/CeilingLamp.xml", hung.get(), "Model", {180, 130}, nullptr, false, false, nullptr, nullptr, a));
        }
        settle();
        ASSERT_EQ(groupsOf(floor).size(), 1u);
        room = groupsOf(floor)[0];
    }

    // The room's lights other than the sun.
    std::vector<const LightSourceNode*> roomLights()
    {
        std::vector<const LightSourceNode*> list;
        for (const LightSourceNode* l : graph->GetLightSources())
            if (l != scene->dayLightSource())
                list.push_back(l);
        return list;
    }

    size_t bulbCount()
    {
        auto* map = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
        return map ? map->bulbNodesForCeilingGroupUnique(room->unique()).size() : 0;
    }

    LibraryColourTable library;
    fw::Seam<IMaterialTable>::Scope libraryScope{&library};
    CeilingGroup* room = nullptr;
    Furniture* lamp = nullptr;
};
}  // namespace

// The library's pendant lamp lights its room: its light hangs just under its shade, in its room,
// and a bake lights the floor under it with every other light of the room dark. Taken away, its
// light leaves the scene with it and the floor stays black, though the room's bulb lights it.
TEST_F(LampLitRoom, ALibraryCeilingLampLightsTheFloorUnderItAndTakesItsLightAlong)
{
    ASSERT_TRUE(lamp && lamp->rootContainer());
    const LightSourceNode* light = nullptr;
    for (const LightSourceNode* l : roomLights())
        for (const ObjectNode* n = l; n; n = n->GetParent())
            if (n == lamp->rootContainer()) {
                EXPECT_EQ(light, nullptr) << "a second light in the lamp";
                light = l;
            }
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(dynamic_cast<const OmniLightSourceNode*>(light));
    EXPECT_EQ(light->GetLightRoomId(), room->cgid());
    // Over the lamp's centre, below the ceiling and well above the floor.
    const pilVector3D<float> at = light->GetLightPosition();
    const fw::Point centre = lamp->centerPoint();
    EXPECT_NEAR(at.x, centre.x, 1e-2);
    EXPECT_NEAR(at.z, centre.y, 1e-2);
    EXPECT_GT(at.y, floor->stackHeightStart() + 150);
    EXPECT_LT(at.y, floor->stackHeightStart() + 240);
    EXPECT_NEAR(light->GetLuminance(), 0.6f, 1e-5);
    EXPECT_EQ(bulbCount(), 0u) << "a lamp that is on is its room's light";

    // Every light of the room but the lamp's dark; the sun stays on (the room has no opening).
    auto darkenAllBut = [&](const LightSourceNode* keep) {
        std::map<LightSourceNode*, float> was;
        for (const LightSourceNode* l : roomLights())
            if (l != keep) {
                was[const_cast<LightSourceNode*>(l)] = l->GetLuminance();
                graph->BeginGroupMessages();
                graph->SetProperty(const_cast<LightSourceNode*>(l), QStringLiteral("luminance"), 0.0f);
                graph->EndGroupMessages();
            }
        return was;
    };
    const std::map<LightSourceNode*, float> lit = darkenAllBut(light);
    bakeGraph(graph);
    EXPECT_GT(brightestFloorLumelOf(ceilingAt({200, 150})), 40);
    // The room as the view draws it with these light maps.
    save(render({20, 160, 20}, {260, 60, 200}), "lamp_lit_room.png");

    // What may stand once the lamp is gone: the scene's other lights, and the bulb the room gets
    // back. Its light is told by that and not by its address, which a node made after the
    // removal (the bulb's light) may take over.
    std::set<const LightSourceNode*> others;
    for (const LightSourceNode* l : graph->GetLightSources())
        if (l != light)
            others.insert(l);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteFurniture(lamp, a);
    }
    auto* map = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
    ASSERT_NE(map, nullptr);
    const auto onlyOthersAndBulbs = [&] {
        std::set<const ObjectNode*> bulbRoots;
        for (void* n : map->bulbNodesForCeilingGroupUnique(room->unique()))
            bulbRoots.insert(static_cast<const ObjectNode*>(n));
        for (const LightSourceNode* l : graph->GetLightSources()) {
            bool known = others.count(l) > 0;
            for (const ObjectNode* n = l; n && !known; n = n->GetParent())
                known = bulbRoots.count(n) > 0;
            if (!known)
                return false;
        }
        return true;
    };
    // The removal reaches the scene through the main run loop and then the scene's queue, which
    // a loaded machine may not finish within one settling.
    settle();
    for (int i = 0; i < 300 && !onlyOthersAndBulbs(); ++i)
        settle();
    EXPECT_TRUE(onlyOthersAndBulbs()) << "the lamp's light stayed in the scene";
    const std::map<LightSourceNode*, float> bulbs = darkenAllBut(nullptr);
    ASSERT_FALSE(bulbs.empty());
    bakeGraph(graph);
    EXPECT_EQ(brightestFloorLumelOf(ceilingAt({200, 150})), 0);
    // The floor can be lit: by the room's bulb.
    ASSERT_GE(bulbCount(), 1u);
    graph->BeginGroupMessages();
    for (const auto& [l, luminance] : bulbs)
        graph->SetProperty(l, QStringLiteral("luminance"), lit.count(l) ? lit.at(l) : luminance);
    graph->EndGroupMessages();
    bakeGraph(graph);
    EXPECT_GT(brightestFloorLumelOf(ceilingAt({200, 150})), 40);
}

// A lamp placed into a room that already stands, in an action of its own, takes the room at once
// (its light has the room's id, so it lights the room before the rooms are next mapped) and is the
// room's light: the room's bulb goes. Switched off, its light goes and the bulb comes back.
TEST_F(LampLitRoom, ALampPlacedAloneIntoAStandingRoomIsItsLightAtOnceAndItsSwitchTurnsItOff)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteFurniture(lamp, a);
    }
    settle();
    ASSERT_GE(bulbCount(), 1u) << "no lamp: the room has its bulb";
    Furniture* standing = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        standing = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Lights/FloorLamp.xml", nullptr, "Model", {60, 60}, nullptr, false, false, nullptr, nullptr, a));
    }
    settle();
    ASSERT_TRUE(standing && standing->rootContainer());
    EXPECT_TRUE(standing->isLightEmitter());
    auto lampLights = [&] {
        std::vector<const LightSourceNode*> list;
        for (const LightSourceNode* l : roomLights())
            for (const ObjectNode* n = l; n; n = n->GetParent())
                if (n == standing->rootContainer())
                    list.push_back(l);
        return list;
    };
    const std::vector<const LightSourceNode*> shining = lampLights();
    ASSERT_EQ(shining.size(), 1u);
    EXPECT_EQ(shining[0]->GetLightRoomId(), room->cgid());
    EXPECT_EQ(bulbCount(), 0u) << "the lamp is the room's light";

    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        standing->setValueForKeyPath(fw::Value(0.0), "properties.switches");
    }
    settle();
    EXPECT_FALSE(standing->isLightEmitter());
    EXPECT_TRUE(lampLights().empty()) << "switched off";
    EXPECT_GE(bulbCount(), 1u) << "the room has its bulb again";
}

// Every room of every sample plan is lit: by its default bulbs, hung under its ceiling and
// carrying the room (also where the centre of a piece of the room falls on the line between two
// parts of it, as in the fifth sample's divided room, which no part contains), or by a lamp whose
// light stands in the scene with the room's id. Each sample is opened from a private copy, as
// the program opens it: opening the shipped package itself would write into it.
class SampleRooms : public WallSceneFixture {
protected:
    LibraryColourTable library;
    fw::Seam<IMaterialTable>::Scope libraryScope{&library};
};

TEST_F(SampleRooms, EveryRoomOfEverySampleHasABulbUnderItsCeilingOrALampInTheScene)
{
    int lampLitRooms = 0;
    for (int sample = 1; sample <= 6; ++sample) {
        SCOPED_TRACE(sample);
        const QString source = (testResourcesDir() + QStringLiteral("/Samples/sample_%1.domovia")).arg(sample);
        QFile shippedMap(source + "/Contents/ModelIDMap");
        ASSERT_TRUE(shippedMap.open(QIODevice::ReadOnly));
        const QByteArray shipped = shippedMap.readAll();
        shippedMap.close();
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString path = tmp.path() + QStringLiteral("/sample_%1.domovia").arg(sample);
        ASSERT_TRUE(TmpDirAccess::copyTree(source, path));
        ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(path));

        fw::Ref<MyDocument> read = fw::make<MyDocument>();
        read->init();
        QString error;
        ASSERT_TRUE(read->readFromURL(path, MyDocument::DocumentType, &error)) << error.toStdString();
        read->makeWindowControllers();
        read->documentDidLoad();
        SceneNode* readGraph = read->buildingScene()->sceneNode();
        ASSERT_TRUE(readGraph);
        settleGraph(readGraph);
        std::map<int, int> lampLights;  // room id -> lights of furniture in it
        for (const LightSourceNode* l : readGraph->GetLightSources())
            if (!dynamic_cast<const WindowLightSourceNode*>(l) && !dynamic_cast<const DirectionalLightSourceNode*>(l))
                ++lampLights[l->GetLightRoomId()];

        int rooms = 0;
        for (const fw::Value& v : *read->building()->floors()) {
            Floor* f = v.as<Floor>();
            auto* map = dynamic_cast<StandardLightMap*>(f->floorRefs().standardLightMap.get());
            ASSERT_TRUE(map);
            for (CeilingGroup* g : groupsOf(f)) {
                ++rooms;
                const std::vector<StandardLightDesc>* bulbs = map->lightsForCeilingGroupUnique(g->unique());
                const bool bulbLit = bulbs && !bulbs->empty();
                for (const StandardLightDesc& d : bulbLit ? *bulbs : std::vector<StandardLightDesc>{}) {
                    EXPECT_EQ(d.roomId, g->cgid()) << d.x << " " << d.y;
                    EXPECT_GT(d.height, f->stackHeightStart() + 100) << d.x << " " << d.y;
                }
                // Bulbs are lights of the scene too; a lamp's light is counted here beside them.
                const int lamps = lampLights[g->cgid()] - int(bulbLit ? bulbs->size() : 0);
                EXPECT_TRUE(bulbLit || lamps > 0) << "room " << g->cgid() << " is dark";
                lampLitRooms += lamps > 0;
            }
        }
        EXPECT_GT(rooms, 0);
        read->close();
        // The shipped package is as it was.
        ASSERT_TRUE(shippedMap.open(QIODevice::ReadOnly));
        EXPECT_EQ(shippedMap.readAll(), shipped);
    }
    // The furnished samples' lamps shine in their rooms.
    EXPECT_GT(lampLitRooms, 0);
}

TEST_F(LitRooms, FromRoomsWithOpeningsToOtherRoomsOrOutsideThePicturesThroughThemStay)
{
    graph->SetProperty(QStringLiteral("lightingMode"), 0);
    // The window joins the left room to the outside, the door the two rooms.
    EXPECT_FALSE(graph->RoomsJoinOnlyAmong({0, left->cgid(), right->cgid()}));
    EXPECT_FALSE(graph->RoomsJoinOnlyAmong({0, right->cgid()}));
    EXPECT_TRUE(graph->RoomsJoinOnlyAmong({0}));
    struct RoomCamera {
        const char* name;
        fw::Point plan;
        pilVector3D<float> eye;
        pilVector3D<float> target;
    };
    const RoomCamera cameras[] = {
        {"in the right room, through the door", {500, 200}, {500, 150, 200}, {100, 120, 200}},
        {"in the left room, through the window", {150, 250}, {150, 150, 250}, {150, 120, -600}},
        {"in the left room, through the door", {100, 200}, {100, 150, 200}, {700, 120, 220}},
    };
    for (const RoomCamera& c : cameras) {
        SCOPED_TRACE(c.name);
        placePlanCamera(c.plan, 150);
        const QImage withCulling = render(c.eye, c.target, true, nullptr, true);
        const QImage without = render(c.eye, c.target, false, nullptr, true);
        ASSERT_FALSE(withCulling.isNull());
        EXPECT_EQ(pixelDifference(withCulling, without).text(), "");
    }
}
