// The plan symbols of openings: the swing wedges and sliding panels of their flaps, at their
// opening angle and fully opened, in the model's frame and on the plan, and the gap's fill.
// Every kind is drawn into gap_symbols.png beside the test program.
#include "GapFixture.h"

#include "Classes/Base/FilePathFolders.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

using namespace gaps_test;

struct FlapUtilsTestPeer {
    static fw::Ref<fw::BezierPath> arcInRect(int wedge, const fw::Rect& r, float maxangle)
    {
        return FlapUtils::_arcInRect(wedge, r, maxangle);
    }
    static fw::Ref<fw::BezierPath> slideDoorInRectLeft(const fw::Rect& r, float maxangle)
    {
        return FlapUtils::_slideDoorInRectLeft(r, maxangle);
    }
    static fw::Ref<fw::BezierPath> slideDoorInRectRight(const fw::Rect& r, float maxangle)
    {
        return FlapUtils::_slideDoorInRectRight(r, maxangle);
    }
};
struct GapSymbolTest : GapFixture {
    // A room of four walls 20 thick from x left to right below y top, 100 deep; answers its top wall.
    Wall* topWallOfRoomBelow(double left, double right, double top)
    {
        Node* n1 = node(left, top);
        Node* n2 = node(right, top);
        Node* n3 = node(right, top + 100);
        Node* n4 = node(left, top + 100);
        Wall* along = wall(n1, n2, 20);
        wall(n2, n3, 20);
        wall(n3, n4, 20);
        wall(n4, n1, 20);
        commit();
        return along;
    }
};

namespace {
FlapNodeProperties flap(float x, float z, float w, float d, int direction, float maxangle)
{
    FlapNodeProperties f;
    f.pos = pilVector3D<float>(x, 0, z);
    f.size = pilVector3D<float>(w, 100, d);
    f.direction = direction;
    f.maxAngle = maxangle;
    return f;
}

fw::Rect rectOf(const fw::Ref<fw::BezierPath>& p) { return p ? p->controlPointBounds() : fw::Rect(); }

void expectPoint(fw::Point p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

// The first point, the last end point before the close and the element count of a wedge.
struct Wedge {
    fw::Point start, arcFirst, arcLast;
    bool closed;
};
Wedge wedgeOf(const fw::BezierPath& p)
{
    Wedge w{};
    const auto& e = p.elements();
    w.start = e.front().points[0];
    w.arcFirst = e.size() > 1 ? e[1].points[0] : fw::Point();
    w.closed = e.back().type == fw::BezierPathElement::ClosePath;
    for (size_t i = e.size(); i-- > 0;)
        if (e[i].type == fw::BezierPathElement::CurveTo) {
            w.arcLast = e[i].points[2];
            break;
        }
    return w;
}
// A docked opening as the plan draws it: its fill, then each flap fully opened in grey and at its
// opening angle filled with the leaf colour and outlined.
void drawOpening(fw::GraphicsContext* context, Gap* gap, const fw::Color& leaf)
{
    context->saveState();
    gap->affineTransform(1).concat();
    Gap::renderGapOfType(gap, 1, float(gap->size().width), float(gap->size().height), gap->angle(), QString(), false, 1);
    context->restoreState();
    for (const FlapNodeProperties& f : gap->flapProperties()) {
        const fw::Ref<fw::BezierPath> open = FlapUtils::createAbsolutePath_180(f, gap);
        const fw::Ref<fw::BezierPath> now = FlapUtils::createAbsolutePath(f, gap);
        EXPECT_TRUE(open && now);
        if (!open || !now)
            continue;
        context->setStrokeColor(fw::Color::calibratedWhite(0.5, 1));
        context->strokePath(*open);
        context->setFillColor(leaf);
        context->fillPath(*now);
        context->setStrokeColor(fw::Color::calibratedWhite(0, 1));
        context->strokePath(*now);
    }
}
}  // namespace

TEST_F(GapSymbolTest, SlidingPanelsMoveByHalfTheirWidthWhenFullyOpen)
{
    const fw::Rect r(0, 0, 100, 5);
    EXPECT_EQ(rectOf(FlapUtilsTestPeer::slideDoorInRectLeft(r, 90)), fw::Rect(25, 0, 50, 5));
    EXPECT_EQ(rectOf(FlapUtilsTestPeer::slideDoorInRectRight(r, 90)), fw::Rect(25, 0, 50, 5));
    EXPECT_EQ(rectOf(FlapUtilsTestPeer::slideDoorInRectLeft(r, 180)), fw::Rect(50, 0, 50, 5));
    EXPECT_EQ(rectOf(FlapUtilsTestPeer::slideDoorInRectRight(r, 180)), fw::Rect(0, 0, 50, 5));
    EXPECT_EQ(rectOf(FlapUtilsTestPeer::slideDoorInRectLeft(r, 0)), fw::Rect(0, 0, 50, 5));
    EXPECT_EQ(rectOf(FlapUtilsTestPeer::slideDoorInRectRight(r, 0)), fw::Rect(50, 0, 50, 5));
    // The flap's directions: 101 slides right, 102 left; fully opened both cover the whole flap.
    const FlapNodeProperties right = flap(10, 2, 100, 5, 101, 90), left = flap(10, 2, 100, 5, 102, 180);
    EXPECT_EQ(rectOf(FlapUtils::createRelativePath(right, {})), fw::Rect(35, 2, 50, 5));
    EXPECT_EQ(rectOf(FlapUtils::createRelativePath(left, {})), fw::Rect(60, 2, 50, 5));
    EXPECT_EQ(rectOf(FlapUtils::createRelativePath_180(right, {})), fw::Rect(10, 2, 100, 5));
    EXPECT_EQ(rectOf(FlapUtils::createRelativePath_180(left, {})), fw::Rect(10, 2, 100, 5));
}

TEST_F(GapSymbolTest, SwingWedgesStartAtTheirCentreAndCloseBackToIt)
{
    const fw::Rect r(0, 0, 80, 80);
    struct Case {
        int wedge;
        fw::Point centre, first, last;
    };
    // At 90°: c + r · (cos t, sin t) from the start to the end angle.
    const Case cases[] = {
        {1, {40, 80}, {-40, 80}, {40, 0}},   // r = −80, 0° to 90°
        {2, {40, 80}, {40, 0}, {120, 80}},   // r = −80, 90° to 180°
        {3, {40, 0}, {40, 80}, {-40, 0}},    // r = 80, 90° to 180°
        {4, {40, 0}, {120, 0}, {40, 80}},    // r = 80, 0° to 90°
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wedge);
        const fw::Ref<fw::BezierPath> p = FlapUtilsTestPeer::arcInRect(c.wedge, r, 90);
        ASSERT_TRUE(p);
        const Wedge w = wedgeOf(*p);
        EXPECT_EQ(p->element(0).type, fw::BezierPathElement::MoveTo);
        EXPECT_EQ(p->element(1).type, fw::BezierPathElement::LineTo);
        expectPoint(w.start, c.centre.x, c.centre.y, "centre");
        expectPoint(w.arcFirst, c.first.x, c.first.y, "first arc point");
        expectPoint(w.arcLast, c.last.x, c.last.y, "last arc point");
        EXPECT_TRUE(w.closed);
    }
    // The flap's direction picks the wedge; fully opened it is a half disc.
    const fw::Ref<fw::BezierPath> half = FlapUtils::createRelativePath_180(flap(0, 0, 80, 80, 4, 30), {});
    ASSERT_TRUE(half);
    const Wedge w = wedgeOf(*half);
    expectPoint(w.arcFirst, 120, 0, "fully opened, first");
    expectPoint(w.arcLast, -40, 0, "fully opened, last");
    EXPECT_NEAR(half->bounds().size.height, 80, 1e-2);
}

TEST_F(GapSymbolTest, FlapsWithoutAKnownKindHaveNoPath)
{
    EXPECT_FALSE(FlapUtils::createRelativePath(flap(0, 0, 80, 80, 0, 90), {}));
    EXPECT_FALSE(FlapUtils::createRelativePath_180(flap(0, 0, 80, 80, 0, 90), {}));
    fw::LogCapture log;
    EXPECT_FALSE(FlapUtils::createRelativePath(flap(0, 0, 80, 80, 5, 90), {}));
    EXPECT_TRUE(log.contains("+[FlapUtils createRelativePath:xmlSelectableFrame:] - unhandled case : 5"));
    EXPECT_FALSE(FlapUtils::createRelativePath_180(flap(0, 0, 80, 80, 103, 90), {}));
    EXPECT_TRUE(log.contains("+[FlapUtils createRelativePath_180:xmlSelectableFrame:] - unhandled case : 103"));
}

TEST_F(GapSymbolTest, OnThePlanFlapsTurnAboutTheGapsOrigin)
{
    Wall* w = wall(node(300, 0), node(300, 600), 24);  // runs in +y: angle 90
    Door* d = door(w, {300, 200});
    ASSERT_TRUE(d);
    ASSERT_FLOAT_EQ(d->angle(), 90);
    const fw::Point o = d->origin();
    const double gw = d->size().width, gd = d->size().height;
    // The whole local rectangle (a fully opened sliding flap) lands centred on the origin, turned.
    const fw::Ref<fw::BezierPath> p = FlapUtils::createAbsolutePath_180(flap(0, 0, float(gw), float(gd), 101, 0), d);
    ASSERT_TRUE(p);
    const auto& e = p->elements();
    ASSERT_GE(e.size(), 4u);
    // Local (x, y) → O + R(90°) · ((x, y) − (w/2, d/2)) = O + (−(y − d/2), x − w/2).
    auto expected = [&](double x, double y) { return fw::Point(o.x - (y - gd / 2), o.y + (x - gw / 2)); };
    const fw::Point corners[4] = {{0, 0}, {gw, 0}, {gw, gd}, {0, gd}};
    for (int i = 0; i < 4; ++i) {
        const fw::Point want = expected(corners[i].x, corners[i].y);
        bool found = false;
        for (const auto& el : e)
            found = found || (std::fabs(el.points[0].x - want.x) < 1e-3 && std::fabs(el.points[0].y - want.y) < 1e-3);
        EXPECT_TRUE(found) << "corner " << i << " at (" << want.x << ", " << want.y << ")";
    }
    const fw::Point centre = d->affineTransform(1).transformPoint(fw::Point(gw / 2, gd / 2));
    expectPoint(centre, o.x, o.y, "the local centre");
    // The template's leaf: pos (frame, 0), size (width − 2 · frame, depth), swing wedge 1.
    const auto& flaps = d->flapProperties();
    ASSERT_EQ(flaps.size(), 1u);
    EXPECT_EQ(flaps[0].direction, 1);
    EXPECT_FLOAT_EQ(flaps[0].pos.x, 5);
    EXPECT_FLOAT_EQ(flaps[0].size.x, 80);
    EXPECT_FLOAT_EQ(flaps[0].size.z, 24);
    EXPECT_FLOAT_EQ(flaps[0].maxAngle, 90);
    Window* g = window(w, {300, 450});
    ASSERT_EQ(g->flapProperties().size(), 2u);
    EXPECT_EQ(g->flapProperties()[0].direction, 101);
    EXPECT_EQ(g->flapProperties()[1].direction, 102);
    EXPECT_FLOAT_EQ(g->flapProperties()[1].pos.x, 60);
}

TEST_F(GapSymbolTest, EveryKindIsDrawnOnThePlan)
{
    // Cells of 200 × 200 pixels, one gap each: the fill, the fully opened outline and the
    // current flap filled and stroked, as the plan styles draw them.
    struct Cell {
        int direction;
        float maxangle;
        float angle;
        bool window;
    };
    const Cell cells[] = {{1, 90, 0, false},   {2, 90, 0, false},   {3, 90, 0, false},   {4, 90, 0, false},
                          {1, 45, 30, false},  {4, 60, 90, false},  {2, 30, 180, false}, {3, 120, 270, false},
                          {101, 90, 0, true},  {102, 90, 0, true},  {101, 0, 45, true},  {102, 180, 90, true}};
    const int columns = 4, rows = 4, cell = 200;
    // Row four: doors and windows of the library docked into the top wall of a room below it,
    // with the flaps their templates give them, facing the room (flipped) and turned back.
    const double top = 3 * cell + 60;
    Wall* along = topWallOfRoomBelow(20, columns * cell - 20, top);
    Gap* const docked[] = {door(along, {110, top}, true, "Models:TestSwingDoor.xml"),
                           door(along, {310, top}, true, "Models:TestSwingDoor.xml"), window(along, {510, top}),
                           window(along, {690, top})};
    for (Gap* g : docked) {
        ASSERT_TRUE(g && g->isDockedToWall());
        EXPECT_FLOAT_EQ(g->floatForPropertyKey("flipped"), 1) << "the room lies below the wall";
        ASSERT_FALSE(g->flapProperties().empty());
    }
    EXPECT_EQ(docked[1]->flapProperties()[0].direction, 3);
    // Turning an opening back gives it the other leaf at once, scene or not.
    docked[1]->setValueForKeyPath(fw::Value(0.0f), "properties.flipped");
    docked[3]->setValueForKeyPath(fw::Value(0.0f), "properties.flipped");
    ASSERT_EQ(docked[1]->flapProperties().size(), 1u);
    EXPECT_EQ(docked[1]->flapProperties()[0].direction, 1);
    // The leaves by hand: 80 wide, hinged at the right frame (local x 85), on the face the door
    // swings out of (local y 20 flipped, 0 not); the gap's local centre (45, 10) is its origin.
    struct Leaf {
        Gap* gap;
        fw::Point centre, arcFirst, arcLast;  // relative to the origin
    };
    const Leaf leaves[] = {{docked[0], {40, 10}, {40, 90}, {-40, 10}}, {docked[1], {40, -10}, {-40, -10}, {40, -90}}};
    for (const Leaf& l : leaves) {
        SCOPED_TRACE(l.gap->floatForPropertyKey("flipped") ? "flipped" : "not flipped");
        const fw::Point o = l.gap->origin();
        // The wall's alignment puts its middle 10 above the node line.
        expectPoint(o, l.gap == docked[0] ? 110 : 310, top - 10, "on the wall's central line");
        const fw::Ref<fw::BezierPath> p = FlapUtils::createAbsolutePath(l.gap->flapProperties()[0], l.gap);
        ASSERT_TRUE(p);
        const Wedge w = wedgeOf(*p);
        expectPoint(w.start, o.x + l.centre.x, o.y + l.centre.y, "hinge");
        expectPoint(w.arcFirst, o.x + l.arcFirst.x, o.y + l.arcFirst.y, "closed leaf");
        expectPoint(w.arcLast, o.x + l.arcLast.x, o.y + l.arcLast.y, "opened leaf");
        EXPECT_TRUE(w.closed);
    }
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(columns * cell, rows * cell, fw::Size(columns * cell, rows * cell));
    image->setFlipped(true);
    image->lockFocus();
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    ASSERT_TRUE(context);
    context->setFillColor(fw::Color::calibratedWhite(1, 1));
    context->fillRect(fw::Rect(0, 0, columns * cell, rows * cell));
    const fw::Color leaf = fw::Color::calibratedRGB(0.2, 0.4, 0.9, 1);
    std::vector<fw::Point> wedgeProbes, fillProbes;
    for (int i = 0; i < int(std::size(cells)); ++i) {
        const Cell& c = cells[i];
        const fw::Point centre((i % columns) * cell + cell / 2.0, (i / columns) * cell + cell / 2.0);
        Gap* gap = c.window ? static_cast<Gap*>(window(nullptr, centre)) : static_cast<Gap*>(door(nullptr, centre));
        ASSERT_TRUE(gap);
        gap->setOrigin(centre);
        gap->setSize(fw::Size(100, 20));
        gap->setAngle(c.angle);
        // Wedges as deep as half the gap's width so that they show; panels the gap's depth.
        const FlapNodeProperties f =
            c.direction > 100 ? flap(0, 0, 100, 20, c.direction, c.maxangle) : flap(0, 0, 100, 50, c.direction, c.maxangle);
        context->saveState();
        gap->affineTransform(1).concat();
        Gap::renderGapOfType(gap, 1, 100, 20, c.angle, QString(), false, 1);
        context->restoreState();
        const fw::Ref<fw::BezierPath> open = FlapUtils::createAbsolutePath_180(f, gap);
        const fw::Ref<fw::BezierPath> now = FlapUtils::createAbsolutePath(f, gap);
        ASSERT_TRUE(open && now) << i;
        context->setStrokeColor(fw::Color::calibratedWhite(0.5, 1));
        open->setLineWidth(1);
        context->strokePath(*open);
        context->setFillColor(leaf);
        context->fillPath(*now);
        context->setStrokeColor(fw::Color::calibratedWhite(0, 1));
        context->strokePath(*now);
        if (i == 3)  // wedge 4 unturned: (50, 0) r 50, 0° to 90°; a point at 25° inside
            wedgeProbes.push_back(gap->affineTransform(1).transformPoint(fw::Point(50 + 30 * std::cos(0.436), 30 * std::sin(0.436))));
        if (i == 8)  // the right-sliding panel at 90° covers local x 25…75; the gap's fill shows left of it
            fillProbes.push_back(gap->affineTransform(1).transformPoint(fw::Point(12, 10)));
    }
    for (Gap* gap : docked)
        drawOpening(context, gap, leaf);
    image->unlockFocus();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("gap_symbols.png");
    ASSERT_TRUE(image->writeToFile(path, image->PNGRepresentation()));
    // The leaf colour inside the wedge, the door's grey in the window's uncovered fill.
    for (fw::Point p : wedgeProbes) {
        const fw::Color c = image->colorAtPixel(int(p.x), int(p.y));
        EXPECT_NEAR(c.blueComponent(), 0.9, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(c.redComponent(), 0.2, 0.02);
    }
    // Half-way along each leaf, 50 from its hinge: the flipped door's leaf is in the room below
    // the wall, the other door's above it, and nothing of either on the other side.
    for (int i = 0; i < 2; ++i) {
        const fw::Point o = docked[i]->origin();
        const double below = i == 0 ? 1 : -1;
        const fw::Color in = image->colorAtPixel(int(o.x + 4.6), int(o.y + below * 45.4));
        const fw::Color out = image->colorAtPixel(int(o.x + 4.6), int(o.y - below * 45.4));
        EXPECT_NEAR(in.blueComponent(), 0.9, 0.02) << i;
        EXPECT_NEAR(in.redComponent(), 0.2, 0.02) << i;
        EXPECT_NEAR(out.redComponent(), 1, 0.02) << i;
    }
    for (fw::Point p : fillProbes) {
        const fw::Color c = image->colorAtPixel(int(p.x), int(p.y));
        EXPECT_NEAR(c.redComponent(), 0.4, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(c.blueComponent(), 0.5, 0.02);
    }
}

TEST_F(GapSymbolTest, TheShippedOpeningsSwingIntoTheirRoomOnThePlan)
{
    // The library's own doors and windows docked into the top wall of a room below it; drawn into
    // shipped_openings.png beside the test program.
    const QString models = fw::Bundle::mainBundle().resourcePath() + "/Models";
    FilePathFolders::setModelPath([models] { return models; });
    const double top = 140;
    Wall* along = topWallOfRoomBelow(20, 1320, top);
    struct Opening {
        const char* path;
        double x;
        bool window;
    };
    const Opening openings[] = {{"Doors2/Config/C_Door_Simple_1.xml", 100, false},
                                {"Doors2/Config/C_Door_Glazed_1.xml", 230, false},
                                {"Doors2/Config/C_Door_Double_1.xml", 400, false},
                                {"Doors2/Config/C_Door_Sliding_1.xml", 580, false},
                                {"Windows2/Config/C_Window_Simple_1.xml", 760, true},
                                {"Windows2/Config/C_Window_Tilt_1.xml", 920, true},
                                {"Windows2/Config/C_Window_Sliding_1.xml", 1080, true},
                                {"Windows2/Config/C_Window_Fixed_1.xml", 1240, true}};
    std::vector<Gap*> gaps;
    for (const Opening& o : openings) {
        const QString path = QStringLiteral("Models:") + o.path;
        Gap* g = o.window ? static_cast<Gap*>(FloorItemFactory::createWindow({o.x, top}, true, nullptr, "Window", path,
                                                                             nullptr, along, *accessor))
                          : static_cast<Gap*>(FloorItemFactory::createDoor({o.x, top}, true, nullptr, "Door", path,
                                                                           nullptr, along, *accessor));
        ASSERT_TRUE(g && g->isDockedToWall()) << o.path;
        gaps.push_back(g);
    }
    const std::vector<size_t> counts = {1, 1, 2, 1, 2, 1, 1, 0};
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_EQ(gaps[i]->flapProperties().size(), counts[i]) << openings[i].path;
    // The glazed door hinged on the right and turned back opens out of the room.
    gaps[1]->setValueForKeyPath(fw::Value(1.0f), "properties.hinge");
    gaps[1]->setValueForKeyPath(fw::Value(0.0f), "properties.flipped");

    // The plain door, 90 wide with 6-wide frames: its 78-wide leaf hinges at the left frame on the
    // room's face of the wall (its middle 10 above the node line, its faces 10 either side) and
    // opens through a quarter circle into the room.
    Gap* d = gaps[0];
    ASSERT_FLOAT_EQ(d->floatForPropertyKey("flipped"), 1) << "the room lies below the wall";
    ASSERT_DOUBLE_EQ(d->size().width, 90);
    const fw::Point o = d->origin();
    const fw::Point hinge(o.x - 39, o.y + 10);
    ASSERT_EQ(d->flapProperties().size(), 1u);
    const fw::Ref<fw::BezierPath> leafPath = FlapUtils::createAbsolutePath(d->flapProperties()[0], d);
    ASSERT_TRUE(leafPath);
    const Wedge w = wedgeOf(*leafPath);
    expectPoint(w.start, hinge.x, hinge.y, "hinge");
    expectPoint(w.arcFirst, hinge.x + 78, hinge.y, "closed leaf, across the opening");
    expectPoint(w.arcLast, hinge.x, hinge.y + 78, "opened leaf, into the room");
    // Turned back, the glazed door's leaf hinges at its right frame on the outer face.
    const fw::Ref<fw::BezierPath> outPath = FlapUtils::createAbsolutePath(gaps[1]->flapProperties().at(0), gaps[1]);
    ASSERT_TRUE(outPath);
    const Wedge out = wedgeOf(*outPath);
    expectPoint(out.start, gaps[1]->origin().x + 39, gaps[1]->origin().y - 10, "right hinge, outer face");
    expectPoint(out.arcLast, gaps[1]->origin().x + 39, gaps[1]->origin().y - 88, "opened out of the room");

    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(1340, 540, fw::Size(1340, 540));
    image->setFlipped(true);
    image->lockFocus();
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    ASSERT_TRUE(context);
    context->setFillColor(fw::Color::calibratedWhite(1, 1));
    context->fillRect(fw::Rect(0, 0, 1340, 540));
    const fw::Color leaf = fw::Color::calibratedRGB(0.2, 0.4, 0.9, 1);
    for (Gap* g : gaps)
        drawOpening(context, g, leaf);
    image->unlockFocus();
    ASSERT_TRUE(image->writeToFile(QDir(QCoreApplication::applicationDirPath()).filePath("shipped_openings.png"),
                                   image->PNGRepresentation()));
    // Half-way along the opened door's quarter circle the leaf colour; the same point across the
    // wall and a point beyond the leaf's reach stay white.
    auto probe = [&](double r, double side) {
        return image->colorAtPixel(int(hinge.x + r * 0.7071), int(hinge.y + side * (r * 0.7071 + (side < 0 ? 20 : 0))));
    };
    const fw::Color in = probe(39, 1), across = probe(39, -1), beyond = probe(86, 1);
    EXPECT_NEAR(in.blueComponent(), 0.9, 0.02);
    EXPECT_NEAR(in.redComponent(), 0.2, 0.02);
    EXPECT_NEAR(across.redComponent(), 1, 0.02);
    EXPECT_NEAR(beyond.redComponent(), 1, 0.02);
}
