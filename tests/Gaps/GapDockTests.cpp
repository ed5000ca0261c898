// Openings dock into walls, slide within the space their neighbours leave, flip into the
// room, leave their wall and dock into another, follow their wall and its nodes, and are read
// back from an archive with their wall.
#include "GapFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Building/Ceiling.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"

using namespace gaps_test;
using GapDockTest = GapFixture;

struct GapDockTestPeer {
    static void outMinDist(Gap* gap, float* lo, float* hi, fw::Point fixPoint) { gap->_outMinDist(lo, hi, fixPoint); }
};

namespace {
// The distance of the point from the wall's central line.
double offLine(Wall* w, fw::Point p)
{
    const MLine l = w->centralLine();
    const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
    return std::fabs((p.x - l.start.x) * dy - (p.y - l.start.y) * dx) / std::hypot(dx, dy);
}
}  // namespace

TEST_F(GapDockTest, GapsDockIntoStraightWallsOfSeveralWidthsAndDirections)
{
    struct Case {
        fw::Point a, b;
        float width;
        fw::Point at;
    };
    const Case cases[] = {
        {{0, 0}, {500, 0}, 10, {200, 3}},
        {{0, 0}, {500, 0}, 20, {250, -4}},
        {{0, 0}, {0, 400}, 36, {5, 100}},
        {{100, 100}, {400, 400}, 24, {250, 255}},
        {{600, 0}, {100, 0}, 20, {300, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, from (" << c.a.x << "," << c.a.y << ")");
        Wall* w = wall(node(c.a.x, c.a.y), node(c.b.x, c.b.y), c.width);
        Door* d = door(w, c.at);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->wall(), w);
        EXPECT_TRUE(d->isDockedToWall());
        EXPECT_NE(w->gaps()->indexOfObjectIdenticalTo(fw::Value(d)), fw::Array::NotFound);
        EXPECT_FLOAT_EQ(d->angle(), w->angle());
        EXPECT_DOUBLE_EQ(d->size().height, c.width);  // the wall's thickness is the depth
        EXPECT_DOUBLE_EQ(d->size().width, 90);
        EXPECT_NEAR(offLine(w, d->origin()), 0, 1e-3);  // on the wall's central line
        // Where it was as a free item is kept.
        EXPECT_EQ(d->independentSize(), fw::Size(90, 24));
    }
}

TEST_F(GapDockTest, AVirtualWallRefusesAGap)
{
    Wall* v = wall(node(0, 0), node(300, 0), 0, 1, true);
    fw::LogCapture log;
    Door* d = door(v, {100, 0});
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isDockedToWall());
    EXPECT_TRUE(v->gaps()->isEmpty());
    EXPECT_TRUE(log.contains("don't dock to virtual walls"));
    EXPECT_TRUE(log.contains("DOCKING FAILED FOR GAP, msg"));
}

TEST_F(GapDockTest, AFailedDockingSearchesTheWallUnderTheGapOnce)
{
    struct Case {
        const char* what;
        bool virtualOnTop;  // a virtual wall over the real one takes the request
        bool realIsValid;
        bool docks;
    };
    const Case cases[] = {
        {"refused by a virtual wall, found the real one", true, true, true},
        {"the wall under it refuses it too", false, false, false},
        {"both refuse", true, false, false},
    };
    double y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        y += 200;
        Wall* real = wall(node(0, y), node(400, y), 20);
        Wall* asked = c.virtualOnTop ? wall(node(0, y + 2), node(400, y + 2), 0, 1, true) : real;
        commit();
        if (!c.realIsValid)
            real->disconnectFromGraphicsLayer();
        fw::LogCapture log;
        Door* d = door(asked, {200, y});
        ASSERT_TRUE(d);
        EXPECT_EQ(d->wall(), c.docks ? real : nullptr);
        if (c.docks) {
            EXPECT_FLOAT_EQ(d->angle(), real->angle());
        }
        // The search finds the real wall once; a refusal there ends it.
        EXPECT_EQ(log.count(fw::format("                       - wall '%@' found", real->unique())), 1);
        EXPECT_EQ(log.count("DOCKING FAILED FOR GAP, msg"), c.docks ? 1 : 2);
        EXPECT_EQ(log.contains("invalid input"), !c.realIsValid);
        if (!c.realIsValid)
            real->setHostGraphicsLayer(building.get());
    }
}

TEST_F(GapDockTest, NodeMovesKeepTheGapsInOrderWithinTheWall)
{
    Node* a = node(0, 0);
    Node* b = node(500, 0);
    Wall* w = wall(a, b, 20);
    // Three gaps of widths 80, 100 and 60 in that order along the wall.
    Door* first = door(w, {60, 0});
    Door* middle = door(w, {250, 0});
    Door* last = door(w, {450, 0});
    first->setValueForKeyPath(fw::Value(80.0f), "properties.width");
    middle->setValueForKeyPath(fw::Value(100.0f), "properties.width");
    last->setValueForKeyPath(fw::Value(60.0f), "properties.width");
    const fw::Point F = a->blueLineOriginForWall(w);
    float lo = 0, hi = 0;
    GapDockTestPeer::outMinDist(middle, &lo, &hi, F);
    EXPECT_FLOAT_EQ(lo, 130);  // 80 before, half its own width
    EXPECT_FLOAT_EQ(hi, 390);  // 500 − 60 after − 50
    struct Move {
        const char* what;
        Node* node;
        fw::Point to;
    };
    // The middle gap is pushed by the shrinking wall but never past its neighbours' room.
    const Move moves[] = {{"longer", b, {800, 0}}, {"shorter", b, {320, 0}}, {"turned", b, {0, 500}},
                          {"origin moved", a, {100, 100}}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        // A drag moves the node in small steps; every step re-docks the wall's gaps.
        const fw::Point from = m.node->origin();
        for (int step = 1; step <= 40; ++step) {
            const double k = step / 40.0;
            m.node->setOrigin(fw::Point(from.x + (m.to.x - from.x) * k, from.y + (m.to.y - from.y) * k));
            w->triggerWNCChange();
            for (Door* g : {first, middle, last})
                g->dragToWall(services());
        }
        const fw::Point f = a->blueLineOriginForWall(w);
        const double t = distance(middle->origin(), f);
        GapDockTestPeer::outMinDist(middle, &lo, &hi, f);
        EXPECT_GE(t, 130 - 1e-3);
        EXPECT_LE(t, std::max(130.0, double(w->wallLength()) - 110) + 1e-3);
        EXPECT_NEAR(offLine(w, middle->origin()), 0, 1e-2);
        EXPECT_NEAR(middle->angle(), w->angle(), 1e-3);
        // The order along the wall stays.
        EXPECT_LT(distance(first->origin(), f), distance(middle->origin(), f));
        EXPECT_LT(distance(middle->origin(), f), distance(last->origin(), f));
    }
}

TEST_F(GapDockTest, AGapStopsAtTheEndOfItsWall)
{
    Node* a = node(0, 0);
    Node* b = node(500, 0);
    Wall* w = wall(a, b, 20);
    Window* g = window(w, {100, 0});  // 120 wide: its centre may come no nearer than 60 to an end
    const double y = g->origin().y;
    // The far end comes closer: the gap keeps its place while there is room.
    b->setOrigin(fw::Point(300, 0));
    w->triggerWNCChange();
    g->dragToWall(services());
    EXPECT_NEAR(g->origin().x, 100, 1e-3);
    // Closer still: the gap stops 60 before it.
    b->setOrigin(fw::Point(130, 0));
    w->triggerWNCChange();
    g->dragToWall(services());
    EXPECT_NEAR(g->origin().x, 70, 1e-3);
    EXPECT_NEAR(g->origin().y, y, 1e-3);
    // The near end passes the gap: the gap is pushed ahead of it.
    b->setOrigin(fw::Point(500, 0));
    a->setOrigin(fw::Point(120, 0));
    w->triggerWNCChange();
    g->dragToWall(services());
    EXPECT_NEAR(distance(g->origin(), a->blueLineOriginForWall(w)), 60, 1e-3);
    EXPECT_NEAR(g->origin().x, 180, 1e-3);
    EXPECT_FLOAT_EQ(g->angle(), 0);
}

TEST_F(GapDockTest, AWallChangeRepositionsItsGaps)
{
    Wall* w = wall(node(0, 0), node(500, 0), 20, 1);
    Door* d = door(w, {200, 0});
    EXPECT_NEAR(d->origin().y, w->centralLine().start.y, 1e-6);
    w->setLineWidth(40);
    EXPECT_DOUBLE_EQ(d->size().height, 40);
    EXPECT_NEAR(offLine(w, d->origin()), 0, 1e-6);
    w->setDelta(-1);
    EXPECT_NEAR(offLine(w, d->origin()), 0, 1e-6);
    EXPECT_NEAR(d->origin().x, 200, 1e-6);
    // A node's height asks for the reveal materials again.
    commit();
    w->originNode()->setValueForKeyPath(fw::Value(260.0f), "properties.height");
    EXPECT_TRUE(marker()->isQueued(SFMarker::cmdsUpdateWallMaterials, d));
}

TEST_F(GapDockTest, UndockingRestoresTheFreeDepthAndReDockingMovesItToAnotherWall)
{
    Wall* w1 = wall(node(0, 0), node(500, 0), 20);
    Wall* w2 = wall(node(0, 300), node(500, 300), 30);
    Door* d = door(w1, {200, 0});
    commit();
    d->properties()->setObject(fw::Size(120, 15), "independentSize");
    d->undockFromWall(services());
    EXPECT_FALSE(d->isDockedToWall());
    EXPECT_TRUE(w1->gaps()->isEmpty());
    EXPECT_EQ(d->size(), fw::Size(90, 15));
    EXPECT_FLOAT_EQ(d->angle(), 0);
    EXPECT_TRUE(marker()->isQueued(SFMarker::cmdsUpdateWallMaterials, d));
    d->setOrigin(fw::Point(100, 305));
    d->dockToWall(w2, true, services());
    EXPECT_EQ(d->wall(), w2);
    EXPECT_EQ(w2->gaps()->count(), 1);
    EXPECT_DOUBLE_EQ(d->size().height, 30);
    // Docking into the wall it is in changes nothing; into another one leaves the first.
    d->dockToWall(w2, true, services());
    EXPECT_EQ(w2->gaps()->count(), 1);
    d->dockToWall(w1, true, services());
    EXPECT_TRUE(w2->gaps()->isEmpty());
    EXPECT_EQ(d->wall(), w1);
    // A wall that lets its gaps go leaves them free.
    w1->undockGaps(services());
    EXPECT_FALSE(d->isDockedToWall());
    EXPECT_FLOAT_EQ(d->angle(), 0);
}

TEST_F(GapDockTest, DeletingTheWallOrTheGapUndocks)
{
    Wall* w = wall(node(0, 0), node(500, 0), 20);
    Door* d = door(w, {200, 0});
    Window* k = window(w, {400, 0});
    commit();
    const fw::Ref<Door> keep(d);
    FloorItemFactory::deleteGap(k, *accessor);
    EXPECT_EQ(w->gaps()->count(), 1);
    FloorItemFactory::deleteWall(w, *accessor);
    EXPECT_FALSE(d->isDockedToWall());
    EXPECT_FLOAT_EQ(d->angle(), 0);
}

TEST_F(GapDockTest, DockingWithResetFlipsTheOpeningIntoTheRoom)
{
    const std::vector<Wall*> walls = room(400, 300);
    commit();
    Wall* top = walls[0];
    ASSERT_TRUE(top->hasLeftSideCeiling() != top->hasRightSideCeiling()) << "the room is found";
    // The top wall runs in +x; its room lies below it, turning +90° from its direction.
    Door* d = door(top, {200, 0});
    EXPECT_FLOAT_EQ(d->floatForPropertyKey("flipped"), 1);
    EXPECT_FLOAT_EQ(d->floatForPropertyKey("translationFlipped"), 1);
    // Without reset the stored side stays.
    d->setValueForKeyPath(fw::Value(0.0f), "properties.flipped");
    d->redock(services(), false);
    EXPECT_FLOAT_EQ(d->floatForPropertyKey("flipped"), 0);
    d->redock(services(), true);
    EXPECT_FLOAT_EQ(d->floatForPropertyKey("flipped"), 1);
    // A free wall has no room side: nothing flips.
    Wall* free = wall(node(1000, 0), node(1400, 0), 20);
    Door* e = door(free, {1200, 0});
    EXPECT_FLOAT_EQ(e->floatForPropertyKey("flipped"), 0);
}

TEST_F(GapDockTest, AWallWithoutASingleRoomSideNeverFlipsByTheInvalidAngle)
{
    // A free wall turned 269.5°: the invalid answer −1 of the angle rule is within 1° of the
    // wall's angle + 90 and would have flipped the opening.
    const double a = 269.5 * M_PI / 180;
    Wall* w = wall(node(0, 0), node(400 * std::cos(a), 400 * std::sin(a)), 20);
    fw::LogCapture log;
    Door* d = door(w, {0, 200});
    ASSERT_TRUE(d->isDockedToWall());
    EXPECT_NEAR(d->angle(), 269.5, 1e-3);
    EXPECT_FLOAT_EQ(d->floatForPropertyKey("flipped"), 0);
}

namespace {
fw::Ref<Building> roundTrip(Building& b, QString* error)
{
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(&b)), error);
    return fw::ref_cast<Building>(fw::KeyedUnarchiver::unarchivedObjectOfClass(Building::staticClass(), data, error));
}
}  // namespace

TEST_F(GapDockTest, GapsSurviveArchivingWithTheirWall)
{
    Wall* w = wall(node(0, 0), node(500, 0), 20);
    Door* d = door(w, {200, 0});
    d->setValueForKeyPath(fw::Value(1.0f), "properties.flipped");
    d->setValueForKeyPath(fw::Value(150.0f), "properties.width");
    Window* free = window(nullptr, {100, 300});
    commit();
    QString error;
    fw::Ref<Building> read = roundTrip(*building, &error);
    ASSERT_TRUE(read) << error.toStdString();
    Floor* f = read->selectedFloor();
    ASSERT_TRUE(f);
    std::vector<Gap*> gaps;
    for (const fw::Value& v : *f->floorInternals().gaps)
        gaps.push_back(v.as<Gap>());
    ASSERT_EQ(gaps.size(), 2u);
    Wall* readWall = f->floorInternals().walls->objectAtIndex(0).as<Wall>();
    readWall->ensureUniqueExists();
    AccessorFloor load(f, AccessorReason::Load, true);
    for (Gap* g : gaps) {
        g->afterDecodingSetDocumentAndBuildingFromDocument(load.services.get());
        g->afterDecodingAddToScene(nullptr, load.services.get());
    }
    Door* rd = dynamic_cast<Door*>(gaps[0]);
    Window* rw = dynamic_cast<Window*>(gaps[1]);
    ASSERT_TRUE(rd && rw);
    EXPECT_EQ(rd->unique(), d->unique());
    EXPECT_EQ(rd->wall(), readWall);
    EXPECT_EQ(readWall->gaps()->count(), 1);
    EXPECT_EQ(rd->origin(), d->origin());
    EXPECT_FLOAT_EQ(rd->floatForPropertyKey("flipped"), 1);  // not reset by the docking after reading
    EXPECT_FLOAT_EQ(rd->floatForPropertyKey("width"), 150);  // the stored value, not the template's
    EXPECT_FLOAT_EQ(rd->floatForPropertyKey("minwidth"), 60);  // the limits come from the template
    EXPECT_EQ(rd->incompletePath(), "Models:TestDoor.xml");
    EXPECT_FALSE(rw->isDockedToWall());
    EXPECT_EQ(rw->origin(), free->origin());
}
