// Placing furniture and openings on the plan, as a person does: a bed moved with the arrow keys,
// turned by its handle in whole degrees, right angles and 5° steps, docked flush to a level and a
// slanted wall face; a door slid along its wall and into another; two beds moved and turned as
// one; a bed glowing under the pointer and hit only where its symbol is painted.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Floor.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <cmath>

namespace placing {

constexpr double kPi = 3.14159265358979323846;

// The unit vector of a turn (degrees) as the plan draws it: y runs down the screen.
fw::Point direction(double degrees)
{
    const double r = degrees * kPi / 180;
    return fw::Point(std::cos(r), std::sin(r));
}

fw::Point along(fw::Point p, fw::Point dir, double cm)
{
    return fw::Point(p.x + dir.x * cm, p.y + dir.y * cm);
}

// How far two turns (degrees) lie apart, modulo the period.
double angleOff(double a, double b, double period = 360)
{
    const double off = std::fmod(std::fabs(a - b), period);
    return std::min(off, period - off);
}

// The piece of the floor (the only one, or the one nearest to near).
std::optional<RoadPiece> pieceNear(RoadDriver& d, MyDocument* doc, fw::Point near)
{
    std::optional<RoadPiece> best;
    for (const RoadPiece& p : roadFurniture(d, doc))
        if (!best || std::hypot(p.centre.x - near.x, p.centre.y - near.y) < std::hypot(best->centre.x - near.x, best->centre.y - near.y))
            best = p;
    return best;
}

// The wall whose central line runs from a to b (within a few cm), on the main thread.
Wall* wallFrom(MyDocument* doc, fw::Point a, fw::Point b)
{
    AccessorDoc acc(doc, AccessorReason::AdHocRead, false);
    fw::Array* walls = doc->building()->selectedFloor()->getWalls(acc);
    for (qint64 i = 0; walls && i < walls->count(); ++i)
        if (auto* w = walls->objectAtIndex(i).as<Wall>()) {
            const fw::Point o = w->originNodeOrigin(), e = w->destinationNodeOrigin();
            const auto near = [](fw::Point p, fw::Point q) { return std::hypot(p.x - q.x, p.y - q.y) < 8; };
            if ((near(o, a) && near(e, b)) || (near(o, b) && near(e, a)))
                return w;
        }
    return nullptr;
}

// Whether a plan point lies in the wall's band, as the model has it.
bool inWall(RoadDriver& d, MyDocument* doc, fw::Point a, fw::Point b, fw::Point p)
{
    return d.onMain([&] {
        Wall* w = wallFrom(doc, a, b);
        return w && w->checkPointInObject(p);
    });
}

// A handle dragged round: the view takes the angle it turns from at the first move, so that
// move is a single pixel toward the target.
void turnDrag(RoadDriver& d, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    if (modifiers)
        d.holdModifiers(modifiers);
    d.moveTo(from);
    d.press(Qt::LeftButton);
    const QPointF step = QPointF(to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    d.moveTo(from + QPoint(qRound(step.x()), qRound(step.y())));
    for (int i = 1; i <= 16; ++i)
        d.moveTo(from + (to - from) * i / 16);
    d.release(Qt::LeftButton);
    if (modifiers)
        d.releaseModifiers(modifiers);
}

}  // namespace placing

using namespace placing;

class RoadPlacing : public RoadTest {
protected:
    // A blank document zoomed to 200 % with a room drawn through the corners (cm from o) and the
    // drag tool chosen.
    MyDocument* placingRoom(RoadDriver& d, std::vector<fw::Point> corners)
    {
        MyDocument* doc = openBlankDocument(d);
        if (!doc)
            return nullptr;
        paper = placingPaper(d, doc);
        d.keyChord(QStringLiteral("Ctrl++"));
        d.keyChord(QStringLiteral("Ctrl++"));
        d.waitUntil([&] { return d.onMain([&] { return doc->zoomFactor(); }) > 1.0; }, 10);
        o = roadPlanOrigin(d, doc);
        for (fw::Point& c : corners)
            c = at(c.x, c.y);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
        roadClickChain(d, doc, corners);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
        roomShot = QRect(d.planPointToScreen(doc, at(-60, -60)), d.planPointToScreen(doc, at(700, 500)));
        return doc;
    }

    fw::Point at(double x, double y) const { return fw::Point(o.x + x, o.y + y); }
    void placingShot(const QImage& shot, const char* name)
    {
        RoadDriver::saveShot(shot.copy(roomShot), QStringLiteral("RoadPlacing-%1").arg(QLatin1String(name)));
    }

    fw::Point o;
    QRect roomShot;

    QColor placingPaper(RoadDriver& d, MyDocument* doc) { return roadpixels::commonest(d.grabScreen(), d.planAreaRect(doc)); }

    // The bed dropped from the library at the plan point; its model, or nothing.
    std::optional<RoadPiece> placingDrop(RoadDriver& d, MyDocument* doc, fw::Point at)
    {
        const size_t before = roadFurniture(d, doc).size();
        roadDragFromLibrary(d, doc, roadPiecePath(), at);
        if (!d.waitUntil([&] { return roadFurniture(d, doc).size() == before + 1; }))
            return std::nullopt;
        return pieceNear(d, doc, at);
    }

    // A click on empty paper: nothing selected, no handle drawn over what the checks look at.
    void placingDeselect(RoadDriver& d, MyDocument* doc, fw::Point at)
    {
        for (int i = 0; i < 3; ++i) {
            d.clickAt(d.planPointToScreen(doc, at));
            if (d.waitUntil([&] { return roadSelectionCount(d, doc) == 0; }, 3))
                return;
        }
    }

    QColor paper;
};

TEST_F(RoadPlacing, ABedMovesWithTheArrowKeysTurnsInStepsAndDocksFlushToLevelAndSlantedWalls)
{
    drive([&](RoadDriver& d) {
        // A room whose right wall is slanted, drawn at 200 %.
        MyDocument* doc = placingRoom(d, {{0, 0}, {400, 0}, {600, 400}, {0, 400}, {0, 0}});
        ASSERT_NE(doc, nullptr);
        const fw::Point empty = at(800, 450);

        std::optional<RoadPiece> bed = placingDrop(d, doc, at(200, 200));
        ASSERT_TRUE(bed) << "the drop put nothing on the plan";
        const fw::Size size = bed->size;
        placingShot(d.grabScreen(), "dropped");
        d.clickAt(d.planPointToScreen(doc, bed->centre));
        ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 1; })) << "a click on the bed did not select it";

        // Each press of an arrow key moves it one step (1 cm, the factory setting).
        const fw::Point start = bed->centre;
        d.keyChord(QStringLiteral("Right"));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(pieceNear(d, doc, start)->centre.x - start.x - 1) < 0.01; }, 10))
            << "one press of Right moved it by " << pieceNear(d, doc, start)->centre.x - start.x;
        placingDeselect(d, doc, empty);
        const QImage beforeKeys = d.grabScreen();
        d.clickAt(d.planPointToScreen(doc, pieceNear(d, doc, start)->centre));
        ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 1; }));
        for (int i = 0; i < 30; ++i)
            d.keyChord(QStringLiteral("Up"));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(pieceNear(d, doc, start)->centre.y - (start.y - 30)) < 0.01; }, 10))
            << "30 presses of Up moved it by " << start.y - pieceNear(d, doc, start)->centre.y;
        bed = pieceNear(d, doc, start);
        EXPECT_LT(std::fabs(bed->centre.x - start.x - 1), 0.01) << "Up moved it sideways";
        // On the screen: drawn 30 cm higher, its old lower end bare.
        placingDeselect(d, doc, empty);
        const fw::Point oldLowEnd(start.x, start.y + size.height / 2 - 8);
        EXPECT_GT(roadDrawnShare(d, doc, beforeKeys, paper, oldLowEnd, 10), 0.5) << "the bed was not drawn before";
        const QImage moved = d.waitForScreen([&](const QImage& s) { return roadDrawnShare(d, doc, s, paper, oldLowEnd, 10) < 0.05; }, 15);
        placingShot(moved, "arrow-keys");
        EXPECT_LT(roadDrawnShare(d, doc, moved, paper, oldLowEnd, 10), 0.05) << "the place the keys moved it from still shows it";
        EXPECT_GT(roadDrawnShare(d, doc, moved, paper, fw::Point(bed->centre.x, bed->centre.y - size.height / 2 + 8), 10), 0.5)
            << "the bed is not drawn where the keys moved it";

        d.clickAt(d.planPointToScreen(doc, bed->centre));
        ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 1; }));
        // Turned by its handle: whole degrees, a right angle within 5°, 5° steps with Alt.
        const fw::Point c = bed->centre;
        const std::vector<fw::Point> handles = roadRotateHandles(d, doc);
        ASSERT_EQ(handles.size(), 4u) << "the selected bed shows no rotate handles";
        const fw::Point h = handles.back();  // right of the middle
        struct Turn {
            double aim;  // degrees clockwise on the screen
            Qt::KeyboardModifiers modifiers;
            double expected;  // 0: a whole degree near the aim, not a multiple of 5
            const char* what;
        };
        const Turn turns[] = {{52, {}, 0, "turn-whole-degrees"}, {93, {}, 90, "turn-right-angle"}, {46, Qt::AltModifier, 45, "turn-five-degree-step"}};
        for (const Turn& t : turns) {
            SCOPED_TRACE(t.what);
            const double a = t.aim * kPi / 180;
            const fw::Point v(h.x - c.x, h.y - c.y);
            const fw::Point to(c.x + std::cos(a) * v.x - std::sin(a) * v.y, c.y + std::sin(a) * v.x + std::cos(a) * v.y);
            const QImage before = d.grabScreen();
            turnDrag(d, d.planPointToScreen(doc, h), d.planPointToScreen(doc, to), t.modifiers);
            ASSERT_TRUE(d.waitUntil([&] { return std::fabs(pieceNear(d, doc, c)->rotation) > 1; }, 10)) << "the handle did not turn it";
            const double r = pieceNear(d, doc, c)->rotation;
            const double turned = angleOff(r, 0) ;
            if (t.expected == 0) {
                EXPECT_LT(std::fabs(r - std::round(r)), 1e-3) << r << "° is not a whole degree";
                EXPECT_LT(std::fabs(turned - t.aim), 4.5) << r;
                EXPECT_GT(std::fabs(std::fmod(std::round(r), 5.0)), 0.5) << r << "° snapped to a 5° step";
            } else {
                EXPECT_LT(std::fabs(turned - t.expected), 1e-3) << r;
            }
            // On the screen: the bed's head end lies along the turned long side.
            const fw::Point head = along(c, direction(-90 + t.aim), size.height / 2 - 25);
            const fw::Point unturnedHead = along(c, direction(-90), size.height / 2 - 25);
            placingDeselect(d, doc, empty);
            const QImage shot = d.waitForScreen([&](const QImage& s) { return roadDrawnShare(d, doc, s, paper, head, 12) > 0.5; }, 15);
            placingShot(shot, t.what);
            EXPECT_GT(roadDrawnShare(d, doc, before, paper, unturnedHead, 12), 0.5) << "the unturned bed was not drawn";
            EXPECT_GT(roadDrawnShare(d, doc, shot, paper, head, 12), 0.5) << "the turned bed is not drawn along its turn";
            EXPECT_LT(roadDrawnShare(d, doc, shot, paper, unturnedHead, 12), 0.15) << "the bed is still drawn unturned";
            d.keyChord(QStringLiteral("Ctrl+Z"));
            ASSERT_TRUE(d.waitUntil([&] { return std::fabs(pieceNear(d, doc, c)->rotation) < 1e-3; }, 10)) << "Ctrl+Z did not take the turn back";
            d.clickAt(d.planPointToScreen(doc, c));
            ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 1; }));
        }

        // Docked flush: dragged with a side 10 cm from the left wall's inner face, then from the
        // slanted wall's; the bed turns along the wall, its side meets the face, no paper between.
        struct Dock {
            fw::Point a, b;  // the wall's central line, cm from o
            const char* what;
        };
        const Dock docks[] = {{{0, 400}, {0, 0}, "docked-level"}, {{400, 0}, {600, 400}, "docked-slanted"}};
        for (const Dock& k : docks) {
            SCOPED_TRACE(k.what);
            const fw::Point a = at(k.a.x, k.a.y), b = at(k.b.x, k.b.y);
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const fw::Point dir((b.x - a.x) / len, (b.y - a.y) / len);
            // Into the room: the normal on the side of the room's middle.
            fw::Point in(-dir.y, dir.x);
            const fw::Point mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            if ((at(250, 200).x - mid.x) * in.x + (at(250, 200).y - mid.y) * in.y < 0)
                in = fw::Point(-in.x, -in.y);
            // The inner face: where the wall's band ends going into the room (a wall drawn with
            // the tool may lie to one side of its line).
            double face = -40;
            while (face < 40 && !inWall(d, doc, a, b, along(mid, in, face)))
                face += 1;
            while (face < 40 && inWall(d, doc, a, b, along(mid, in, face + 0.5)))
                face += 0.5;
            ASSERT_LT(face, 40) << "no such wall";
            bed = pieceNear(d, doc, at(250, 200));
            // The unturned bed's side that runs nearest to the wall's way, 10 cm from the face.
            const double reach = std::fabs(in.x) * size.width / 2;
            const fw::Point to = along(mid, in, face + reach + 10);
            // Docking may turn it and shift it along the face.
            const auto arrived = [&] { return std::hypot(pieceNear(d, doc, to)->centre.x - to.x, pieceNear(d, doc, to)->centre.y - to.y) < 40; };
            // The pointer comes to rest on the bed, then drags it.
            const QPoint grip = d.planPointToScreen(doc, bed->centre);
            placingDeselect(d, doc, empty);
            d.moveTo(grip + QPoint(3, 3));
            d.moveTo(grip);
            d.drag(grip, d.planPointToScreen(doc, to), 16);
            ASSERT_TRUE(d.waitUntil(arrived, 10))
                << "the drag did not move it there but to " << pieceNear(d, doc, to)->centre.x - o.x << "," << pieceNear(d, doc, to)->centre.y - o.y
                << " turned " << pieceNear(d, doc, to)->rotation;
            bed = pieceNear(d, doc, to);
            // Its long side along the wall, turned by whole quarters from the wall's own turn.
            const double wallTurn = std::atan2(dir.y, dir.x) * 180 / kPi;
            EXPECT_LT(angleOff(bed->rotation, wallTurn - 90, 180), 0.2) << "turned " << bed->rotation << " to a wall turned " << wallTurn;
            // The side toward the wall: its middle and both ends lie on the face.
            const fw::Point side = along(bed->centre, in, -size.width / 2);
            for (double t : {-0.45, 0.0, 0.45}) {
                const fw::Point p = along(side, dir, t * size.height);
                EXPECT_TRUE(inWall(d, doc, a, b, along(p, in, -1.5))) << "not docked: 1.5 cm beyond the side at " << t << " is off the wall";
                EXPECT_FALSE(inWall(d, doc, a, b, along(p, in, 1.5))) << "into the wall at " << t;
            }
            placingDeselect(d, doc, empty);
            // On the screen: from the bed's middle toward the wall, nothing but bed and wall.
            const auto gapless = [&](const QImage& s) {
                for (double cm = size.width / 2 - 10; cm <= size.width / 2 + 4; cm += 1)
                    if (roadDrawnShare(d, doc, s, paper, along(bed->centre, in, -cm), 0.1) < 0.5)
                        return false;
                return true;
            };
            const QImage shot = d.waitForScreen(gapless, 15);
            placingShot(shot, k.what);
            EXPECT_TRUE(gapless(shot)) << "paper shows between the bed and the wall";
        }
    });
}

TEST_F(RoadPlacing, ADoorSlidesAlongItsWallAndDocksIntoAnother)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = placingRoom(d, {{0, 0}, {500, 0}, {500, 400}, {0, 400}, {0, 0}});
        ASSERT_NE(doc, nullptr);
        const auto doorAt = [&]() -> std::pair<Wall*, fw::Point> {
            return d.onMain([&]() -> std::pair<Wall*, fw::Point> {
                AccessorDoc a(doc, AccessorReason::AdHocRead, false);
                fw::Array* gaps = doc->building()->selectedFloor()->getGaps(a);
                for (qint64 i = 0; gaps && i < gaps->count(); ++i)
                    if (auto* g = gaps->objectAtIndex(i).as<Door>())
                        return {g->wall(), g->centerPoint()};
                return {nullptr, fw::Point()};
            });
        };
        const auto wallOf = [&](fw::Point a, fw::Point b) { return d.onMain([&] { return wallFrom(doc, at(a.x, a.y), at(b.x, b.y)); }); };
        Wall* top = wallOf({0, 0}, {500, 0});
        Wall* left = wallOf({0, 0}, {0, 400});
        ASSERT_TRUE(top && left);

        d.clickAt(roadToolButton(d, doc, QStringLiteral("DoorTool")).center());
        const QPoint first = d.planPointToScreen(doc, at(300, 0));
        d.moveTo(first + QPoint(4, 4));
        d.moveTo(first);
        d.clickAt(first);
        ASSERT_TRUE(d.waitUntil([&] { return doorAt().first == top; })) << "the door tool put no door into the top wall";
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
        const fw::Point empty = at(800, 450);
        placingDeselect(d, doc, empty);
        const auto around = [&](fw::Point p) {
            const QPoint c = d.planPointToScreen(doc, p);
            return QRect(c - QPoint(25, 25), QSize(51, 51));
        };
        const auto changed = [&](const QImage& before, const QImage& after, fw::Point p) { return before.copy(around(p)) != after.copy(around(p)); };

        struct Move {
            fw::Point to;  // cm from o
            Wall* wall;
            const char* what;
        };
        const Move moves[] = {{{150, 0}, top, "door-slid"}, {{0, 200}, left, "door-docked"}};
        for (const Move& m : moves) {
            SCOPED_TRACE(m.what);
            const fw::Point from = doorAt().second, to = at(m.to.x, m.to.y);
            const QImage before = d.grabScreen();
            d.drag(d.planPointToScreen(doc, from), d.planPointToScreen(doc, to), 16);
            ASSERT_TRUE(d.waitUntil([&] { return doorAt().first == m.wall; }, 10)) << "the door is not in the wall it was dragged along or onto";
            const fw::Point now = doorAt().second;
            EXPECT_LT(std::hypot(now.x - to.x, now.y - to.y), 15) << "the door went to " << now.x - o.x << "," << now.y - o.y;
            placingDeselect(d, doc, empty);
            // On the screen: the wall is whole where the door was and opened where it went.
            const QImage after = d.waitForScreen([&](const QImage& s) { return changed(before, s, from) && changed(before, s, to); }, 15);
            placingShot(after, m.what);
            EXPECT_TRUE(changed(before, after, from)) << "the place it left looks as before";
            EXPECT_TRUE(changed(before, after, to)) << "nothing new drawn where it went";
        }
    });
}

TEST_F(RoadPlacing, TwoBedsMoveAndTurnAsOneAndATableIsHitOnlyWhereItIsPainted)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = placingRoom(d, {{0, 0}, {600, 0}, {600, 450}, {0, 450}, {0, 0}});
        ASSERT_NE(doc, nullptr);
        const fw::Point empty = at(800, 450);
        std::optional<RoadPiece> a = placingDrop(d, doc, at(170, 190));
        std::optional<RoadPiece> b = placingDrop(d, doc, at(330, 190));
        ASSERT_TRUE(a && b) << "the drops put no two beds on the plan";
        const fw::Size size = a->size;
        placingDeselect(d, doc, empty);
        d.clickAt(d.planPointToScreen(doc, a->centre));
        d.clickAt(d.planPointToScreen(doc, b->centre), Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 2; })) << "Shift and a click did not add the second bed";

        // Moved together by dragging one.
        const fw::Point step(40, 30);
        const QImage before = d.grabScreen();
        d.drag(d.planPointToScreen(doc, a->centre), d.planPointToScreen(doc, along(a->centre, step, 1)), 12);
        const auto movedBy = [&](const RoadPiece& was, fw::Point by) {
            const std::optional<RoadPiece> now = pieceNear(d, doc, along(was.centre, by, 1));
            return now && std::hypot(now->centre.x - was.centre.x - by.x, now->centre.y - was.centre.y - by.y) < 3;
        };
        ASSERT_TRUE(d.waitUntil([&] { return movedBy(*a, step) && movedBy(*b, step); }, 10)) << "the two beds did not move together";
        const RoadPiece a1 = *pieceNear(d, doc, along(a->centre, step, 1)), b1 = *pieceNear(d, doc, along(b->centre, step, 1));
        EXPECT_LT(std::hypot(a1.centre.x - a->centre.x - (b1.centre.x - b->centre.x), a1.centre.y - a->centre.y - (b1.centre.y - b->centre.y)), 0.01)
            << "they moved by different steps";
        const auto headOf = [&](fw::Point c, double turn) { return along(c, direction(turn - 90), size.height / 2 - 20); };
        const auto drawnHeads = [&](const QImage& s, const std::vector<std::pair<fw::Point, double>>& beds) {
            for (const auto& [c, turn] : beds)
                if (roadDrawnShare(d, doc, s, paper, headOf(c, turn), 12) < 0.5)
                    return false;
            return true;
        };
        EXPECT_TRUE(drawnHeads(before, {{a->centre, 0}, {b->centre, 0}})) << "the beds were not drawn before";

        // Turned together a quarter by the common handle, round their common middle.
        const auto rep = d.onMain([&]() -> std::optional<std::pair<fw::Point, fw::Point>> {
            auto* r = dynamic_cast<MultiSelectionRep*>(doc->building()->buildingRefs().multiSelectionRep.get());
            if (!r)
                return std::nullopt;
            const std::vector<fw::Point> hs = r->rotateHandlePositions(doc->zoomFactor());
            if (hs.size() != 4)
                return std::nullopt;
            return std::make_pair(r->centerPoint(), fw::Point(r->origin().x + hs.back().x, r->origin().y + hs.back().y));
        });
        ASSERT_TRUE(rep) << "two selected beds show no common rotate handle";
        const auto [c, h] = *rep;
        const fw::Point handleTo(c.x - (h.y - c.y), c.y + (h.x - c.x));
        turnDrag(d, d.planPointToScreen(doc, h), d.planPointToScreen(doc, handleTo));
        const auto turnedAbout = [&](fw::Point p) { return fw::Point(c.x - (p.y - c.y), c.y + (p.x - c.x)); };
        const fw::Point a2 = turnedAbout(a1.centre), b2 = turnedAbout(b1.centre);
        const auto turnedAsOne = [&] {
            const std::optional<RoadPiece> pa = pieceNear(d, doc, a2), pb = pieceNear(d, doc, b2);
            return pa && pb && std::hypot(pa->centre.x - a2.x, pa->centre.y - a2.y) < 3 && std::hypot(pb->centre.x - b2.x, pb->centre.y - b2.y) < 3 &&
                   angleOff(pa->rotation, 90) < 1 && angleOff(pb->rotation, 90) < 1;
        };
        EXPECT_TRUE(d.waitUntil(turnedAsOne, 10)) << "the two beds did not turn round their common middle";
        placingDeselect(d, doc, empty);
        const QImage turned = d.waitForScreen([&](const QImage& s) { return drawnHeads(s, {{a2, 90}, {b2, 90}}); }, 15);
        placingShot(turned, "moved-and-turned-as-one");
        EXPECT_TRUE(drawnHeads(turned, {{a2, 90}, {b2, 90}})) << "the beds are not drawn turned about their middle";
        EXPECT_LT(roadDrawnShare(d, doc, turned, paper, headOf(a->centre, 0), 12), 0.05) << "the first bed is still drawn where it was";

        placingDeselect(d, doc, empty);

        // Under the pointer a bed glows blue along its outline; away from it, it looks as before.
        const auto blueAbove = [&](const QImage& s, fw::Point bed) {
            // A strip just above the turned bed's upper long side.
            const QPoint l = d.planPointToScreen(doc, fw::Point(bed.x - size.height / 2 + 20, bed.y - size.width / 2));
            const QPoint r = d.planPointToScreen(doc, fw::Point(bed.x + size.height / 2 - 20, bed.y - size.width / 2));
            int n = 0;
            for (int x = l.x(); x <= r.x(); ++x)
                for (int y = l.y() - 6; y < l.y() - 1; ++y) {
                    const QColor c = s.pixelColor(x, y);
                    n += c.blue() > c.red() + 6;
                }
            return n;
        };
        const QPoint bedOnScreen = d.planPointToScreen(doc, a2);
        d.moveTo(d.planPointToScreen(doc, empty));
        const QImage plain = d.grabScreen();
        d.moveTo(bedOnScreen + QPoint(3, 3));
        d.moveTo(bedOnScreen);
        const int plainBlue = blueAbove(plain, a2);
        const QImage glowing = d.waitForScreen([&](const QImage& s) { return blueAbove(s, a2) > plainBlue + 40; }, 15);
        placingShot(glowing, "glowing");
        EXPECT_GT(blueAbove(glowing, a2), plainBlue + 40) << "the bed under the pointer does not glow";
        EXPECT_LT(blueAbove(glowing, b2), blueAbove(plain, b2) + 10) << "the bed away from the pointer glows too";
        EXPECT_EQ(roadSelectionCount(d, doc), 0) << "the pointer alone selected it";
        d.moveTo(d.planPointToScreen(doc, empty));
        const QImage after = d.waitForScreen([&](const QImage& s) { return blueAbove(s, a2) <= plainBlue + 5; }, 15);
        EXPECT_LE(blueAbove(after, a2), plainBlue + 5) << "the bed still glows with the pointer away";

        // A round table is hit on its top, not in the corners of its square.
        const QPointer<QWidget> categories = d.onMain([&]() -> QPointer<QWidget> {
            LibraryController* library = doc->libraryController();
            return library && library->popupButton() ? library->popupButton()->controlWidget() : nullptr;
        });
        ASSERT_TRUE(categories && d.choosePopUpItem(categories, QStringLiteral("Dining"))) << "no Dining category in the library";
        const QString tablePath = QStringLiteral("Models:Dining/RoundTable.xml");
        roadDragFromLibrary(d, doc, tablePath, at(470, 330));
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == 3; })) << "the table was not dropped";
        const RoadPiece table = *pieceNear(d, doc, at(470, 330));
        ASSERT_EQ(table.path, tablePath);
        placingDeselect(d, doc, empty);
        const fw::Point corner(table.centre.x - table.size.width / 2 + 6, table.centre.y - table.size.height / 2 + 6);
        const QImage shot = d.waitForScreen([&](const QImage& s) { return roadDrawnShare(d, doc, s, paper, table.centre, 20) > 0.5; }, 15);
        placingShot(shot, "round-table");
        // What a person sees: the corner shows the room's floor as beside the table, the middle the top.
        const QColor floorColour = shot.pixelColor(d.planPointToScreen(doc, at(470, 420)));
        const QRect cornerRect(d.planPointToScreen(doc, corner) - QPoint(3, 3), QSize(7, 7));
        EXPECT_GT(roadpixels::shareOf(shot, cornerRect, floorColour, 12), 0.9) << "the table is painted in the corner of its square";
        const auto tableSelected = [&] {
            return d.onMain([&] {
                AccessorDoc acc(doc, AccessorReason::AdHocRead, false);
                for (qint64 i = 0; acc.newSelection && i < acc.newSelection->count(); ++i)
                    if (acc.newSelection->objectAtIndex(i).as<Furniture>())
                        return true;
                return false;
            });
        };
        EXPECT_GT(roadDrawnShare(d, doc, shot, paper, table.centre, 20), 0.5) << "the table is not drawn";
        d.moveTo(d.planPointToScreen(doc, corner) + QPoint(2, 2));
        d.clickAt(d.planPointToScreen(doc, corner));
        d.settle();
        EXPECT_FALSE(tableSelected()) << "a click beside the round top selected the table";
        const QImage beside = d.grabScreen();
        d.clickAt(d.planPointToScreen(doc, table.centre));
        EXPECT_TRUE(d.waitUntil(tableSelected, 10)) << "a click on the table's top did not select it";
        // Its handles show round it.
        const QRect handles(d.planPointToScreen(doc, fw::Point(table.centre.x - 90, table.centre.y - 90)),
                            d.planPointToScreen(doc, fw::Point(table.centre.x + 90, table.centre.y + 90)));
        const QImage selected = d.waitForScreen([&](const QImage& s) { return s.copy(handles) != beside.copy(handles); }, 15);
        placingShot(selected, "round-table-selected");
        EXPECT_NE(selected.copy(handles), beside.copy(handles)) << "the selected table looks as before";
    });
}
