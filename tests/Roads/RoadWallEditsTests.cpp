// Editing walls on the plan as a person does: a chain drawn from inside a wall to a node and its
// side chosen with the align handle; wall ends dragged onto a node and into a wall; the context
// menus of a wall, a node and a room (split, merge, the walls' side); walls and nodes snapping
// while they are dragged.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/AlignManager.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <QtWidgets/QMenu>

#include <cmath>
#include <optional>

namespace {

struct WallEditsWall {
    fw::Point from, to;  // its nodes
    float delta = 0;     // the side its band lies on
    fw::Rect band;
};

std::vector<WallEditsWall> wallEditsWalls(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        std::vector<WallEditsWall> out;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* walls = doc->building()->selectedFloor()->getWalls(a);
        for (qint64 i = 0; walls && i < walls->count(); ++i)
            if (auto* w = walls->objectAtIndex(i).as<Wall>())
                out.push_back({w->originNodeOrigin(), w->destinationNodeOrigin(), w->delta(), w->closeBounds()});
        return out;
    });
}

struct WallEditsNode {
    fw::Point at;
    size_t walls = 0;
    fw::Point grip;  // where a click hits it: the middle of its walls' bands
};

std::vector<WallEditsNode> wallEditsNodes(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        std::vector<WallEditsNode> out;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* nodes = doc->building()->selectedFloor()->getNodes(a);
        for (qint64 i = 0; nodes && i < nodes->count(); ++i)
            if (auto* n = nodes->objectAtIndex(i).as<Node>())
                out.push_back({n->origin(), n->walls().size(), n->virtualOrigin()});
        return out;
    });
}

bool wallEditsNear(fw::Point a, fw::Point b, double cm = 6) { return std::hypot(a.x - b.x, a.y - b.y) < cm; }

std::optional<WallEditsNode> wallEditsNodeNear(RoadDriver& d, MyDocument* doc, fw::Point p, double cm = 6)
{
    for (const WallEditsNode& n : wallEditsNodes(d, doc))
        if (wallEditsNear(n.at, p, cm))
            return n;
    return std::nullopt;
}

// The wall whose line runs through the point (between its nodes, within a few cm).
std::optional<WallEditsWall> wallEditsWallThrough(RoadDriver& d, MyDocument* doc, fw::Point p)
{
    for (const WallEditsWall& w : wallEditsWalls(d, doc)) {
        const double len = std::hypot(w.to.x - w.from.x, w.to.y - w.from.y);
        if (len < 1)
            continue;
        const double t = ((p.x - w.from.x) * (w.to.x - w.from.x) + (p.y - w.from.y) * (w.to.y - w.from.y)) / (len * len);
        const double off = std::fabs((p.x - w.from.x) * (w.to.y - w.from.y) - (p.y - w.from.y) * (w.to.x - w.from.x)) / len;
        if (t > 0.02 && t < 0.98 && off < 6)
            return w;
    }
    return std::nullopt;
}

size_t wallEditsWallCount(RoadDriver& d, MyDocument* doc) { return wallEditsWalls(d, doc).size(); }

// Where a click hits the axis-parallel wall whose line runs through p: the middle of its band
// (a band may lie to either side of its line).
fw::Point wallEditsOnBand(RoadDriver& d, MyDocument* doc, fw::Point p)
{
    const auto w = wallEditsWallThrough(d, doc, p);
    if (!w)
        return p;
    const fw::Rect& b = w->band;
    if (b.size.width > b.size.height)
        return fw::Point(p.x, b.origin.y + b.size.height / 2);
    return fw::Point(b.origin.x + b.size.width / 2, p.y);
}

// The drawing tool given back: the toolbar's Select.
void wallEditsSelectTool(RoadDriver& d, MyDocument* doc)
{
    d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
}

// A square of the screen around a plan point.
QRect wallEditsAround(RoadDriver& d, MyDocument* doc, fw::Point p, int half = 14)
{
    const QPoint s = d.planPointToScreen(doc, p);
    return QRect(s - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1));
}

// Right click at the plan point: the context menu that opens (null when none did).
QMenu* wallEditsContextMenu(RoadDriver& d, MyDocument* doc, fw::Point p)
{
    const QPoint s = d.planPointToScreen(doc, p);
    d.moveTo(s + QPoint(2, 2));
    d.moveTo(s);
    d.clickAt(s, Qt::RightButton);
    QMenu* menu = nullptr;
    d.waitUntil([&] { return (menu = d.openPopupMenu()) != nullptr; }, 15);
    return menu;
}

bool wallEditsChoose(RoadDriver& d, QMenu* menu, const QString& item)
{
    const QRect r = d.menuItemRect(menu, item);
    if (r.isEmpty() || !d.menuItemEnabled(menu, item))
        return false;
    d.moveTo(r.center());
    d.clickAt(r.center());
    return d.waitUntil([&] { return d.openPopupMenu() == nullptr; }, 15);
}

// A click on empty paper: nothing selected.
void wallEditsClickPaper(RoadDriver& d, MyDocument* doc, fw::Point p)
{
    d.clickAt(d.planPointToScreen(doc, p));
    d.waitUntil([&] { return roadSelectionCount(d, doc) == 0; }, 10);
}

// A free wall drawn with the wall tool from a to b; Escape ends the chain.
void wallEditsFreeWall(RoadDriver& d, MyDocument* doc, fw::Point a, fw::Point b)
{
    d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
    roadClickChain(d, doc, {a, b});
    d.keyChord(QStringLiteral("Escape"));
    wallEditsSelectTool(d, doc);
}

// The node at the plan point dragged by its grip from there to the screen point.
void wallEditsDragNode(RoadDriver& d, MyDocument* doc, fw::Point node, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    const auto n = wallEditsNodeNear(d, doc, node);
    const QPoint from = d.planPointToScreen(doc, n ? n->grip : node);
    d.moveTo(from + QPoint(3, 3));
    d.moveTo(from);
    d.drag(from, to, 12, modifiers);
}

}  // namespace

class RoadWallEdits : public RoadTest {
protected:
    // A blank document with a 400 × 300 cm room drawn at (x, 250) from the plan's origin o.
    MyDocument* startWithRoom(RoadDriver& d, double x, fw::Point* o)
    {
        MyDocument* doc = openBlankDocument(d);
        if (!doc)
            return nullptr;
        *o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, fw::Point(o->x + x, o->y + 250), 400, 300);
        return d.waitUntil([&] { return wallEditsWallCount(d, doc) == 4; }) ? doc : nullptr;
    }
};

TEST_F(RoadWallEdits, AChainStartsInsideAWallEndsOnANodeAndTheAlignHandleChoosesItsSide)
{
    drive([&](RoadDriver& d) {
        fw::Point o;
        MyDocument* doc = startWithRoom(d, 0, &o);
        ASSERT_NE(doc, nullptr) << "no document with its room";
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        const QImage room = d.grabScreen();

        // From the middle of the top wall up, across, and down onto the room's top right corner.
        d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
        roadClickChain(d, doc, {wallEditsOnBand(d, doc, at(200, 250)), at(200, 50), at(400, 50), at(400, 250)});
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadWallEdits-chain-drawn"));
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 8; }))
            << wallEditsWallCount(d, doc) << " walls: the top wall split and three new ones are not there";

        // What a person sees: the new walls drawn where the paper was.
        const QPoint upWall = d.planPointToScreen(doc, at(200, 150)), acrossWall = d.planPointToScreen(doc, at(300, 50));
        const QImage chain = d.waitForScreen([&](const QImage& s) {
            return s.pixel(upWall) != room.pixel(upWall) && s.pixel(acrossWall) != room.pixel(acrossWall);
        });
        RoadDriver::saveShot(chain, QStringLiteral("RoadWallEdits-chain"));
        EXPECT_NE(chain.pixel(upWall), room.pixel(upWall)) << "the wall up from the split is not drawn";
        EXPECT_NE(chain.pixel(acrossWall), room.pixel(acrossWall)) << "the wall across is not drawn";

        // The model: the top wall split where the chain began, the chain's end on the room's corner.
        const auto split = wallEditsNodeNear(d, doc, at(200, 250));
        ASSERT_TRUE(split) << "no node where the chain started inside the wall";
        EXPECT_EQ(split->walls, 3u) << "the chain's start does not join the two halves of the split wall";
        const auto corner = wallEditsNodeNear(d, doc, at(400, 250));
        ASSERT_TRUE(corner);
        EXPECT_EQ(corner->walls, 3u) << "the chain's end is not connected to the corner node";
        EXPECT_EQ(wallEditsNodes(d, doc).size(), 7u);

        // The align handle beside the chain's last wall: its two buttons drawn on the plan.
        struct Buttons {
            fw::Point left, right;
            bool shown = false;
        };
        const Buttons handle = d.onMain([&] {
            AlignManager* align = doc->planView()->alignManager();
            AlignHandle* h = align ? align->alignHandle() : nullptr;
            return h ? Buttons{h->leftArea()->center(), h->rightArea()->center(), true} : Buttons{};
        });
        ASSERT_TRUE(handle.shown) << "no align handle after the chain connected";
        const QPoint left = d.planPointToScreen(doc, handle.left), right = d.planPointToScreen(doc, handle.right);
        EXPECT_NE(chain.copy(QRect(right - QPoint(6, 6), QSize(13, 13))), room.copy(QRect(right - QPoint(6, 6), QSize(13, 13))))
            << "the align handle's button is not drawn";
        (void)left;

        // The chain's walls' sides before, then the right button clicked: every chain wall on the other side.
        const auto chainDeltas = [&] {
            std::vector<float> out;
            for (fw::Point p : {at(200, 150), at(300, 50), at(400, 150)})
                if (auto w = wallEditsWallThrough(d, doc, p))
                    out.push_back(w->delta);
            return out;
        };
        const std::vector<float> before = chainDeltas();
        ASSERT_EQ(before.size(), 3u);
        d.moveTo(right + QPoint(2, 0));
        d.moveTo(right);
        d.clickAt(right);
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return doc->planView()->alignManager()->alignHandle() == nullptr; }); }))
            << "the click on the handle's button did not take it away";
        const std::vector<float> after = chainDeltas();
        ASSERT_EQ(after.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_LT(after[i], 0.f) << "chain wall " << i << " is not aligned to the side clicked (" << before[i] << " -> " << after[i] << ")";
        const QImage aligned = d.grabScreen();
        RoadDriver::saveShot(aligned, QStringLiteral("RoadWallEdits-aligned"));
        EXPECT_NE(aligned.copy(wallEditsAround(d, doc, at(300, 50))), chain.copy(wallEditsAround(d, doc, at(300, 50))))
            << "the plan does not show the chain's new side";

        // The other way round: from the room's bottom left corner down, across, and up into the
        // middle of the bottom wall, which is split where the chain ends.
        d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
        roadClickChain(d, doc, {at(0, 550), at(0, 750), at(200, 750), wallEditsOnBand(d, doc, at(200, 550))});
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 12; }))
            << wallEditsWallCount(d, doc) << " walls: the bottom wall split and three new ones are not there";
        const auto start = wallEditsNodeNear(d, doc, at(0, 550)), end = wallEditsNodeNear(d, doc, at(200, 550));
        ASSERT_TRUE(start && end) << "the chain does not begin on the corner and end in the wall";
        EXPECT_EQ(start->walls, 3u) << "the chain does not start on the corner node";
        EXPECT_EQ(end->walls, 3u) << "the chain's end does not join the two halves of the split wall";
        const QPoint downWall = d.planPointToScreen(doc, at(100, 750));
        const QImage second = d.waitForScreen([&](const QImage& s) { return s.pixel(downWall) != aligned.pixel(downWall); });
        RoadDriver::saveShot(second, QStringLiteral("RoadWallEdits-chain-into-wall"));
        EXPECT_NE(second.pixel(downWall), aligned.pixel(downWall)) << "the chain's wall across is not drawn";
    });
}

TEST_F(RoadWallEdits, DraggedWallEndsConnectToTheNodeOrWallTheyAreDroppedOn)
{
    drive([&](RoadDriver& d) {
        fw::Point o;
        MyDocument* doc = startWithRoom(d, 200, &o);
        ASSERT_NE(doc, nullptr) << "no document with its room";
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        wallEditsFreeWall(d, doc, at(800, 100), at(800, 300));
        wallEditsFreeWall(d, doc, at(0, 50), at(200, 50));
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 6 && wallEditsNodes(d, doc).size() == 8; }))
            << wallEditsWallCount(d, doc) << " walls, " << wallEditsNodes(d, doc).size() << " nodes: the free walls are not drawn";
        wallEditsClickPaper(d, doc, at(900, 500));
        const QImage free = d.grabScreen();
        RoadDriver::saveShot(free, QStringLiteral("RoadWallEdits-free-walls"));

        // The first free wall's end dropped on the room's bottom right corner.
        wallEditsDragNode(d, doc, at(800, 300), d.planPointToScreen(doc, at(600, 550)));
        EXPECT_TRUE(d.waitUntil([&] {
            const auto c = wallEditsNodeNear(d, doc, at(600, 550));
            return c && c->walls == 3 && wallEditsNodes(d, doc).size() == 7;
        })) << "the dropped end is not one node with the corner";
        // The second one's end dropped into the middle of the room's top wall: that wall is split there
        // (where the dragged wall's own line meets the wall's line, a few cm along from the pointer).
        wallEditsDragNode(d, doc, at(200, 50), d.planPointToScreen(doc, wallEditsOnBand(d, doc, at(400, 250))));
        EXPECT_TRUE(d.waitUntil([&] {
            const auto c = wallEditsNodeNear(d, doc, at(400, 250), 25);
            return c && c->walls == 3 && wallEditsWallCount(d, doc) == 7;
        })) << wallEditsWallCount(d, doc) << " walls: the end dropped on the wall did not split it and connect"
            << [&] {
                   std::string out;
                   for (const WallEditsNode& n : wallEditsNodes(d, doc))
                       out += " (" + std::to_string(n.at.x - o.x) + "," + std::to_string(n.at.y - o.y) + ": " + std::to_string(n.walls) + ")";
                   return out;
               }();

        // What a person sees: the walls run from where they began to the corner and into the top wall.
        wallEditsClickPaper(d, doc, at(900, 500));
        const QPoint oldEnd = d.planPointToScreen(doc, at(800, 300));
        const QPoint alongFirst = d.planPointToScreen(doc, at(700, 325)), alongSecond = d.planPointToScreen(doc, at(200, 150));
        const QImage joined = d.waitForScreen([&](const QImage& s) {
            return s.pixel(alongFirst) != free.pixel(alongFirst) && s.pixel(alongSecond) != free.pixel(alongSecond);
        });
        RoadDriver::saveShot(joined, QStringLiteral("RoadWallEdits-ends-connected"));
        EXPECT_NE(joined.pixel(alongFirst), free.pixel(alongFirst)) << "the first wall is not drawn to the corner";
        EXPECT_NE(joined.pixel(alongSecond), free.pixel(alongSecond)) << "the second wall is not drawn to the top wall";
        EXPECT_NE(joined.pixel(oldEnd), free.pixel(oldEnd)) << "the first wall is still drawn where its end was";
    });
}

TEST_F(RoadWallEdits, TheContextMenuSplitsAWallMergesANodeAndTurnsAWallOrARoomsWallsToTheOtherSide)
{
    drive([&](RoadDriver& d) {
        fw::Point o;
        MyDocument* doc = startWithRoom(d, 0, &o);
        ASSERT_NE(doc, nullptr) << "no document with its room";
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        wallEditsClickPaper(d, doc, at(700, 500));
        const QRect topArea = wallEditsAround(d, doc, at(200, 250), 60);
        const QImage whole = d.grabScreen();

        // A wall's menu: its side and Split, no Merge. Split: two walls meet in its middle.
        QMenu* menu = wallEditsContextMenu(d, doc, wallEditsOnBand(d, doc, at(100, 250)));
        ASSERT_NE(menu, nullptr) << "no context menu on the wall";
        QStringList titles = d.menuItemTitles(menu);
        EXPECT_TRUE(titles.contains(QStringLiteral("Wall Orientation"))) << titles.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(titles.contains(QStringLiteral("Merge"))) << titles.join(QStringLiteral(", ")).toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadWallEdits-wall-menu"));
        ASSERT_TRUE(wallEditsChoose(d, menu, QStringLiteral("Split"))) << titles.join(QStringLiteral(", ")).toStdString();
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 5; })) << "Split did not split the wall";
        const auto middle = wallEditsNodeNear(d, doc, at(200, 250));
        ASSERT_TRUE(middle) << "the wall is not split in its middle";
        EXPECT_EQ(middle->walls, 2u);
        wallEditsClickPaper(d, doc, at(700, 500));
        // What a person sees: the wall measured in two halves now.
        const QImage splitShot = d.waitForScreen([&](const QImage& s) { return s.copy(topArea) != whole.copy(topArea); });
        RoadDriver::saveShot(splitShot, QStringLiteral("RoadWallEdits-wall-split"));
        EXPECT_NE(splitShot.copy(topArea), whole.copy(topArea)) << "the plan does not show the split";

        // The node's menu: Merge, no Split. Merge: one wall again.
        menu = wallEditsContextMenu(d, doc, middle->grip);
        ASSERT_NE(menu, nullptr) << "no context menu on the node";
        titles = d.menuItemTitles(menu);
        EXPECT_FALSE(titles.contains(QStringLiteral("Split"))) << titles.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(titles.contains(QStringLiteral("Wall Orientation"))) << titles.join(QStringLiteral(", ")).toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadWallEdits-node-menu"));
        ASSERT_TRUE(wallEditsChoose(d, menu, QStringLiteral("Merge"))) << titles.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 4 && !wallEditsNodeNear(d, doc, at(200, 250)); }))
            << "Merge did not join the two walls";
        wallEditsClickPaper(d, doc, at(700, 500));
        const QImage merged = d.waitForScreen([&](const QImage& s) { return s.copy(topArea) != splitShot.copy(topArea); });
        EXPECT_NE(merged.copy(topArea), splitShot.copy(topArea)) << "the plan still shows the split";

        // The room's menu: the side of all its walls (all outside now, all inside after), no Split or Merge.
        const std::vector<WallEditsWall> roomBefore = wallEditsWalls(d, doc);
        const QImage beforeRoomFlip = d.grabScreen();
        menu = wallEditsContextMenu(d, doc, at(200, 400));
        ASSERT_NE(menu, nullptr) << "no context menu on the room";
        titles = d.menuItemTitles(menu);
        EXPECT_FALSE(titles.contains(QStringLiteral("Split"))) << titles.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(titles.contains(QStringLiteral("Merge"))) << titles.join(QStringLiteral(", ")).toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadWallEdits-room-menu"));
        ASSERT_TRUE(wallEditsChoose(d, menu, QStringLiteral("Wall Orientation"))) << titles.join(QStringLiteral(", ")).toStdString();
        const auto allOther = [&] {
            const std::vector<WallEditsWall> now = wallEditsWalls(d, doc);
            if (now.size() != roomBefore.size())
                return false;
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i].delta == roomBefore[i].delta)
                    return false;
            return true;
        };
        EXPECT_TRUE(d.waitUntil(allOther)) << "not every wall of the room went to its other side";
        wallEditsClickPaper(d, doc, at(700, 500));
        const QRect roomArea = wallEditsAround(d, doc, at(200, 250), 40);
        const QImage roomFlipped = d.waitForScreen([&](const QImage& s) { return s.copy(roomArea) != beforeRoomFlip.copy(roomArea); });
        RoadDriver::saveShot(roomFlipped, QStringLiteral("RoadWallEdits-room-flipped"));
        EXPECT_NE(roomFlipped.copy(roomArea), beforeRoomFlip.copy(roomArea)) << "the plan still shows the top wall on its old side";

        // The left wall to its other side: its band moves across its line, the plan shows it.
        const auto leftBefore = wallEditsWallThrough(d, doc, at(0, 400));
        ASSERT_TRUE(leftBefore);
        const QRect leftArea = wallEditsAround(d, doc, at(0, 400), 30);
        const QImage beforeFlip = d.grabScreen();
        menu = wallEditsContextMenu(d, doc, wallEditsOnBand(d, doc, at(0, 400)));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(wallEditsChoose(d, menu, QStringLiteral("Wall Orientation")));
        ASSERT_TRUE(d.waitUntil([&] {
            const auto w = wallEditsWallThrough(d, doc, at(0, 400));
            return w && w->delta == -leftBefore->delta && w->delta != 0;
        })) << "the wall is not on its other side";
        wallEditsClickPaper(d, doc, at(700, 500));
        const QImage flipped = d.waitForScreen([&](const QImage& s) { return s.copy(leftArea) != beforeFlip.copy(leftArea); });
        RoadDriver::saveShot(flipped, QStringLiteral("RoadWallEdits-wall-flipped"));
        EXPECT_NE(flipped.copy(leftArea), beforeFlip.copy(leftArea)) << "the plan still shows the wall on its old side";
        const auto leftAfter = wallEditsWallThrough(d, doc, at(0, 400));
        ASSERT_TRUE(leftAfter);
        EXPECT_NE(leftAfter->band.origin.x, leftBefore->band.origin.x) << "the band did not move";
        for (fw::Point p : {at(200, 250), at(400, 400), at(200, 550)}) {
            const auto other = wallEditsWallThrough(d, doc, p);
            EXPECT_TRUE(other && other->delta == -leftAfter->delta) << "another wall went with it";
        }

    });
}

TEST_F(RoadWallEdits, DraggedWallsAndNodesSnapAlongTheNormalAndToTheirNeighbours)
{
    drive([&](RoadDriver& d) {
        fw::Point o;
        MyDocument* doc = startWithRoom(d, 0, &o);
        ASSERT_NE(doc, nullptr) << "no document with its room";
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        wallEditsFreeWall(d, doc, at(700, 100), at(700, 300));
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 5; })) << "the free wall was not drawn";
        wallEditsClickPaper(d, doc, at(900, 500));

        // The room's left wall dragged askew with Ctrl held: it moves along its normal only.
        const QImage before = d.grabScreen();
        const QPoint grip = d.planPointToScreen(doc, wallEditsOnBand(d, doc, at(0, 400)));
        d.moveTo(grip);
        d.drag(grip, grip + QPoint(-40, 50), 12, Qt::ControlModifier);
        ASSERT_TRUE(d.waitUntil([&] { return !wallEditsNodeNear(d, doc, at(0, 250), 2); })) << "the wall did not move";
        const auto top = wallEditsNodeNear(d, doc, at(0, 250), 200), bottom = wallEditsNodeNear(d, doc, at(0, 550), 200);
        ASSERT_TRUE(top && bottom);
        EXPECT_NEAR(top->at.y, o.y + 250, 0.5) << "the wall moved along itself";
        EXPECT_NEAR(bottom->at.y, o.y + 550, 0.5) << "the wall moved along itself";
        EXPECT_LT(top->at.x, o.x - 10) << "the wall did not move out along its normal";
        EXPECT_NEAR(top->at.x, bottom->at.x, 0.5) << "the wall turned";
        wallEditsClickPaper(d, doc, at(900, 500));
        const QPoint oldLine = d.planPointToScreen(doc, at(0, 400));
        const QPoint newLine = d.planPointToScreen(doc, fw::Point(top->at.x, o.y + 400));
        const QImage moved = d.waitForScreen([&](const QImage& s) { return s.pixel(newLine) != before.pixel(newLine); });
        RoadDriver::saveShot(moved, QStringLiteral("RoadWallEdits-wall-along-normal"));
        EXPECT_NE(moved.pixel(newLine), before.pixel(newLine)) << "the wall is not drawn where it moved";
        EXPECT_NE(moved.pixel(oldLine), before.pixel(oldLine)) << "the wall is still drawn where it was";

        // The free wall's end dragged a little beside the line of its wall: it snaps onto that line.
        const fw::Point freeEnd = at(700, 300);
        const QPoint near = d.planPointToScreen(doc, at(700, 420)) + QPoint(5, 0);
        wallEditsDragNode(d, doc, freeEnd, near);
        ASSERT_TRUE(d.waitUntil([&] { return !wallEditsNodeNear(d, doc, freeEnd, 2); })) << "the free wall's end did not move";
        const auto snapped = wallEditsNodeNear(d, doc, at(700, 420), 20);
        ASSERT_TRUE(snapped) << "the end is not near where it was dropped";
        const auto far = wallEditsNodeNear(d, doc, at(700, 100), 3);
        ASSERT_TRUE(far);
        EXPECT_EQ(snapped->at.x, far->at.x) << "the end did not snap onto the line of its far end";
    });
}

TEST_F(RoadWallEdits, ANodeDraggedOnAnUpperFloorSnapsToANodeOfTheFloorBelow)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        // A free wall on the ground floor, the floor duplicated from the toolbar's floor pop-up,
        // and the copy of the wall deleted on the new floor: the floor below shows it faintly.
        wallEditsFreeWall(d, doc, at(300, 100), at(300, 300));
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 1; })) << "the wall was not drawn";
        const Floor* ground = d.onMain([&] { return doc->building()->selectedFloor(); });
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Duplicate Current Floor")));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return doc->building()->selectedFloor() != ground; }); }))
            << "the new floor is not the one shown";
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 1; })) << "the new floor has no copy of the wall";
        d.clickAt(d.planPointToScreen(doc, wallEditsOnBand(d, doc, at(300, 200))));
        ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 1; })) << "the copy was not selected";
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Delete")));
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 0; })) << "the copy was not deleted";

        // A wall drawn on the new floor, its end dragged to a few cm beside the lower wall's end.
        wallEditsFreeWall(d, doc, at(600, 100), at(600, 300));
        ASSERT_TRUE(d.waitUntil([&] { return wallEditsWallCount(d, doc) == 1; })) << "the upper wall was not drawn";
        wallEditsClickPaper(d, doc, at(900, 500));
        const QImage before = d.grabScreen();
        const QPoint lowerEnd = d.planPointToScreen(doc, at(300, 300));
        wallEditsDragNode(d, doc, at(600, 300), lowerEnd + QPoint(4, 5));
        ASSERT_TRUE(d.waitUntil([&] { return !wallEditsNodeNear(d, doc, at(600, 300), 2); })) << "the end did not move";
        const auto moved = wallEditsNodeNear(d, doc, at(300, 300), 30);
        ASSERT_TRUE(moved) << "the end is not near where it was dropped";
        EXPECT_EQ(moved->at.x, o.x + 300) << "the end did not snap onto the lower floor's node";
        EXPECT_EQ(moved->at.y, o.y + 300) << "the end did not snap onto the lower floor's node";
        EXPECT_EQ(moved->walls, 1u);
        EXPECT_EQ(wallEditsNodes(d, doc).size(), 2u);

        // What a person sees: the upper wall now runs down to the lower wall's end.
        wallEditsClickPaper(d, doc, at(900, 500));
        const QPoint along = d.planPointToScreen(doc, wallEditsOnBand(d, doc, at(450, 200)));
        const QImage after = d.waitForScreen([&](const QImage& s) { return s.pixel(along) != before.pixel(along); });
        RoadDriver::saveShot(after, QStringLiteral("RoadWallEdits-floor-below-snap"));
        EXPECT_NE(after.pixel(along), before.pixel(along)) << "the wall is not drawn to the lower floor's node";
    });
}
