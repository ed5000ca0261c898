// A gap dragged over the plan finds the wall it can dock to, once it has moved far enough from
// where it was.
#include "WallFixture.h"

#include "Classes/Building/ModelQuery.h"

using GapDockingTest = WallFixture;

TEST_F(GapDockingTest, ADraggedGapFindsTheWallUnderThePointAndItsFoot)
{
    Wall* w = wall(node(0, 0), node(1000, 0));
    Node* dragged = node(500, 300);  // stands in for the gap: only its origin is asked
    Node* barelyMoved = node(500, 0.5);
    commit();
    struct Case {
        const char* what;
        Node* object;
        fw::Point point;
        Wall* expected;
    };
    const Case cases[] = {
        {"far enough, over the wall", dragged, {500, 0}, w},
        {"far enough, beside the wall", dragged, {500, 200}, nullptr},
        {"closer than the shortest wall", barelyMoved, {500, 0}, nullptr},
        {"no dragged object", nullptr, {400, 0}, w},
    };
    for (const Case& c : cases) {
        fw::Point foot(-1, -1);
        EXPECT_EQ(GapDockableWallForPoint(*accessor, floor, c.object, &foot, c.point.x, c.point.y), c.expected) << c.what;
        if (c.expected && c.object) {
            EXPECT_EQ(foot, fw::Point(500, 0)) << c.what;
        }
    }
}
