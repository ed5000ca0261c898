// The building scene culls its containers by their boxes against the camera's frustum: from every
// camera position of the table, the culled frame is the frame drawn with nothing culled.
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "tests/support/PixelDifference.h"

#include <algorithm>

namespace {

struct CullingCamera {
    const char* name;
    pilVector3D<float> eye;
    pilVector3D<float> target;
};

struct FrustumCulling : WallSceneFixture {
    // The flat and a row of free walls far east of it.
    void buildFlatAndFarWalls()
    {
        buildFlat();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (int i = 0; i < 4; ++i)
                wall(a, {1500.0 + 200 * i, 0}, {1500.0 + 200 * i, 400});
        }
        settle();
        graph->SetProperty(QStringLiteral("lightingMode"), 0);
    }
    // Six by six rooms of 200 without openings: 84 walls and 49 junctions under the root.
    void buildGridOfRooms()
    {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (int i = 0; i <= 6; ++i)
                for (int j = 0; j < 6; ++j) {
                    wall(a, {200.0 * j, 200.0 * i}, {200.0 * (j + 1), 200.0 * i});
                    wall(a, {200.0 * i, 200.0 * j}, {200.0 * i, 200.0 * (j + 1)});
                }
        }
        settle();
        graph->SetProperty(QStringLiteral("lightingMode"), 0);
    }
    // From the eye, with the rooms the plan's camera picks, the culled picture is the unculled
    // one; answers whether the culled frame drew under a quarter of the unculled one's nodes.
    bool samePictureDrawingFewer(const pilVector3D<float>& eye, const pilVector3D<float>& target)
    {
        int drawnCulled = 0, drawnUnculled = 0;
        const QImage withCulling = render(eye, target, true, nullptr, true, &drawnCulled);
        const QImage without = render(eye, target, false, nullptr, true, &drawnUnculled);
        EXPECT_FALSE(withCulling.isNull());
        EXPECT_EQ(pixelDifference(withCulling, without).text(), "");
        return drawnCulled * 4 < drawnUnculled;
    }
};

}  // namespace

TEST_F(FrustumCulling, TheCulledFrameIsTheUnculledOneFromEveryCamera)
{
    buildFlatAndFarWalls();
    const CullingCamera cameras[] = {
        {"above the flat, everything in view", {300, 1400, 200}, {300, 0, 200}},
        {"far away, the flat and the free walls", {3000, 900, 2200}, {900, 0, 200}},
        {"in the west room, facing the inner wall", {40, 170, 200}, {300, 120, 200}},
        {"in the east room, facing the free walls", {560, 170, 200}, {1800, 120, 200}},
        {"in the east room, facing west", {560, 170, 200}, {0, 120, 200}},
        {"outside, facing away from everything", {300, 170, -800}, {300, 170, -2000}},
        {"along the north wall's outer face", {-60, 120, -30}, {700, 120, -30}},
        {"a hand's width from a wall", {150, 120, 25}, {150, 120, -10}},
        {"between the free walls, looking up", {1600, 20, 200}, {1600, 600, 190}},
        {"beyond the free walls, the flat at the edge", {2400, 150, 200}, {1300, 100, 900}},
    };
    int culledSomewhere = 0;
    for (const CullingCamera& c : cameras) {
        SCOPED_TRACE(c.name);
        int culled = 0;
        const QImage withCulling = render(c.eye, c.target, true, &culled);
        const QImage without = render(c.eye, c.target, false);
        culledSomewhere += culled;
        ASSERT_FALSE(withCulling.isNull());
        EXPECT_EQ(pixelDifference(withCulling, without).text(), "");
    }
    // The table has cameras that leave parts of the scene out: culling had boxes to drop.
    EXPECT_GT(culledSomewhere, 0);
}

TEST_F(FrustumCulling, AGridOfRoomsDrawsTheSamePictureThroughTheRootsCullIndex)
{
    // The root's list is long enough for its cull index.
    buildGridOfRooms();
    ASSERT_GE(graph->GetSubNodes().GetCount(), 64);
    const CullingCamera cameras[] = {
        {"above the grid, all in view", {600, 2400, 600}, {600, 0, 600}},
        {"inside a corner room, along the diagonal", {30, 150, 30}, {1200, 100, 1200}},
        {"inside a middle room, facing a wall", {500, 150, 500}, {700, 150, 500}},
        {"inside a middle room, looking up into a corner", {510, 40, 510}, {590, 250, 590}},
        {"outside, along the south face", {-100, 150, 1250}, {1300, 150, 1250}},
        {"outside, facing away from the grid", {600, 150, -300}, {600, 150, -3000}},
        {"far out, the grid at the edge of the picture", {-1500, 800, -1500}, {-200, 0, 1400}},
    };
    for (const CullingCamera& c : cameras) {
        SCOPED_TRACE(c.name);
        int culled = 0;
        const QImage withCulling = render(c.eye, c.target, true, &culled);
        const QImage without = render(c.eye, c.target, false);
        ASSERT_FALSE(withCulling.isNull());
        EXPECT_EQ(pixelDifference(withCulling, without).text(), "");
    }
}

TEST_F(FrustumCulling, FromInsideClosedRoomsTheRoomsBoundTheFrameAndThePictureStays)
{
    // From inside one room of the grid nothing beyond its walls shows.
    buildGridOfRooms();
    struct RoomCamera {
        const char* name;
        fw::Point plan;  // the plan's camera, which picks the rooms
        float height;
        pilVector3D<float> eye;
        pilVector3D<float> target;
        bool bounded;  // the rooms bound the frame: it draws a small part of what the frustum holds
    };
    const RoomCamera cameras[] = {
        {"inside a corner room, along the diagonal", {30, 30}, 150, {30, 150, 30}, {1200, 100, 1200}, true},
        {"inside a middle room, facing a wall", {500, 500}, 150, {500, 150, 500}, {700, 150, 500}, true},
        {"inside a middle room, looking up into a corner", {510, 510}, 40, {510, 40, 510}, {590, 250, 590}, true},
        {"inside a middle room, looking down at the floor", {500, 500}, 240, {500, 240, 500}, {520, 0, 560}, true},
        {"the plan's camera inside, the eye still outside", {500, 500}, 150, {-100, 150, 1250}, {1300, 150, 1250}, false},
        {"the plan's camera inside, the eye above the roofs", {500, 500}, 150, {600, 900, -400}, {600, 0, 600}, false},
        {"the plan's camera outside", {-300, -300}, 150, {-1500, 800, -1500}, {-200, 0, 1400}, false},
    };
    for (const RoomCamera& c : cameras) {
        SCOPED_TRACE(c.name);
        placePlanCamera(c.plan, c.height);
        const bool fewer = samePictureDrawingFewer(c.eye, c.target);
        if (c.bounded) {
            EXPECT_TRUE(fewer);
        }
    }
}

TEST_F(FrustumCulling, ARoomWithASeeThroughWallSideDoesNotBoundTheFrame)
{
    // The middle room (400..600 both ways) with the eye inside facing its wall at x = 600.
    buildGridOfRooms();
    Wall* east = made.at(size_t((3 * 6 + 2) * 2 + 1));  // the grid's wall from (600, 400) to (600, 600)
    WallContainer* container = containerOf(east);
    ASSERT_NE(container, nullptr);
    const SmartPointer<Material> glass = Material::GetSharedColorMaterialWithOpacity(0.6f, 0.8f, 0.9f, 0.5f);
    struct SeeThroughCase {
        const char* name;
        std::vector<MaterialNode*> materials;
        bool glassMaterial;  // else a forced opacity below 1
        float forcedOpacity;
        pilVector3D<float> target;
        bool bounded;  // only the side facing the next room lets the eye in: the region stays
    };
    // Through both sides of the wall the next room's far wall shows, beyond the middle room's box.
    MaterialNode* left = container->GetMaterialNode(WallContainer::LeftFace);
    MaterialNode* right = container->GetMaterialNode(WallContainer::RightFace);
    const pilVector3D<float> atWall{700, 150, 500};
    const SeeThroughCase cases[] = {
        {"a glass left side", {left}, true, 1, atWall, false},
        {"a glass right side, facing the next room", {right}, true, 1, atWall, true},
        {"glass on both sides", {left, right}, true, 1, atWall, false},
        {"both sides half hidden", {left, right}, false, 0.5f, atWall, false},
    };
    const auto setForcedOpacity = [&](MaterialNode* material, float opacity) {
        graph->BeginGroupMessages();
        graph->SetProperty(material, QStringLiteral("forcedOpacity"), opacity);
        graph->EndGroupMessages();
    };
    placePlanCamera({500, 500}, 150);
    // Counted once the scene has settled, as every case is: nodes still without a box are drawn.
    settle();
    int drawnBounded = 0;  // with opaque walls
    render({500, 150, 500}, atWall, true, nullptr, true, &drawnBounded);
    for (const SeeThroughCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SmartPointer<Material>> were;
        for (MaterialNode* material : c.materials) {
            ASSERT_NE(material, nullptr);
            were.push_back(material->GetMaterial());
            if (c.glassMaterial)
                material->SetMaterial(glass);
            else
                setForcedOpacity(material, c.forcedOpacity);
        }
        settle();
        int drawn = 0;
        const QImage withCulling = render({500, 150, 500}, c.target, true, nullptr, true, &drawn);
        const QImage without = render({500, 150, 500}, c.target, false, nullptr, true);
        ASSERT_FALSE(withCulling.isNull());
        EXPECT_EQ(pixelDifference(withCulling, without).text(), "");
        // The offscreen frame draws no blend, so the picture alone cannot show the region's fault:
        // the frame must also have given the region up.
        if (c.bounded) {
            EXPECT_EQ(drawn, drawnBounded);
        } else {
            EXPECT_GT(drawn, drawnBounded);
        }
        for (size_t i = 0; i < c.materials.size(); ++i)
            if (c.glassMaterial)
                c.materials[i]->SetMaterial(were[i]);
            else
                setForcedOpacity(c.materials[i], 1);
        settle();
    }
}

namespace {
// The grid of rooms with a window in the corner room's south wall (x 0..200 at z 0), a door that
// lets no eye through in its north wall (x 0..200 at z 200), and free walls outside south of the
// window, which only the window shows from inside.
struct RoomOpenings : FrustumCulling {
    void SetUp() override
    {
        FrustumCulling::SetUp();
        if (HasFatalFailure())
            return;
        buildGridOfRooms();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            wall(a, {-100, -300}, {300, -300});
            wall(a, {-250, -100}, {-250, -500});
            Wall* south = made.at(0);  // (0, 0) to (200, 0)
            Wall* north = made.at(size_t(6 * 2));  // (0, 200) to (200, 200)
            window = static_cast<Gap*>(FloorItemFactory::createWindow(
                {100, 0}, true, nullptr, "Window", "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr, south, a));
            door = static_cast<Gap*>(FloorItemFactory::createDoor({100, 200}, true, nullptr, "Door",
                                                                  "Models:Doors2/Config/C_Door_Simple_1.xml", nullptr, north, a));
            // A closed leaf that cannot open far: the room behind it is not reached.
            door->setValueForKeyPath(fw::Value(1.0), "properties.door_style");
            door->setValueForKeyPath(fw::Value(0.0), "properties.flap_maxangle");
        }
        settle();
        ASSERT_TRUE(window && door);
        for (CeilingGroup* g : groupsOf(floor))
            if (g->containsPoint({100, 100}))
                corner = g;
        ASSERT_TRUE(corner);
    }

    LibraryColourTable library;
    fw::Seam<IMaterialTable>::Scope libraryScope{&library};
    Gap* window = nullptr;
    Gap* door = nullptr;
    CeilingGroup* corner = nullptr;
};
}  // namespace

TEST_F(RoomOpenings, TheWindowAndTheDoorLeadOutOfTheCornerRoom)
{
    ASSERT_FALSE(door->doGetIsPortal());
    auto* windowContainer = static_cast<ObjectNode*>(window->rootContainer());
    auto* doorContainer = static_cast<ObjectNode*>(door->rootContainer());
    ASSERT_TRUE(dynamic_cast<GapContainer*>(windowContainer) && dynamic_cast<GapContainer*>(doorContainer));
    int behindDoor = 0;
    for (CeilingGroup* g : groupsOf(floor))
        if (g->containsPoint({100, 300}))
            behindDoor = g->cgid();
    ASSERT_GT(behindDoor, 0);
    const auto sorted = [](std::vector<ObjectNode*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    struct LeavingCase {
        const char* name;
        std::vector<int32_t> rooms;
        std::vector<ObjectNode*> leaving;
    };
    const LeavingCase cases[] = {
        {"the corner room", {0, corner->cgid()}, {windowContainer, doorContainer}},
        {"the corner room and the one behind the door", {0, corner->cgid(), behindDoor}, {windowContainer}},
        {"the room behind the door", {0, behindDoor}, {doorContainer}},
        {"the outside alone", {0}, {}},
    };
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(graph->RoomConnectorsLeaving(c.rooms)), sorted(c.leaving));
        EXPECT_EQ(graph->RoomsJoinOnlyAmong(c.rooms), c.leaving.empty());
    }
}

TEST_F(RoomOpenings, FromARoomWithOpeningsThePortalsBoundTheFrameAndThePictureStays)
{
    struct PortalCamera {
        const char* name;
        pilVector3D<float> eye;
        pilVector3D<float> target;
        bool fewer;  // the grid is in the frustum: the bound draws a small part of it
    };
    const PortalCamera cameras[] = {
        {"through the window at the walls outside", {100, 150, 150}, {100, 120, -600}, false},
        {"through the window, slanting", {160, 150, 120}, {-300, 100, -500}, false},
        {"along the window's wall", {20, 150, 25}, {1200, 150, 25}, true},
        {"away from the window, across the grid", {170, 150, 30}, {1200, 100, 1200}, true},
        {"away from both, facing the east wall", {100, 150, 100}, {1200, 150, 100}, true},
        {"towards the door that lets no eye through", {100, 150, 60}, {150, 140, 1200}, false},
        {"slanting past the door", {20, 150, 100}, {1200, 150, 1000}, false},
        {"close to the window, looking out", {100, 150, 12}, {100, 100, -600}, false},
        {"close to the window, along it", {100, 150, 12}, {1200, 150, -100}, false},
        {"close to the door", {100, 150, 190}, {160, 150, 1200}, false},
    };
    placePlanCamera({100, 100}, 150);
    for (const PortalCamera& c : cameras) {
        SCOPED_TRACE(c.name);
        const bool fewer = samePictureDrawingFewer(c.eye, c.target);
        // Without the portals' bound these frames draw all the grid their frustum holds.
        if (c.fewer) {
            EXPECT_TRUE(fewer);
        }
    }
}
