// Where the end of a wall being drawn goes: each rule with pointer positions that must snap and
// ones that must not, over a plan of walls at assorted angles built in several orders.
#include "SnapFixture.h"

#include "Classes/FloorPlan/SnapSettings.h"

#include "Platform/Core/UserDefaults.h"

#include <algorithm>
#include <numeric>
#include <random>

using fw::Point;

namespace {
const Point kS(1000, 1000);
const Point kU30(std::cos(M_PI / 6), std::sin(M_PI / 6));
const Point kN30(-std::sin(M_PI / 6), std::cos(M_PI / 6));
// Where A's line (30 degrees through the origin) meets the wall P, perpendicular to it and apart from it.
const Point kX(2000 * std::cos(M_PI / 6), 2000 * std::sin(M_PI / 6));

double wallDot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
Point plus(Point a, Point b, double k = 1) { return Point(a.x + k * b.x, a.y + k * b.y); }

// The mouse drawn back from S at 212 degrees until it is 20 cm past the line through A's end
// perpendicular to A (A runs at 30 degrees from the origin, 400 long).
Point levelMouse()
{
    const Point d = polar(Point(), 1, 212);
    const double t = (wallDot(kS, kU30) - 420.0) / -wallDot(d, kU30);
    return plus(kS, d, t);
}

Point intersect(Point p1, Point p2, Point q1, Point q2)
{
    const double d = (p2.x - p1.x) * (q2.y - q1.y) - (p2.y - p1.y) * (q2.x - q1.x);
    const double t = ((q1.x - p1.x) * (q2.y - q1.y) - (q1.y - p1.y) * (q2.x - q1.x)) / d;
    return Point(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
}

struct WallSnapPlan : SnapFixture {
    std::map<std::string, Point> points;
    std::vector<WallSpec> specs;

    void SetUp() override
    {
        SnapFixture::SetUp();
        const Point m3 = levelMouse();
        const Point a2 = plus(plus(m3, kN30, 100), kU30, 80);
        points = {{"S", kS},
                  {"E", Point(1001, 1000)},
                  {"Q", polar(kS, 300, 200)},
                  {"A0", Point(0, 0)},
                  {"A1", polar(Point(0, 0), 400, 30)},
                  {"A2a", a2},
                  {"A2b", polar(a2, 200, 30)},
                  {"C0", Point(2000, 0)},
                  {"C1", polar(Point(2000, 0), 400, 75)},
                  {"N", Point(1500, 1200)},
                  {"F1", polar(Point(1500, 1200), 300, 160)},
                  {"K", Point(1400, 1000)},
                  {"L", polar(Point(1400, 1000), 300, 250)},
                  {"P0", polar(kX, 60, 120)},
                  {"P1", polar(kX, 260, 120)}};
        specs = {{"drawn", "S", "E"}, {"D", "S", "Q"},   {"A", "A0", "A1"}, {"A2", "A2a", "A2b"},
                 {"C", "C0", "C1"},   {"F", "N", "F1"}, {"KL", "K", "L"},
                 {"P", "P0", "P1"}};
    }

    void build(unsigned seed)
    {
        std::vector<size_t> nodeOrder(points.size()), wallOrder(specs.size());
        std::iota(nodeOrder.begin(), nodeOrder.end(), 0);
        std::iota(wallOrder.begin(), wallOrder.end(), 0);
        if (seed != 0) {
            std::mt19937 random(seed);
            std::shuffle(nodeOrder.begin(), nodeOrder.end(), random);
            std::shuffle(wallOrder.begin(), wallOrder.end(), random);
        }
        buildPlan(points, specs, nodeOrder, wallOrder);
        makeView(makeSnapTestManager);
        setToolIndex(ToolManager::WallToolIndex);
        drawFrom("drawn");
    }

    fw::Ref<WallSnapSuggestion> snap(Point m)
    {
        AccessorFloor a(floor, AccessorReason::MouseMoved, true);
        return view->wallSnapManager()->snapForLocalCor(m, nodes.at("S"), walls.at("drawn"), a);
    }

    std::string ruleName() const
    {
        auto* rule = dynamic_cast<WallNewSnapRule*>(view->wallSnapManager()->currentRule());
        return rule ? rule->ruleName() : "";
    }
};

struct Case {
    const char* what;
    Point mouse;
    unsigned modifiers;
    const char* rule;
    Point snapped;
    const char* hitNode;
    const char* hitWall;
    const char* partner;
};

std::vector<Case> cases()
{
    const Point m1 = polar(kS, 300, 33);
    const Point m3 = levelMouse();
    const Point mp = plus(kS, polar(Point(), 1, 32), (1990 - wallDot(kS, kU30)) / std::cos(2 * M_PI / 180));
    const Point onC = plus(polar(Point(2000, 0), 200, 75), polar(Point(), 8, 345));  // in its body, 8 off the centre line
    return {
        // Not level with anything: the fits through P (perpendicular to A and A2) count as level kind
        // all the same, and the nearer of them, on A2's line, wins.
        {"3 degrees off A: parallel through S", m1, 0, "WallParallelRule", plus(kS, kU30, wallDot(plus(m1, kS, -1), kU30)), "",
         "", "A2"},
        {"within 40 of where A's line meets P: level with that point", mp, 0, "WallParallelRule",
         plus(kS, kU30, 2000 - wallDot(kS, kU30)), "", "", "drawn"},
        {"6 degrees off A: nothing but the mouse", polar(kS, 300, 36), 0, "WallDefaultRule", polar(kS, 300, 36), "", "", ""},
        {"within 40 of the line through A's end: level with it", m3, 0, "WallParallelRule",
         plus(kS, kU30, 400 - wallDot(kS, kU30)), "", "", "drawn"},
        {"2 degrees past +90 of D", polar(kS, 300, 292), 0, "WallPerpendicularRule", polar(kS, 300, 290), "", "", "D"},
        {"2 degrees short of -90 of D", polar(kS, 300, 108), 0, "WallPerpendicularRule", polar(kS, 300, 110), "", "", "D"},
        {"10 off the horizontal", plus(kS, Point(300, 10)), 0, "WallRoundRule", Point(1300, 1000), "", "", ""},
        {"10 off the vertical", plus(kS, Point(10, -300)), 0, "WallRoundRule", Point(1000, 700), "", "", ""},
        {"30 off both", plus(kS, Point(30, 30)), 0, "WallDefaultRule", plus(kS, Point(30, 30)), "", "", ""},
        {"Option held: 5-degree steps", m1, fw::OptionKeyMask, "WallAngleRule", polar(kS, 300, 35), "", "", ""},
        {"onto the node N", Point(1503, 1202), 0, "WallDefaultRule", Point(1500, 1200), "N", "", ""},
        {"level with S and onto K", Point(1400, 1020), 0, "WallRoundRule", Point(1400, 1000), "K", "", ""},
        {"never onto its own start", Point(1003, 1000.5), 0, "WallRoundRule", Point(1003, 1000), "", "", ""},
        {"never onto a node joined to the start", plus(polar(kS, 300, 200), Point(2, 1)), 0, "WallDefaultRule",
         plus(polar(kS, 300, 200), Point(2, 1)), "", "", ""},
        {"onto the centre line of C", onC, 0, "WallDefaultRule",
         intersect(kS, onC, Point(2000, 0), polar(Point(2000, 0), 400, 75)), "", "C", ""},
        {"Shift held: the mouse as it is", Point(1503, 1202), fw::ShiftKeyMask, "", Point(1503, 1202), "", "", ""},
    };
}
}  // namespace

// The plan is made in several orders of its nodes and walls: every order gives the table's answers,
// and the same answers to the last bit.
struct WallSnapOrders : WallSnapPlan, ::testing::WithParamInterface<unsigned> {};

TEST_P(WallSnapOrders, EveryRuleSnapsWhereItMustWhateverTheOrderOfTheWalls)
{
    build(GetParam());
    static std::vector<std::string> reference;
    std::vector<std::string> results;
    for (const Case& c : cases()) {
        setModifiers(c.modifiers);
        auto s = snap(c.mouse);
        ASSERT_TRUE(s) << c.what;
        EXPECT_NEAR(s->snappedPos().x, c.snapped.x, 0.05) << c.what;
        EXPECT_NEAR(s->snappedPos().y, c.snapped.y, 0.05) << c.what;
        EXPECT_EQ(ruleName(), c.rule) << c.what;
        EXPECT_EQ(nameOf(s->hitNode()), c.hitNode) << c.what;
        EXPECT_EQ(nameOf(s->hitWall()), c.hitWall) << c.what;
        EXPECT_EQ(nameOf(s->fixPartnerWall()), c.partner) << c.what;
        const WPFit* fit = s->wpFit();
        results.push_back(fw::format("%@ %.9f %.9f %@", QString::fromLatin1(c.what), s->snappedPos().x, s->snappedPos().y,
                                     QString::fromStdString(fit ? nameOf(fit->partnerWall) : std::string()))
                              .toStdString());
    }
    setModifiers(0);
    if (reference.empty())
        reference = results;
    EXPECT_EQ(results, reference);
}

INSTANTIATE_TEST_SUITE_P(Shuffled, WallSnapOrders, ::testing::Values(0u, 1u, 7u, 42u, 2026u, 31337u));

TEST_F(WallSnapPlan, BeforeTheFirstClickOnlyDockingApplies)
{
    build(0);
    wallTool().wall = nullptr;
    wallTool().node = nullptr;
    auto free = snap(polar(kS, 300, 33));
    EXPECT_EQ(ruleName(), "WallDefaultRule");
    EXPECT_EQ(free->snappedPos(), polar(kS, 300, 33));
    auto docked = snap(Point(1503, 1202));
    EXPECT_EQ(docked->hitNode(), nodes.at("N"));
    EXPECT_EQ(docked->snappedPos(), Point(1500, 1200));
    // The start's own walls are no obstacle without a wall being drawn.
    auto onD = snap(polar(polar(kS, 150, 200), 8, 110));
    EXPECT_EQ(nameOf(onD->hitWall()), "D");
}

TEST_F(WallSnapPlan, SwitchesTurnTheirRulesOff)
{
    build(0);
    struct Off {
        const char* option;
        Point mouse;
        unsigned modifiers;
        const char* ruleWhenOn;
    };
    const Off offs[] = {
        {"snapParallelAndPerpendicular", polar(kS, 300, 33), 0, "WallParallelRule"},
        {"snapParallelAndPerpendicular", polar(kS, 300, 292), 0, "WallPerpendicularRule"},
        {"snapByModifiers", polar(kS, 300, 47), fw::OptionKeyMask, "WallAngleRule"},
    };
    for (const Off& o : offs) {
        setModifiers(o.modifiers);
        snap(o.mouse);
        EXPECT_EQ(ruleName(), o.ruleWhenOn) << o.option;
        fw::UserDefaults::standardUserDefaults().setInteger(1, SettingsManager::keyForOption(QString::fromLatin1(o.option)));
        snap(o.mouse);
        EXPECT_NE(ruleName(), o.ruleWhenOn) << o.option;
        fw::UserDefaults::standardUserDefaults().setInteger(0, SettingsManager::keyForOption(QString::fromLatin1(o.option)));
    }
    setModifiers(0);
    // Docking off: the mouse on N stays where it is.
    fw::UserDefaults::standardUserDefaults().setInteger(1, SettingsManager::keyForOption(QStringLiteral("snapByDocking")));
    auto s = snap(Point(1503, 1202));
    EXPECT_EQ(s->hitNode(), nullptr);
    EXPECT_EQ(s->snappedPos(), Point(1503, 1202));
}

// Pressing Option while drawing moves the end of the wall at once, from where the mouse last was.
TEST_F(WallSnapPlan, AModifierChangeSnapsTheEndAgainWhereTheMouseLastWas)
{
    build(0);
    const Point m = polar(kS, 300, 33);
    snap(m);
    Node* end = nodes.at("E");
    {
        AccessorFloor a(floor, AccessorReason::FlagsChanged, true);
        GVEvent e;
        e.modifierFlags = fw::OptionKeyMask;
        view->modifierManager()->updateFlagsFromEvent(e, a);
    }
    EXPECT_NEAR(end->origin().x, polar(kS, 300, 35).x, 1e-3);
    EXPECT_NEAR(end->origin().y, polar(kS, 300, 35).y, 1e-3);
    EXPECT_EQ(ruleName(), "WallAngleRule");
    // Without a wall being drawn a modifier change moves nothing.
    wallTool().wall = nullptr;
    const Point before = end->origin();
    setModifiers(0);
    EXPECT_EQ(end->origin(), before);
}

// Walls perpendicular to a partner are found turned either way, within 5 degrees, long enough, apart
// from the partner and not excluded.
TEST_F(SnapFixture, PerpendicularPartnersInBothOrientations)
{
    const Point o(0, 0);
    buildPlan({{"W0", o},
               {"W1", polar(o, 400, 30)},
               {"a0", Point(0, 500)},
               {"a1", polar(Point(0, 500), 200, 120)},
               {"b0", Point(500, 500)},
               {"b1", polar(Point(500, 500), 200, 300)},
               {"c0", Point(1000, 500)},
               {"c1", polar(Point(1000, 500), 200, 124)},
               {"d0", Point(1500, 500)},
               {"d1", polar(Point(1500, 500), 200, 126)},
               {"e1", polar(o, 200, 120)},
               {"f0", Point(2000, 500)},
               {"f1", polar(Point(2000, 500), 0.5, 120)},
               {"g0", Point(2500, 500)},
               {"g1", polar(Point(2500, 500), 200, 300)}},
              {{"W", "W0", "W1"}, {"a", "a0", "a1"}, {"b", "b0", "b1"}, {"c", "c0", "c1"}, {"d", "d0", "d1"},
               {"e", "W0", "e1"}, {"f", "f0", "f1"}, {"g", "g0", "g1"}},
              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {0, 1, 2, 3, 4, 5, 6, 7});
    std::vector<Wall*> candidates;
    for (const char* n : {"W", "a", "b", "c", "d", "e", "f", "g"})
        candidates.push_back(walls.at(n));
    std::vector<std::string> found;
    for (Wall* w : wppPerpendicularWalls(walls.at("W"), candidates, {walls.at("g")}))
        found.push_back(nameOf(w));
    // a: +90, b: -90 (the turned way), c: 4 off; d is 6 off, e shares W's node, f is too short,
    // g is excluded.
    EXPECT_EQ(found, (std::vector<std::string>{"a", "b", "c"}));
    const Point x = wppIntersection(walls.at("W"), walls.at("b"));
    EXPECT_NEAR(x.x * std::sin(M_PI / 6) - x.y * std::cos(M_PI / 6), 0, 1e-6);  // on W's line
}
