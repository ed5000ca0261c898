// The rooms a 3D frame draws: the room holding the camera and those reachable from it through
// doors and across stairs; the doors and windows outside them are listed to be drawn apart.
#include "DocumentFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/3D/Resources/AcceptedRoomSet.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Set.h"

namespace {
// Holds a planned document with its two lowest-indexed floors and its camera, and turns a camera
// position into the sorted room ids and outside gaps of one frame. The raw pointers belong to the
// document, so they are good only until TearDown closes it.
struct RoomSetTest : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        doc = makePlannedDocument();
        ground = doc->building()->floors()->objectAtIndex(0).as<Floor>();
        upper = doc->building()->floors()->objectAtIndex(1).as<Floor>();
        // Null if the stored object is not a CameraRep; the test asserts the pointer before using
        // it.
        camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
    }
    void TearDown() override
    {
        // The document closes before the base fixture is torn down, the reverse of SetUp.
        doc->close();
        DocumentTest::TearDown();
    }
    void placeCamera(fw::Point centre, float height)
    {
        // The camera is placed by its origin, so the origin is shifted by the distance its centre
        // has to go. With origin (100, 100), centre (120, 130) and target (200, 300), the new
        // origin is (180, 270).
        const fw::Point now = camera->centerPoint(), origin = camera->origin();
        camera->properties()->setObject(fw::Point(origin.x + centre.x - now.x, origin.y + centre.y - now.y), "origin");
        camera->setHeight(height);
    }
    // Finds a wall by its two end points in either order, since the direction it was drawn in is
    // not known here. The points must match exactly, and null comes back if no wall fits.
    Wall* wallBetween(Floor* floor, fw::Point p, fw::Point q)
    {
        for (const fw::Value& v : *floor->floorInternals().walls) {
            auto* w = v.as<Wall>();
            const fw::Point o = w->originNodeOrigin(), d = w->destinationNodeOrigin();
            if ((o == p && d == q) || (o == q && d == p))
                return w;
        }
        return nullptr;
    }
    // The id of the room group at a plan point of a floor.
    int32_t groupAt(Floor* floor, fw::Point p)
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        // The first ceiling that contains the point and has a group decides. With none the result
        // is -1, which the test's checks for ids above 0 reject.
        for (const fw::Value& v : *a.behaviour->CeilingsInFloor(floor))
            if (auto* c = v.as<Ceiling>(); c && c->containsPoint(p))
                if (CeilingGroup* g = c->ceilingGroup(a))
                    return g->cgid();
        return -1;
    }
    // A copy of one frame's result that outlives the room set it came from. hasGapSet tells a
    // frame with no gap set from one whose set is empty.
    struct Seen {
        std::vector<int32_t> ids;
        std::vector<QString> gapsOutside;
        bool hasGapSet = false;
    };
    Seen renderState()
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        // Each call builds a new set and pushes one state on it, so no pushed state is carried
        // from one call to the next.
        AcceptedRoomSet set;
        set.PushState_RenderScene(&a);
        Seen seen;
        seen.ids = set.Top()->ids;
        if (fw::Set* gaps = set.Top()->gapUniques.get()) {
            seen.hasGapSet = true;
            for (const fw::Value& v : *gaps)
                seen.gapsOutside.push_back(v.toString());
        }
        // Sorted so that comparisons do not depend on the order in which rooms were reached or the
        // gap set is walked.
        std::sort(seen.ids.begin(), seen.ids.end());
        std::sort(seen.gapsOutside.begin(), seen.gapsOutside.end());
        return seen;
    }
    fw::Ref<MyDocument> doc;
    Floor* ground = nullptr;
    Floor* upper = nullptr;
    CameraRep* camera = nullptr;
};
}  // namespace

TEST_F(RoomSetTest, TheCamerasRoomAndTheRoomsBehindItsDoorsAreDrawn)
{
    ASSERT_TRUE(camera && ground && upper);
    const int32_t left = groupAt(ground, fw::Point(200, 300)), right = groupAt(ground, fw::Point(650, 150));
    const int32_t upperLeft = groupAt(upper, fw::Point(200, 300));
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    ASSERT_GT(upperLeft, 0);
    // The two points lie on either side of the divider, yet must give one group, so the right room
    // counts as a single id below.
    ASSERT_EQ(right, groupAt(ground, fw::Point(650, 450))) << "the room divider does not split the named room";

    // A window in the ground floor's outer wall of the right room, none yet between the rooms.
    Window* window = nullptr;
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        window = dynamic_cast<Window*>(FloorItemFactory::createWindow(
            fw::Point(650, 0), false, QStringLiteral("Models:Windows2/Config/C_Window_Simple_1.xml"),
            wallBetween(ground, fw::Point(400, 0), fw::Point(900, 0)), a));
    }
    ASSERT_TRUE(window);
    const float storey = upper->stackHeightStart();
    // Makes sure a camera at height 160 is still below the upper floor, so the first two cases
    // really test the ground floor.
    ASSERT_GT(storey, 200);

    // One camera position with the ids expected for it, and whether the window in the right room
    // should be listed as outside.
    struct Case {
        const char* name;
        fw::Point at;
        float height;
        std::vector<int32_t> ids;
        bool windowOutside;
    };
    // With no door yet, each position reaches only its own room. The window lies in the right
    // room, so it is outside for the left room and for upstairs, but not for the right room
    // itself. Heights run on through the building: upstairs is storey + 160.
    const std::vector<Case> before = {
        {"in the left room", fw::Point(200, 300), 160, {0, left}, true},
        {"in the right room", fw::Point(650, 450), 160, {0, right}, false},
        {"upstairs", fw::Point(200, 300), storey + 160, {0, upperLeft}, true},
    };
    for (const Case& c : before) {
        SCOPED_TRACE(c.name);
        placeCamera(c.at, c.height);
        const Seen seen = renderState();
        // Copied because the case is const, and sorted because the group ids have no known order.
        std::vector<int32_t> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen.ids, expected);
        // Without a gap set the list would be empty, and the right room's expected count of 0
        // would pass for the wrong reason.
        ASSERT_TRUE(seen.hasGapSet);
        EXPECT_EQ(std::count(seen.gapsOutside.begin(), seen.gapsOutside.end(), window->unique()), c.windowOutside ? 1 : 0);
    }

    // A door in the inner wall joins both rooms: from the left room both are drawn, and neither the
    // door nor the right room's window is outside them.
    Door* door = nullptr;
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        // The door stands at (400, 150), halfway along the inner wall from (400, 0) to (400, 300).
        door = dynamic_cast<Door*>(FloorItemFactory::createDoor(
            fw::Point(400, 150), false, QStringLiteral("Models:Doors2/Config/C_Door_Simple_1.xml"),
            wallBetween(ground, fw::Point(400, 0), fw::Point(400, 300)), a));
    }
    ASSERT_TRUE(door);
    // The same place as the first case, where only the left room was drawn; the door is what
    // changed.
    placeCamera(fw::Point(200, 300), 160);
    const Seen joined = renderState();
    std::vector<int32_t> both = {0, left, right};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(joined.ids, both);
    EXPECT_EQ(std::count(joined.gapsOutside.begin(), joined.gapsOutside.end(), door->unique()), 0);
    EXPECT_EQ(std::count(joined.gapsOutside.begin(), joined.gapsOutside.end(), window->unique()), 0);

    // The same rooms asked again after a window is put in below them: it is outside them now.
    placeCamera(fw::Point(200, 300), storey + 160);
    // Taken before the second window exists, to show that the upstairs frame already lists the
    // first one as outside.
    const Seen earlier = renderState();
    ASSERT_EQ(std::count(earlier.gapsOutside.begin(), earlier.gapsOutside.end(), window->unique()), 1);
    Wall* leftOuter = wallBetween(ground, fw::Point(0, 0), fw::Point(400, 0));
    ASSERT_TRUE(leftOuter);
    Window* second = nullptr;
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        second = dynamic_cast<Window*>(FloorItemFactory::createWindow(
            fw::Point(200, 0), false, QStringLiteral("Models:Windows2/Config/C_Window_Simple_1.xml"), leftOuter, a));
    }
    ASSERT_TRUE(second);
    // The camera has not moved since the earlier frame, so an answer kept from then would lack the
    // new window.
    const Seen later = renderState();
    EXPECT_EQ(std::count(later.gapsOutside.begin(), later.gapsOutside.end(), second->unique()), 1);
    EXPECT_EQ(std::count(later.gapsOutside.begin(), later.gapsOutside.end(), window->unique()), 1);

    // Outside every room, or above the storey's ceiling, nothing limits the frame.
    for (const auto& [at, height] : std::vector<std::pair<fw::Point, float>>{{fw::Point(-500, -500), 160.f},
                                                                            {fw::Point(200, 300), storey + 5000}}) {
        placeCamera(at, height);
        const Seen free = renderState();
        EXPECT_TRUE(free.ids.empty());
        // An unlimited frame has no gap set at all, which is not the same as an empty one.
        EXPECT_FALSE(free.hasGapSet);
    }
}
