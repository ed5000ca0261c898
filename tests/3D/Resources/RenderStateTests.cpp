// The render state of a scene draw: the rooms (ceiling groups) reachable from the camera's room
// through portals and stairs, and the gaps outside them, over a small building of named rooms.
#include "Classes/3D/Resources/AcceptedRoomSet.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/Set.h"
#include "Platform/Core/Value.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {

struct Room : fw::Object {
    int32_t id = 0;
    QString name;
    int floor = 0;
    float floorHeight = 0, ceilingHeight = 250;  // above the floor's start
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;         // plan rectangle
    bool virtualWall = false;
    bool verticalCeiling = false;  // a plane with b = 0
    std::vector<Room*> portals, stairs;
    QStringList gapsOnWalls;
};

// Floors 300 apart; rooms are plan rectangles with flat floors and ceilings.
struct FakeBuilding final : IRenderSceneBuilding {
    bool hasCamera = true;
    double cx = 0, cy = 0, ch = 0;
    std::vector<fw::Ref<Room>> rooms;
    QStringList allGaps, freeWallGaps;
    int floorCount = 2;

    Room* add(int32_t id, const char* name, int floor, float x0, float y0, float x1, float y1)
    {
        auto r = fw::make<Room>();
        r->id = id;
        r->name = name;
        r->floor = floor;
        r->x0 = x0, r->y0 = y0, r->x1 = x1, r->y1 = y1;
        rooms.push_back(r);
        return r.get();
    }
    static void join(Room* a, Room* b)
    {
        a->portals.push_back(b);
        b->portals.push_back(a);
    }

    bool cameraPosition(AccessorDoc*, double& x, double& y, double& h) override
    {
        x = cx, y = cy, h = ch;
        return hasCamera;
    }
    std::vector<FloorCeilings> ceilingsAt(AccessorDoc*, double x, double y) override
    {
        std::vector<FloorCeilings> floors(static_cast<size_t>(floorCount));
        for (int f = 0; f < floorCount; ++f)
            floors[size_t(f)].stackHeightStart = 300.0f * float(f);
        for (const auto& r : rooms)
            if (x >= r->x0 && x <= r->x1 && y >= r->y0 && y <= r->y1) {
                // Planes with the normal (0, 1, 0): the height above the floor's start is d.
                Ceiling c;
                c.group = r.get();
                c.floorPlane[3] = r->floorHeight;
                c.ceilingPlane[3] = r->ceilingHeight;
                if (r->verticalCeiling) {
                    const float vertical[4] = {1, 0, 0, 5};
                    std::copy(vertical, vertical + 4, c.ceilingPlane);
                }
                floors[size_t(r->floor)].ceilings.push_back(c);
            }
        return floors;
    }
    bool roomHasVirtualWall(fw::Object* g) override { return static_cast<Room*>(g)->virtualWall; }
    std::vector<fw::Object*> groupsBehindPortals(fw::Object* g, AccessorDoc*) override
    {
        const auto& p = static_cast<Room*>(g)->portals;
        return {p.begin(), p.end()};
    }
    std::vector<fw::Object*> groupsAcrossStairs(fw::Object* g, AccessorDoc*) override
    {
        const auto& s = static_cast<Room*>(g)->stairs;
        return {s.begin(), s.end()};
    }
    int32_t groupID(fw::Object* g) override { return static_cast<Room*>(g)->id; }
    fw::Ref<fw::Set> gapsOutside(const std::vector<fw::Object*>& groups, AccessorDoc*) override
    {
        auto set = fw::make<fw::Set>();
        for (const QString& gap : allGaps) {
            bool inside = freeWallGaps.contains(gap);
            for (fw::Object* g : groups)
                inside = inside || static_cast<Room*>(g)->gapsOnWalls.contains(gap);
            if (!inside)
                set->addObject(fw::Value(gap));
        }
        return set;
    }
};

class RenderStateTest : public ::testing::Test {
public:
    // Ground floor: hall (1) - kitchen (2) - pantry (3) in a row, joined by doors; a closed study (4).
    // Upper floor: landing (11), reached by the stairs from the hall, and a bedroom (12) off the landing.
    void SetUp() override
    {
        hall = b.add(1, "hall", 0, 0, 0, 400, 400);
        kitchen = b.add(2, "kitchen", 0, 400, 0, 800, 400);
        pantry = b.add(3, "pantry", 0, 800, 0, 1000, 400);
        study = b.add(4, "study", 0, 0, 400, 400, 800);
        landing = b.add(11, "landing", 1, 0, 0, 400, 400);
        bedroom = b.add(12, "bedroom", 1, 400, 0, 800, 400);
        FakeBuilding::join(hall, kitchen);
        FakeBuilding::join(kitchen, pantry);
        FakeBuilding::join(landing, bedroom);
        hall->stairs.push_back(landing);
        landing->stairs.push_back(hall);
        hall->gapsOnWalls = {"door-hall-kitchen", "window-hall"};
        kitchen->gapsOnWalls = {"door-hall-kitchen", "door-kitchen-pantry"};
        pantry->gapsOnWalls = {"door-kitchen-pantry"};
        study->gapsOnWalls = {"window-study"};
        landing->gapsOnWalls = {"door-landing-bedroom"};
        bedroom->gapsOnWalls = {"door-landing-bedroom", "window-bedroom"};
        b.allGaps = {"door-hall-kitchen", "window-hall", "door-kitchen-pantry", "window-study",
                     "door-landing-bedroom", "window-bedroom", "gate-in-garden-wall"};
        b.freeWallGaps = {"gate-in-garden-wall"};
    }
    std::vector<int32_t> idsSeenFrom(double x, double y, double h)
    {
        b.cx = x, b.cy = y, b.ch = h;
        AcceptedRoomSet set;
        set.PushState_RenderScene(nullptr);
        std::vector<int32_t> ids = set.Top()->ids;
        cameraGroup = set.Top()->cameraGroup;
        gaps.clear();
        if (set.Top()->gapUniques) {
            const fw::Ref<fw::Array> all = set.Top()->gapUniques->allObjects();
            for (qint64 i = 0; i < all->count(); ++i)
                gaps << all->objectAtIndex(i).toString();
        }
        gaps.sort();
        if (!ids.empty())
            std::sort(ids.begin() + 1, ids.end());
        return ids;
    }

    FakeBuilding b;
    fw::Seam<IRenderSceneBuilding>::Scope scope{&b};
    Room *hall, *kitchen, *pantry, *study, *landing, *bedroom;
    fw::Object* cameraGroup = nullptr;
    QStringList gaps;
};

}  // namespace

TEST_F(RenderStateTest, TheRoomsReachableFromTheCameraAreAcceptedWithZeroFirst)
{
    struct Case {
        const char* where;
        double x, y, h;
        std::vector<int32_t> ids;
    } cases[] = {
        {"in the pantry: along the row of doors and up the hall's stairs", 900, 200, 160, {0, 1, 2, 3, 11, 12}},
        {"on the landing: down the stairs", 200, 200, 460, {0, 1, 2, 3, 11, 12}},
        {"in the closed study", 200, 600, 160, {0, 4}},
        // Between the ground floor's ceiling (250) and the upper floor (300): in no room.
        {"inside the floor slab", 200, 200, 280, {}},
        {"in the garden", 2000, 2000, 160, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsSeenFrom(c.x, c.y, c.h), c.ids) << c.where;
}

TEST_F(RenderStateTest, TheStateKeepsTheCameraRoomAndTheGapsOutsideTheReachedRooms)
{
    idsSeenFrom(200, 600, 160);
    EXPECT_EQ(cameraGroup, study);
    // Gaps of free walls belong to no room: they are never outside the reached rooms.
    EXPECT_EQ(gaps, QStringList({"door-hall-kitchen", "door-kitchen-pantry", "door-landing-bedroom", "window-bedroom",
                                 "window-hall"}));
    idsSeenFrom(900, 200, 160);
    EXPECT_EQ(cameraGroup, pantry);
    EXPECT_EQ(gaps, QStringList({"window-study"}));

    // Outside every room: an empty state, which accepts every room and has no gap set.
    b.cx = 2000;
    AcceptedRoomSet set;
    set.PushState_RenderScene(nullptr);
    EXPECT_EQ(set.Top()->count(), 0);
    EXPECT_EQ(set.Top()->cameraGroup, nullptr);
    EXPECT_FALSE(set.Top()->gapUniques);
    EXPECT_TRUE(set.IsAccepted(4));
}

TEST_F(RenderStateTest, ARoomWithAVirtualWallOrAVerticalPlaneHoldsNoCamera)
{
    study->virtualWall = true;
    EXPECT_EQ(idsSeenFrom(200, 600, 160), std::vector<int32_t>{});
    study->virtualWall = false;
    study->verticalCeiling = true;
    EXPECT_EQ(idsSeenFrom(200, 600, 160), std::vector<int32_t>{});
    study->verticalCeiling = false;
    EXPECT_EQ(idsSeenFrom(200, 600, 160), (std::vector<int32_t>{0, 4}));

    // A room overlapping the hall on the same floor: the first one that holds the camera decides,
    // unless its room has a virtual wall.
    Room* alcove = b.add(5, "alcove", 0, 0, 0, 100, 100);
    std::swap(b.rooms[0], b.rooms.back());  // the alcove comes first
    EXPECT_EQ(idsSeenFrom(50, 50, 160), (std::vector<int32_t>{0, 5}));
    alcove->virtualWall = true;
    EXPECT_EQ(idsSeenFrom(50, 50, 160), (std::vector<int32_t>{0, 1, 2, 3, 11, 12}));
    EXPECT_EQ(cameraGroup, hall);
}

TEST_F(RenderStateTest, TheAcceptedRoomsDecideWhatIsDrawn)
{
    b.cx = 200, b.cy = 600, b.ch = 160;
    AcceptedRoomSet set;
    set.PushState_RenderScene(nullptr);
    EXPECT_TRUE(set.IsAccepted(4));
    EXPECT_TRUE(set.IsAccepted(0));  // what lies in no room
    EXPECT_FALSE(set.IsAccepted(1));
    set.PushState();  // an empty state above it accepts every room again
    EXPECT_TRUE(set.IsAccepted(1));
    set.PopState();
    EXPECT_FALSE(set.IsAccepted(1));
}

TEST(RenderStateAbsentTest, WithoutTheBuildingEveryRoomIsAccepted)
{
    fw::Seam<IRenderSceneBuilding>::Scope absent(nullptr);
    fw::resetLogOnce();
    fw::LogCapture log;
    AcceptedRoomSet set;
    set.PushState_RenderScene(nullptr);
    ASSERT_EQ(set.Depth(), 1);
    EXPECT_EQ(set.Top()->count(), 0);
    EXPECT_TRUE(set.IsAccepted(3));
    EXPECT_EQ(log.count("not connected"), 1);
}
