// The wall record, its groups and alignment, sides and properties, hit areas and rectangles.
#include "WallFixture.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/LineWrap.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/FloorUniqueCGIDPair.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Transactions/SFMarker.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

using WallTest = WallFixture;

// Hands Wall::_angleSum to the alignment test, which checks the sum itself besides the side that
// is chosen.
struct WallTestPeer {
    static float angleSum(const WallList& line) { return Wall::_angleSum(line); }
};

TEST_F(WallTest, NewWallTakesTheBuildingDefaultsAndItsUniqueFromItsNodes)
{
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    // Calls the factory directly, because the fixture's wall() would set width 20 and delta 1
    // afterwards and hide the defaults checked here.
    auto* w = static_cast<Wall*>(FloorItemFactory::createWall(a, b, nullptr, false, *accessor));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->unique(), a->unique() + "->" + b->unique());
    EXPECT_FLOAT_EQ(w->lineWidth(), 18);
    fw::Dictionary* p = w->properties();
    EXPECT_FLOAT_EQ(p->objectForKey("minlineWidth").toFloat(), 4);
    EXPECT_FLOAT_EQ(p->objectForKey("maxlineWidth").toFloat(), 200);
    EXPECT_FLOAT_EQ(w->delta(), 1);
    EXPECT_FLOAT_EQ(p->objectForKey("mindelta").toFloat(), -1);
    EXPECT_FLOAT_EQ(p->objectForKey("maxdelta").toFloat(), 1);
    EXPECT_EQ(a->walls().size(), 1u);
    EXPECT_EQ(w->wallType(), 2);  // no rooms yet: a free wall
    // A given dictionary replaces the standard properties entirely.
    auto given = fw::make<fw::Dictionary>();
    given->setObject(fw::Value(30.0f), "lineWidth");
    auto* x = static_cast<Wall*>(FloorItemFactory::createWall(b, node(300, 300), given.get(), false, *accessor));
    EXPECT_FLOAT_EQ(x->lineWidth(), 30);
    EXPECT_FALSE(x->properties()->containsKey("delta"));
}

TEST_F(WallTest, ScalarGeometryAndDirectionTests)
{
    Node* o = node(0, 0);
    Wall* w = wall(o, node(0, -100));
    // The direction (0, -100) must read as 270 and not as the -90 an arctangent gives.
    EXPECT_FLOAT_EQ(w->angle(), 270);
    EXPECT_FLOAT_EQ(w->wallLength(), 100);
    // The two walls point one degree above and one degree below +x. The difference has to wrap
    // around the full turn: 1 against 359 is 2 degrees, not 358.
    Wall* one = wall(node(1000, 0), node(1000 + 100 * std::cos(0.01745329), 100 * std::sin(0.01745329)));
    Wall* minus = wall(node(2000, 0), node(2000 + 100 * std::cos(-0.01745329), 100 * std::sin(-0.01745329)));
    float approx = 0;
    EXPECT_TRUE(one->isParallelToWall(minus, &approx));
    EXPECT_NEAR(approx, 2, 1e-3);
    // Against the wall at 1 degree this leaves a difference of 11, which is no longer parallel,
    // while the 2 degrees above still were.
    Wall* ten = wall(node(3000, 0), node(3000 + 100 * std::cos(0.2094395), 100 * std::sin(0.2094395)));  // 12 degrees
    EXPECT_FALSE(ten->isParallelToWall(one));
    EXPECT_TRUE(w->isPerpendicularToLineFrom(fw::Point(0, 0), fw::Point(10, 0), nullptr));

    // Displayable without looking at corners when long; a shorter one only with four valid corners.
    Wall* longish = wall(node(0, 500), node(25, 500), 18);
    EXPECT_TRUE(longish->isDisplayable());
    Wall* shortish = wall(node(0, 600), node(20, 600), 18);
    EXPECT_TRUE(shortish->isDisplayable());
    Wall* tiny = wall(node(0, 700), node(0.5, 700), 18);
    EXPECT_FALSE(tiny->isDisplayable());
}

TEST_F(WallTest, NodeRelativeLinesAndDegenerateWalls)
{
    Node* a = node(0, 0);
    Node* b = node(100, 0);
    Wall* w = wall(a, b, 20, 1);
    // Left-aligned: the left face passes through both nodes; seen from the destination the
    // left line is the wall's right face.
    EXPECT_EQ(w->lLine(a), MLine(fw::Point(0, 0), fw::Point(50, 0)));
    EXPECT_EQ(w->rLine(a), MLine(fw::Point(0, -20), fw::Point(50, -20)));
    // Coordinates are relative to the node passed in, and each line ends at the wall's middle.
    // From b at (100, 0), the point (-50, -20) is (50, -20) in the plan.
    EXPECT_EQ(w->lLine(b), MLine(fw::Point(0, -20), fw::Point(-50, -20)));
    // This line is in plan coordinates again: the nodes' line moved across by delta * width / 2 =
    // 1 * 20 / 2 = 10.
    EXPECT_EQ(w->centralLine(), MLine(fw::Point(0, -10), fw::Point(100, -10)));
    fw::LogCapture log;
    // A node that is no end of the wall gives null and a log line, so the capture has to exist
    // before the call.
    EXPECT_EQ(w->counterPart(node(5, 5)), nullptr);
    EXPECT_TRUE(log.contains("-[Wall counterPart:] - unknown pNode"));

    Node* c = node(400, 400);
    // Two separate nodes at one place make a wall of length 0. It has no direction to shift its
    // faces across, so its lines collapse onto the point although the width is 20.
    Wall* point = wall(c, node(400, 400));
    EXPECT_EQ(point->leftLine(), MLine(fw::Point(400, 400), fw::Point(400, 400)));
    EXPECT_EQ(point->originLine(), MLine(fw::Point(400, 400), fw::Point(400, 400)));
    // The rectangle is kept from being empty: one unit is added on each side of the point.
    const fw::Rect close = point->closeBounds();
    EXPECT_EQ(close, fw::Rect(fw::Point(399, 399), fw::Size(2, 2)));
}

TEST_F(WallTest, GroupsAtANode)
{
    // The vectors run in parallel, one entry for each wall; groupSizes has one entry for each
    // expected group.
    struct Case {
        const char* name;
        std::vector<fw::Point> far;  // far ends, each wall drawn from the junction
        std::vector<float> widths;
        std::vector<float> deltas;
        std::vector<size_t> groupSizes;
    };
    // Since each wall is drawn away from the junction, two walls going straight on run in opposite
    // directions, and their bands lie on the same side only when their deltas have opposite signs.
    // Hence -1 and 1 count as aligned, while 1 and 1 in the last case put one band above and one
    // below the nodes' line. A width difference of 0.5 still joins, one of 6 does not. Walls
    // leaving the same way, here about 2 degrees apart, stay separate.
    const std::vector<Case> cases = {
        {"straight on, widths 18 and 24", {{-300, 0}, {300, 0}}, {18, 24}, {-1, 1}, {1, 1}},
        {"straight on, widths 18 and 18.5", {{-300, 0}, {300, 0}}, {18, 18.5f}, {-1, 1}, {2}},
        {"leaving the same way", {{300, 0}, {300, 10}}, {18, 18}, {1, 1}, {1, 1}},
        {"T aligned alike", {{-300, 0}, {0, 300}, {300, 0}}, {18, 18, 18}, {-1, 1, 1}, {3}},
        {"T with the straight walls misaligned", {{-300, 0}, {0, 300}, {300, 0}}, {18, 18, 18}, {1, 1, 1}, {2, 1}},
    };
    double y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 2000;
        Node* n = node(0, y);
        for (size_t i = 0; i < c.far.size(); ++i)
            wall(n, node(c.far[i].x, y + c.far[i].y), c.widths[i], c.deltas[i]);
        std::vector<size_t> sizes;
        for (const auto& g : n->wallsSplittedByGroups(nullptr))
            sizes.push_back(g.size());
        // The order of the groups counts too: {1, 2} would fail where {2, 1} is expected.
        EXPECT_EQ(sizes, c.groupSizes);
    }
    // A virtual wall belongs to no group.
    Node* n = node(0, -5000);
    Wall* real = wall(n, node(300, -5000));
    // The width and delta passed here have no effect, as the fixture applies them to real walls
    // only.
    wall(n, node(0, -4700), 0, 1, true);
    const WallGroups groups = n->wallsSplittedByGroups(nullptr);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], WallList{fw::Ref<Wall>(real)});
}

TEST_F(WallTest, AlignmentOfADrawnChain)
{
    // Old walls: a U whose two arms end at S and E; the new chain closes it.
    Node* s = node(0, 0);
    Node* e = node(300, 0);
    // oldA runs into s and oldB runs out of e, so together with the chain from s to e all four
    // walls follow one direction, and left means the same side throughout.
    Wall* oldA = wall(node(0, 300), s, 20, 1);
    Wall* oldB = wall(e, node(300, 300), 20, 1);
    Node* m = node(150, -50);
    // The new walls start aligned right, so that ending up left can only come from the call below.
    Wall* n1 = wall(s, m, 20, -1);
    Wall* n2 = wall(m, e, 20, -1);
    EXPECT_TRUE(Wall::tryToAutoAlignNewOrderedWallLine({fw::Ref<Wall>(n1), fw::Ref<Wall>(n2)}, accessor->services.get()));
    EXPECT_TRUE(n1->isAlignedLeft());
    EXPECT_TRUE(n2->isAlignedLeft());
    oldB->alignRight();
    n1->alignRight();
    // Now oldA is aligned left and oldB right, so the two ends of the chain ask for different
    // sides. The call answers false and leaves n1 as it was set.
    EXPECT_FALSE(Wall::tryToAutoAlignNewOrderedWallLine({fw::Ref<Wall>(n1), fw::Ref<Wall>(n2)}, accessor->services.get()));
    EXPECT_TRUE(n1->isAlignedRight());
    (void)oldA;
    // A provisional chain turning right then left by equal angles sums to 0: aligned right.
    Node* p = node(1000, 0);
    Node* q = node(1100, 0);
    Node* r = node(1200, -100);
    Node* t = node(1300, -100);
    // These walls start aligned left by the fixture's default delta of 1, so the result on the
    // right shows that the call set it.
    Wall* c1 = wall(p, q);
    Wall* c2 = wall(q, r);
    Wall* c3 = wall(r, t);
    Wall::temporaryAlignNewOrderedWallLine({fw::Ref<Wall>(c1), fw::Ref<Wall>(c2), fw::Ref<Wall>(c3)}, nullptr);
    // The chain turns by -45 degrees at q and +45 at r. The tolerance allows for rounding in the
    // float angles.
    EXPECT_NEAR(WallTestPeer::angleSum({fw::Ref<Wall>(c1), fw::Ref<Wall>(c2), fw::Ref<Wall>(c3)}), 0, 1e-3);
    EXPECT_TRUE(c1->isAlignedRight() && c2->isAlignedRight() && c3->isAlignedRight());
}

TEST_F(WallTest, HitAreasAreAtLeastTheThresholdWideOnScreen)
{
    struct Case {
        float zoom, width;
        int mode;
        double margin;  // the band grown beyond the faces on each side, plan units
    };
    // The margin is the whole shortfall, put on each side: needed / zoom - width. The first case
    // lacks 7 - 2 = 5 and grows from 2 to 12 in all; the third lacks 3.5 - 2 = 1.5 and grows to 5;
    // the last lacks 8 - 2 = 6 and grows to 14. Mode 1 asks for 7 pixels, mode 0 for 4.
    const std::vector<Case> cases = {
        {1, 2, 1, 5},   // 7 screen pixels wide
        {1, 8, 1, 0},   // wide enough: the outline itself
        {2, 2, 1, 1.5}, // 7 / 2 = 3.5 plan units needed, 2 present
        {0.5, 2, 0, 6}, // 4 / 0.5 = 8 needed
    };
    double y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " width " << c.width);
        // The zoom is set before the case's wall is made, so that wall cannot hold an area worked
        // out for another zoom.
        document.zoom = c.zoom;
        y += 1000;
        // Delta 0 centres the band on the nodes' line, which makes both faces lie width / 2 from
        // y.
        Wall* w = wall(node(0, y), node(400, y), c.width, 0);
        const fw::Rect area = w->checkPtPath(c.mode)->bounds();
        EXPECT_NEAR(area.size.height, c.width + 2 * c.margin, 1e-3);
        // Inside the band, away from the nodes' click circles.
        EXPECT_TRUE(w->checkPointInObject(fw::Point(200, y + c.width / 2 + c.margin - 0.01), c.mode));
        // In the first case the edge is 1 + 5 = 6 from the axis: 5.99 hits above and 6.5 misses
        // here.
        EXPECT_FALSE(w->checkPointInObject(fw::Point(200, y + c.width / 2 + c.margin + 0.5), c.mode));
    }
    // The last case leaves the zoom at 0.5, which would carry over into the checks below.
    document.zoom = 1;
    // A click inside a node's circle is not on the wall, even inside the outline.
    Wall* thick = wall(node(0, 5000), node(400, 5000), 40, 0);
    EXPECT_FALSE(thick->checkPointInObject(fw::Point(2, 5000), 0));
    EXPECT_TRUE(thick->checkPointInObject(fw::Point(200, 5000), 0));
    fw::LogCapture log;
    // Ordered comparisons with NaN are false, so a test built on "outside if greater" could let
    // this point through; the answer must still be no.
    EXPECT_FALSE(thick->checkPointInObject(fw::Point(std::nan(""), 5000), 0));
}

TEST_F(WallTest, RectanglesAndGapDockBand)
{
    Wall* w = wall(node(-500, -100), node(-200, -100), 20, 1);
    const fw::Rect close = w->closeBounds();
    // The right edge is at -200. A box whose maximum started from 0 instead of from a corner would
    // reach to 0 here.
    EXPECT_LT(close.origin.x + close.size.width, 0);  // wholly at negative x
    EXPECT_EQ(close, fw::Rect(fw::Point(-500, -120), fw::Size(300, 20)));
    const fw::Rect b = w->bounds(1);
    // The close bounds grown by 24 on each side: -500 - 24 = -524, -120 - 24 = -144, and 48 more
    // in width and height.
    EXPECT_EQ(b, fw::Rect(fw::Point(-524, -144), fw::Size(348, 68)));
    // This one is grown by 120 about the nodes' line at y = -100, not about the band: y runs from
    // -220 to 20 and x from -620 to -80.
    EXPECT_EQ(w->wncInvalRect_ExcludingNeighbours(), fw::Rect(fw::Point(-620, -220), fw::Size(540, 240)));
    // The dock band: 36 wide around the band's axis.
    EXPECT_TRUE(w->pointInGapDockBounds(fw::Point(-350, -110 + 17.9)));
    // The axis is the middle of the band, y = -110, not the nodes' line. Measured from the nodes
    // at -100 this point would be only 8.1 away and would count as inside.
    EXPECT_FALSE(w->pointInGapDockBounds(fw::Point(-350, -110 + 18.1)));
}

TEST_F(WallTest, ThePlansMessagesWidenTheBoundsOnlyThroughTheirSeam)
{
    // Stands in for the message side: it records what it was asked about and answers a rectangle
    // well away from the wall, so that a union with it is plain to see.
    struct MessageRects : IWallMessageRects {
        fw::Object* view = nullptr;
        Wall* wall = nullptr;
        std::optional<fw::Rect> messagesRectForWall(fw::Object* v, Wall* w) override
        {
            view = v;
            wall = w;
            return fw::Rect(0, 0, 40, 30);
        }
    } rects;
    auto view = fw::make<GraphicsView>();
    document.floorView_ = view.get();
    {
        fw::Seam<IWallMessageRects>::Scope scope(&rects);
        Wall* w = wall(node(-500, -100), node(-200, -100), 20, 1);
        // The union of the wall's own (-524, -144, 348, 68) with the message's (0, 0, 40, 30): x
        // from -524 to 40 gives 564, y from -144 to 30 gives 174.
        EXPECT_EQ(w->bounds(1), fw::Rect(fw::Point(-524, -144), fw::Size(564, 174)));  // reaches the message
        EXPECT_EQ(rects.view, view.get());
        EXPECT_EQ(rects.wall, w);
    }
    fw::Seam<IWallMessageRects>::Scope absent(nullptr);
    // Without this the count below would depend on whether an earlier wall had already logged the
    // same once-only message.
    fw::resetLogOnce();
    fw::LogCapture log;
    // A new wall is used, so bounds kept by the first one cannot answer for it. Its band spans y
    // 80 to 100, hence 80 - 24 = 56.
    Wall* w = wall(node(-500, 100), node(-200, 100), 20, 1);
    EXPECT_EQ(w->bounds(1), fw::Rect(fw::Point(-524, 56), fw::Size(348, 68)));
    EXPECT_EQ(log.count("-[MessageManager invalRectForWall:] - not connected"), 1);
    // The document outlives the local view, and TearDown still ends the accessor with this
    // document, so the pointer must not stay behind.
    document.floorView_ = nullptr;
}

TEST_F(WallTest, KeyPathsOfWidthAlignmentAndHeight)
{
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    Wall* w = wall(a, b);
    // deltaIndex is another face of delta and not a value of its own: index 0 stands for delta 1,
    // index 1 for delta -1. Both directions have to agree.
    w->setValueForKeyPath(fw::Value(1), "properties.deltaIndex");
    EXPECT_FLOAT_EQ(w->delta(), -1);
    EXPECT_EQ(w->valueForKeyPath("properties.deltaIndex").toInt(), 1);
    w->setValueForKeyPath(fw::Value(0), "properties.deltaIndex");
    EXPECT_FLOAT_EQ(w->delta(), 1);
    EXPECT_EQ(w->valueForKeyPath("properties.deltaIndex").toInt(), 0);
    // The height belongs to the end nodes: writing it on the wall sets both, and reading it from
    // the wall gives the same value back.
    w->setValueForKeyPath(fw::Value(230.0f), "properties.height");
    EXPECT_FLOAT_EQ(a->height(), 230);
    EXPECT_FLOAT_EQ(b->height(), 230);
    EXPECT_FLOAT_EQ(w->valueForKeyPath("properties.height").toFloat(), 230);
    // A width change drops the cached corners.
    const IntersectionList before = w->intersections(nullptr);
    w->setLineWidth(40);
    // With delta 1 the left face stays on the nodes at y = 0, and the new width moves only the
    // right face, from -20 to -40.
    EXPECT_TRUE(samePoints(points(w->intersections(nullptr)), {{0, 0}, {300, 0}, {0, -40}, {300, -40}}));
    // The old list still refers to its corner objects and their points are read only now, so this
    // also demands new corners rather than the old ones moved in place.
    EXPECT_FALSE(samePoints(points(before), points(w->intersections(nullptr))));
}

TEST_F(WallTest, InspectorFieldsFollowTheSides)
{
    Wall* w = wall(node(0, 0), node(300, 0));
    fw::Dictionary* ui = w->userInterfaceProperties();
    // A free wall that is also a brick wall (no rooms): no side editors, the brick editor instead.
    EXPECT_TRUE(w->isFreeWall());
    EXPECT_TRUE(w->isBrickWall());
    EXPECT_FALSE(ui->containsKey("mconfig_id_leftTexture"));
    EXPECT_TRUE(ui->containsKey("editBrickMaterial"));
    EXPECT_TRUE(ui->containsKey("lineWidth"));
    EXPECT_EQ(w->uiPropertiesForKey("lineWidth")->objectForKey("editorClass").toString(), QString("ExactSlider"));
    EXPECT_EQ(w->uiPropertiesForKey("deltaIndex")->objectForKey("editorClass").toString(), QString("SegmentControl"));
    EXPECT_EQ(w->uiPropertiesForKey("mconfig_id_topTexture")->objectForKey("materialNodeKey").toString(),
              QString("mconfig_id_rightTexture"));
    const QStringList order = w->uiPropertiesSortOrder();
    EXPECT_EQ(order.indexOf("lineWidth"), 3);
    // The number stored in the field must equal the key's position in the sort order, as both
    // describe the same sequence.
    EXPECT_EQ(ui->objectForKey("lineWidth").toDictionary()->objectForKey("order").toInt(), 3);
    fw::LogCapture log;
    w->fieAdjustToChangeForKeyPath("nonsense", fw::Value(), w, nullptr);
    EXPECT_TRUE(log.contains("key path not supported"));
}

TEST_F(WallTest, MaterialWritesQueueTheSideOnceAndOnlyOnChange)
{
    Wall* w = wall(node(0, 0), node(300, 0));
    SFMarker* m = marker();
    // Making the wall may already have queued commands; the queue is emptied so that the checks
    // see the material write alone.
    m->data->discard();
    w->setValueForKeyPath(fw::Value(QString("-5")), "properties.mconfig_id_leftTexture");
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsUpdateLeftMaterial, w));
    EXPECT_FALSE(m->isQueued(SFMarker::cmdsUpdateRightMaterial, w));
    // Emptied again, otherwise the entry from the first write would still be there and the second,
    // unchanged write could not be judged.
    m->data->discard();
    w->setValueForKeyPath(fw::Value(QString("-5")), "properties.mconfig_id_leftTexture");
    EXPECT_FALSE(m->isQueued(SFMarker::cmdsUpdateLeftMaterial, w));
    EXPECT_EQ(w->leftConfigID(), QString("-5"));
}

TEST_F(WallTest, LineWrapAndFloorRoomPair)
{
    MLine line(fw::Point(1, 2), fw::Point(3, 4));
    fw::Ref<LineWrap> wrap = LineWrap::wrapWithLine(line);
    line.start = fw::Point(100, 100);
    // The wrap holds its own copy, so moving the start of the source line afterwards must not show
    // here.
    EXPECT_EQ(*wrap->line(), MLine(fw::Point(1, 2), fw::Point(3, 4)));
    wrap->translateAbout(fw::Value(fw::Point(10, -5)));
    EXPECT_EQ(*wrap->line(), MLine(fw::Point(11, -3), fw::Point(13, -1)));

    fw::LogCapture log;
    auto bare = fw::make<FloorUniqueCGIDPair>();
    // The plain initializer is refused with a log line, but the object stays readable, with a null
    // unique and cgid 0.
    bare->init();
    EXPECT_TRUE(log.contains("-[FloorUniqueCGIDPair init] - invalid initializer! ('FloorUniqueCGIDPair')"));
    EXPECT_TRUE(bare->floorUnique().isNull());
    EXPECT_EQ(bare->cgid(), 0);
    auto pair = fw::make<FloorUniqueCGIDPair>();
    pair->initWithFloorUnique("F1", 7);
    EXPECT_EQ(pair->debugString(), QString("F1->7"));
}

// A node's origin and a wall's central line are kept between reads; they follow every way the
// properties of the wall and of its ends are written, notified or not, and threads reading them at
// once each get the whole point or line.
TEST_F(WallTest, OriginsAndCentralLinesFollowEveryWriteOfTheProperties)
{
    Node* a = node(0, 0);
    Node* b = node(100, 0);
    Node* elsewhere = node(-40, 70);
    Wall* w = wall(a, b, 20, 1);
    const QByteArray elsewhereData = elsewhere->propertiesData();
    // Reads the stored property directly instead of through origin(), which gives an expected
    // value that does not depend on the kept one.
    auto byKey = [](Node* n) { return n->pointForPropertyKey("origin"); };
    auto lineByKey = [&] {
        MLine l(byKey(a), byKey(b));
        const float delta = w->floatForPropertyKey("delta"), width = w->floatForPropertyKey("lineWidth");
        // A line of length 0 has no direction to be shifted across, so it is left as it is.
        if (l.start != l.end)
            ShiftLineOrthogonally(l, delta * width / 2);
        return l;
    };
    // The steps run in this order on the same wall and nodes, each from the state the last one
    // left. The shift of the line thus goes from 1 * 20 / 2 = 10 to 18 with width 36, to -18 with
    // delta -1, and to 0 at the end.
    const struct Write {
        const char* how;
        std::function<void()> write;
    } writes[] = {
        {"key path", [&] { a->setValueForKeyPath(fw::Value(fw::Point(10, 5)), "properties.origin"); }},
        {"setOrigin", [&] { b->setOrigin(fw::Point(130, -20)); }},
        {"archived properties", [&] { ASSERT_TRUE(a->setPropertiesFromData(elsewhereData)); }},
        {"stored without notice", [&] { b->properties()->setObject(fw::Value(fw::Point(90, 60)), "origin"); }},
        {"removed without notice", [&] { a->properties()->removeObjectForKey("origin"); }},
        {"back by key path", [&] { a->setValueForKeyPath(fw::Value(fw::Point(0, 0)), "properties.origin"); }},
        {"wall width", [&] { w->setLineWidth(36); }},
        {"wall alignment", [&] { w->setDelta(-1); }},
        {"wall stored without notice", [&] { w->properties()->setObject(fw::Value(0.0f), "delta"); }},
    };
    for (const Write& s : writes) {
        // This read also makes sure there is a kept line before the write; without one, a write
        // that fails to drop it would go unnoticed.
        EXPECT_EQ(w->centralLine(), lineByKey()) << "before: " << s.how;  // kept from the last step
        s.write();
        // The first read may work the value out anew and the second may take the kept one; both
        // have to be right.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(a->origin(), byKey(a)) << s.how;
            EXPECT_EQ(b->origin(), byKey(b)) << s.how;
            EXPECT_EQ(w->centralLine(), lineByKey()) << s.how;
        }
    }
    // Each round writes anew, then readers on several threads fill the memos at once.
    for (int round = 0; round < 20; ++round) {
        a->setOrigin(fw::Point(round, -round));
        // Both expected values come from the properties, so nothing here calls origin() or
        // centralLine() after the write, and the readers are the first to do so.
        const fw::Point origin = byKey(a);
        const MLine line = lineByKey();
        // The readers only count mismatches, atomically as they share the counter; the check
        // itself waits until they are done.
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t)
            readers.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    if (a->origin() != origin || !(w->centralLine() == line))
                        ++wrong;
            });
        // Joining before the round ends keeps the next setOrigin from running beside the readers:
        // only reads may overlap. It also keeps the captured locals alive long enough.
        for (std::thread& r : readers)
            r.join();
        EXPECT_EQ(wrong, 0) << round;
    }
}

// A node's height and offset to the floor are kept between reads; they follow every way its
// properties are written, notified or not.
TEST_F(WallTest, NodeHeightsFollowEveryWriteOfTheProperties)
{
    Node* a = node(0, 0);
    Node* elsewhere = node(-40, 70);
    elsewhere->setHeight(180);
    // The height goes first, so the archive holds 180 - 30 = 150 together with offset 30.
    elsewhere->setOffsetToFloor(30);  // takes the offset off the height
    const QByteArray elsewhereData = elsewhere->propertiesData();
    const float elsewhereHeight = elsewhere->floatForPropertyKey("height");
    // A new offset changes the height as well, so the offset steps test both kept values. The
    // steps build on each other, and the removals check that a missing key does not leave the old
    // number standing.
    const struct Write {
        const char* how;
        std::function<void()> write;
    } writes[] = {
        {"setHeight", [&] { a->setHeight(210); }},
        {"setOffsetToFloor", [&] { a->setOffsetToFloor(12); }},
        {"height by key path", [&] { a->setValueForKeyPath(fw::Value(260.0f), "properties.height"); }},
        {"offset by key path", [&] { a->setValueForKeyPath(fw::Value(-4.0f), "properties.offsetToFloor"); }},
        {"archived properties", [&] { ASSERT_TRUE(a->setPropertiesFromData(elsewhereData)); }},
        {"height stored without notice", [&] { a->properties()->setObject(fw::Value(90.0f), "height"); }},
        {"offset stored without notice", [&] { a->properties()->setObject(fw::Value(7.0f), "offsetToFloor"); }},
        {"height removed without notice", [&] { a->properties()->removeObjectForKey("height"); }},
        {"offset removed without notice", [&] { a->properties()->removeObjectForKey("offsetToFloor"); }},
        {"back by setHeight", [&] { a->setHeight(250); }},
    };
    for (const Write& w : writes) {
        // Leaves a kept height for the write to outdate; for the offset, the checks of the
        // previous step do this.
        EXPECT_EQ(a->height(), a->floatForPropertyKey("height")) << "before: " << w.how;  // kept from the last step
        w.write();
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(a->height(), a->floatForPropertyKey("height")) << w.how;
            EXPECT_EQ(a->offsetToFloor(), a->floatForPropertyKey("offsetToFloor")) << w.how;
            // The archived properties of this node go into the other one midway. Its height must
            // stay the same through the later writes, which would fail if the two nodes came to
            // share one dictionary.
            EXPECT_EQ(elsewhere->height(), elsewhereHeight) << w.how;
        }
    }
}
