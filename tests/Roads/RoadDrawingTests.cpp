// Drawing with the toolbar's tools, as a person does: two rooms that share a wall drawn with the wall
// tool, then a door and a window put into walls and stairs into a room with their own tools.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/ToolbarController.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/Building.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/UI/Toolbar.h"

#include <QtWidgets/QToolBar>

#include <cmath>
#include <optional>

namespace {

struct RoadRoom {
    double area = 0;  // cm²
    fw::Point centre;
};

// Reads the rooms on the program's thread and hands back plain copies, so the caller can keep them
// after the accessor is gone. A floor without a ceilings array gives an empty list, which lets a
// waiting test poll this until the count is right.
std::vector<RoadRoom> roadRooms(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        std::vector<RoadRoom> rooms;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* ceilings = doc->building()->selectedFloor()->getCeilings(a);
        for (qint64 i = 0; ceilings && i < ceilings->count(); ++i)
            if (auto* c = ceilings->objectAtIndex(i).as<CSelectable>()) {
                const fw::Rect b = c->closeBounds();
                // The centre is the middle of the bounding rectangle, not a centroid: bounds from
                // x 10 with width 380 give 10 + 190 = 200.
                rooms.push_back({double(c->area()), fw::Point(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2)});
            }
        return rooms;
    });
}

// Where the nodes of the floor are (the clicks land on whole pixels and snap).
std::vector<fw::Point> roadNodes(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        std::vector<fw::Point> points;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* nodes = doc->building()->selectedFloor()->getNodes(a);
        for (qint64 i = 0; nodes && i < nodes->count(); ++i)
            if (auto* n = nodes->objectAtIndex(i).as<Node>())
                points.push_back(n->origin());
        return points;
    });
}

// The rectangle through the nodes nearest to two opposite corners aimed at.
std::optional<fw::Rect> roadNodeRect(const std::vector<fw::Point>& nodes, fw::Point topLeft, fw::Point bottomRight)
{
    // Takes the first node less than 8 away rather than comparing them all. That is enough while
    // the nodes are hundreds apart, as in the two-room plan; with none in reach of a corner there
    // is no rectangle at all.
    const auto nearest = [&](fw::Point p) -> std::optional<fw::Point> {
        for (const fw::Point& n : nodes)
            if (std::hypot(n.x - p.x, n.y - p.y) < 8)
                return n;
        return std::nullopt;
    };
    const auto a = nearest(topLeft), b = nearest(bottomRight);
    if (!a || !b)
        return std::nullopt;
    return fw::Rect(a->x, a->y, b->x - a->x, b->y - a->y);
}

// The free inside of an axis-parallel room whose wall lines run along the rectangle: each side
// moves in by the part of a wall band that lies inside it (a band may lie to either side of its line).
fw::Rect roadInnerRect(const fw::Rect& lines, const std::vector<fw::Rect>& bands)
{
    double left = lines.origin.x, right = lines.origin.x + lines.size.width;
    double top = lines.origin.y, bottom = lines.origin.y + lines.size.height;
    // The sides move while the loop runs, so the bands are compared with these fixed copies of the
    // wall lines. Compared with the moving sides, the result could depend on the order of the
    // bands.
    const double l0 = left, r0 = right, t0 = top, b0 = bottom;
    // A band belongs to a line when one of its edges is less than 40 from it, so it is found
    // whether it is centred on the line or lies wholly to one side.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 40; };
    for (const fw::Rect& b : bands) {
        const double bl = b.origin.x, br = b.origin.x + b.size.width, bt = b.origin.y, bb = b.origin.y + b.size.height;
        const bool vertical = b.size.height > b.size.width;
        // The band must also overlap the room by more than 1 along the line, so a neighbour's wall
        // that merely ends at the corner does not count.
        const bool alongY = bt < b0 - 1 && bb > t0 + 1, alongX = bl < r0 - 1 && br > l0 + 1;
        // For a left line at 0, a band from -5 to 5 moves the side to 5, one from 0 to 10 moves it
        // to 10, and one from -10 to 0 leaves it at 0, since max never moves the side outwards.
        if (vertical && alongY && (near(bl, l0) || near(br, l0)))
            left = std::max(left, br);
        if (vertical && alongY && (near(bl, r0) || near(br, r0)))
            right = std::min(right, bl);
        if (!vertical && alongX && (near(bt, t0) || near(bb, t0)))
            top = std::max(top, bb);
        if (!vertical && alongX && (near(bt, b0) || near(bb, b0)))
            bottom = std::min(bottom, bt);
    }
    return fw::Rect(left, top, right - left, bottom - top);
}

}  // namespace

class RoadDrawing : public RoadTest {};

TEST_F(RoadDrawing, TwoRoomsSharingAWallDrawnWithTheWallToolAreFoundWithTheirInnerAreas)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QRect wallButton = roadToolButton(d, doc, QStringLiteral("WallTool"));
        ASSERT_FALSE(wallButton.isEmpty()) << "no Wall button on the toolbar";
        d.clickAt(wallButton.center());
        // Both pixel checks compare with this picture, so it has to be taken before the first wall
        // is clicked.
        const QImage empty = d.grabScreen();

        // Room A, 400 × 300 cm, closed on its first corner; room B from A's right corners. A chain
        // that connects to a node ends the tool, so the second chain takes the tool again.
        const fw::Point o = roadPlanOrigin(d, doc);
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        roadClickChain(d, doc, {at(0, 0), at(400, 0), at(400, 300), at(0, 300), at(0, 0)});
        d.clickAt(wallButton.center());
        roadClickChain(d, doc, {at(400, 0), at(700, 0), at(700, 300), at(400, 300)});

        // What a person sees: both rooms filled where the paper was.
        const QPoint inA = d.planPointToScreen(doc, at(100, 230)), inB = d.planPointToScreen(doc, at(600, 230));
        // waitForScreen returns its last picture even when the time runs out, so the shot is saved
        // either way and the two checks below decide the result.
        const QImage shot = d.waitForScreen([&](const QImage& s) {
            return s.pixel(inA) != empty.pixel(inA) && s.pixel(inB) != empty.pixel(inB);
        });
        RoadDriver::saveShot(shot, QStringLiteral("RoadDrawing-two-rooms"));
        EXPECT_NE(shot.pixel(inA), empty.pixel(inA)) << "room A is not drawn";
        EXPECT_NE(shot.pixel(inB), empty.pixel(inB)) << "room B is not drawn";
        EXPECT_TRUE(d.waitUntil([&] { return documentEdited(doc); })) << "drawing did not mark the document";

        // Then the model: seven walls, two rooms, each with the area of its inner sizes.
        const std::vector<fw::Rect> bands = roadWallBands(d, doc);
        // Four walls of room A plus the three of the second chain, which does not draw the shared
        // wall again. A wall split or doubled would change the count.
        EXPECT_EQ(bands.size(), 7u);
        const std::vector<RoadRoom> rooms = roadRooms(d, doc);
        ASSERT_EQ(rooms.size(), 2u) << "the rooms found are not the two drawn";
        const std::vector<fw::Point> nodes = roadNodes(d, doc);
        // Four corners of A and two new ones of B: the second chain starts and ends on A's nodes
        // at (400, 0) and (400, 300) and must not add others there.
        EXPECT_EQ(nodes.size(), 6u);
        const auto linesA = roadNodeRect(nodes, at(0, 0), at(400, 300)), linesB = roadNodeRect(nodes, at(400, 0), at(700, 300));
        ASSERT_TRUE(linesA && linesB) << "a corner is not where it was clicked";
        const fw::Rect innerA = roadInnerRect(*linesA, bands);
        const fw::Rect innerB = roadInnerRect(*linesB, bands);
        EXPECT_GT(innerA.size.width, 300);
        EXPECT_GT(innerB.size.height, 200);
        for (const RoadRoom& room : rooms) {
            // A's centre lies near 200 and B's near 550, so the shared line at 400 tells them
            // apart.
            const fw::Rect& inner = room.centre.x < o.x + 400 ? innerA : innerB;
            const double expected = inner.size.width * inner.size.height;
            // Dividing by 1e4 turns cm² into m². An inner size of 390 x 290 would be 113100 cm²,
            // or 11.31 m², and the room may differ from it by 0.01 m², that is 100 cm².
            EXPECT_NEAR(room.area / 1e4, expected / 1e4, 0.01)
                << "room at " << room.centre.x - o.x << "," << room.centre.y - o.y << " inner " << inner.size.width
                << " x " << inner.size.height;
        }
        // Exactly one of the two must lie left of the shared line; otherwise both were compared
        // with the same inner rectangle above.
        EXPECT_TRUE((rooms[0].centre.x < o.x + 400) != (rooms[1].centre.x < o.x + 400)) << "both rooms on one side";
    });
}

TEST_F(RoadDrawing, ADoorAndAWindowGoIntoWallsAndStairsIntoTheRoomWithTheirTools)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
        const fw::Point o = roadPlanOrigin(d, doc);
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        roadClickChain(d, doc, {at(0, 0), at(500, 0), at(500, 400), at(0, 400), at(0, 0)});
        ASSERT_TRUE(d.waitUntil([&] { return roadRooms(d, doc).size() == 1; })) << "the room was not drawn";

        const auto countOf = [&](auto test) {
            return d.onMain([&] {
                AccessorDoc a(doc, AccessorReason::AdHocRead, false);
                int n = 0;
                fw::Array* items = doc->building()->selectedFloor()->getItems(a);
                for (qint64 i = 0; items && i < items->count(); ++i)
                    n += test(items->objectAtIndex(i).toObject()) ? 1 : 0;
                return n;
            });
        };
        struct Step {
            const char* tool;
            fw::Point click;
            const char* what;
            std::function<bool(fw::Object*)> isIt;
        };
        // The door goes to the middle of the horizontal top wall, the window to the vertical right
        // wall and the stairs to the middle of the room; the model check at the end relies on that
        // split.
        const std::vector<Step> steps = {
            {"DoorTool", at(250, 0), "door", [](fw::Object* o) { return dynamic_cast<Door*>(o) != nullptr; }},
            {"WindowTool", at(500, 200), "window", [](fw::Object* o) { return dynamic_cast<Window*>(o) != nullptr; }},
            {"StairTool", at(250, 200), "stairs", [](fw::Object* o) { return dynamic_cast<Stair*>(o) != nullptr; }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const QRect button = roadToolButton(d, doc, QString::fromLatin1(step.tool));
            ASSERT_FALSE(button.isEmpty());
            d.clickAt(button.center());
            const QPoint p = d.planPointToScreen(doc, step.click);
            const QRect around(p - QPoint(30, 30), QSize(61, 61));
            const QImage before = d.grab(around);
            d.moveTo(p + QPoint(4, 4));
            d.moveTo(p);
            d.clickAt(p);
            // Waits for exactly one: a click that placed two fails as surely as one that placed
            // none.
            EXPECT_TRUE(d.waitUntil([&] { return countOf(step.isIt) == 1; })) << "no " << step.what << " in the plan";
            // The new item is drawn where the click was.
            const QImage after = d.waitForScreen([&](const QImage& s) { return s.copy(around) != before; });
            EXPECT_NE(after.copy(around), before) << "nothing new drawn at the click";
        }
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadDrawing-door-window-stairs"));

        // In the model: the door and the window sit in the walls clicked, the stairs where clicked.
        d.onMain([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            fw::Array* items = doc->building()->selectedFloor()->getItems(a);
            for (qint64 i = 0; items && i < items->count(); ++i) {
                fw::Object* item = items->objectAtIndex(i).toObject();
                if (auto* gap = dynamic_cast<Gap*>(item)) {
                    // A failed ASSERT leaves just this inner function, so the remaining items go
                    // unchecked.
                    ASSERT_NE(gap->wall(), nullptr) << "an opening outside any wall";
                    const fw::Rect w = gap->wall()->closeBounds();
                    const bool horizontal = w.size.width > w.size.height;
                    // The top wall is wider than high, so its opening must be the door; the right
                    // wall is not, so its opening must not be one. A door and a window swapped
                    // between the walls fail on both.
                    EXPECT_EQ(horizontal, dynamic_cast<Door*>(item) != nullptr) << "the opening is in another wall";
                } else if (auto* stair = dynamic_cast<Stair*>(item)) {
                    const fw::Rect b = stair->closeBounds();
                    // The stairs are judged by the middle of their bounds, with 6 of play on each
                    // axis for whole-pixel clicks and snapping.
                    EXPECT_NEAR(b.origin.x + b.size.width / 2, o.x + 250, 6);
                    EXPECT_NEAR(b.origin.y + b.size.height / 2, o.y + 200, 6);
                }
            }
        });
    });
}
