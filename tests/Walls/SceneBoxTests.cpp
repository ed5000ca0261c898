// The scene boxes of walls, virtual walls and nodes (the camera aims at them), their height
// ranges, and the union of several boxes.

#include "WallFixture.h"

#include "Classes/Model/SelectableBox.h"

#include <limits>

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> sixOf(const AABB& b) { return {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ}; }

void expectBox(const AABB& actual, const std::vector<float>& expected, const std::string& what)
{
    const std::vector<float> a = sixOf(actual);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(a[i], expected[i], 1e-3) << what << " [" << i << "]";
}

// A floor of 300 below the test's floor, so that the plan stands at 300 above zero.
struct SceneBoxTest : WallFixture {
    void SetUp() override
    {
        WallFixture::SetUp();
        accessor.reset();
        {
            AccessorDoc a(&document, AccessorReason::EditCommand, true);
            floor = building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, true);
        }
        // The storeys below share the 300.
        const qint64 below = building->floors()->count() - 1;
        for (qint64 i = 0; i < below; ++i) {
            Floor* f = (*building->floors())[i].as<Floor>();
            f->properties()->setObject(fw::Value(280.0f / float(below)), "defaultWallHeight");
            f->properties()->setObject(fw::Value(20.0f / float(below)), "ceilingPanelThickness");
        }
        open();
    }
    AccessorServices* services() { return accessor->services.get(); }
    Node* nodeAt(double x, double y, float height, float offset)
    {
        Node* n = node(x, y);
        // A new offset takes its change off the height: the offset goes first.
        n->setOffsetToFloor(offset);
        n->setHeight(height);
        return n;
    }
};
}  // namespace

TEST_F(SceneBoxTest, AWallsBoxSpansItsOutlineFromItsLowestBottomToItsHighestTop)
{
    ASSERT_FLOAT_EQ(floor->stackHeightStart(), 300);
    struct Case {
        const char* what;
        float originHeight, destinationHeight, originOffset, destinationOffset;
        float lowestTop, highestTop, bottom, top;  // above the floor's base
    };
    const std::vector<Case> cases = {
        {"flat", 250, 250, 0, 0, 250, 250, 0, 250},
        // Heights 0 and 250: the whole slope, not a fifth of it.
        {"sloped", 0, 250, 0, 0, 0, 250, 0, 250},
        {"on a base", 250, 250, 100, 100, 250, 250, 100, 250},
        {"sloped on a sloped base", 200, 260, 80, 50, 200, 260, 50, 260},
    };
    double y = 0;
    for (const Case& c : cases) {
        y += 1000;
        Wall* w = wall(nodeAt(0, y, c.originHeight, c.originOffset), nodeAt(400, y, c.destinationHeight, c.destinationOffset));
        ASSERT_TRUE(w && w->isFreeWall()) << c.what;
        float lo = -1, hi = -1;
        w->wncGetMinHeight(&lo, &hi, services());
        EXPECT_FLOAT_EQ(lo, c.lowestTop) << c.what;
        EXPECT_FLOAT_EQ(hi, c.highestTop) << c.what;
        // Aligned left along +x: the band lies on the -y side of the nodes.
        expectBox(w->calculateAABB(services()), {0, 300 + c.bottom, float(y - 20), 400, 300 + c.top, float(y)}, c.what);
    }
}

TEST_F(SceneBoxTest, ATurnedWallsBoxHoldsItsWholeOutline)
{
    Wall* w = wall(nodeAt(0, 0, 250, 0), nodeAt(300, 400, 250, 0), 30);
    fw::BezierPath* outline = w->intersectionPath();
    ASSERT_TRUE(outline);
    const AABB b = w->calculateAABB(services());
    const fw::Rect r = outline->bounds();
    expectBox(b, {float(r.minX()), 300, float(r.minY()), float(r.maxX()), 550, float(r.maxY())}, "turned");
    // Wider than the segment by the band's reach across it (the band lies towards +x).
    EXPECT_NEAR(b.minX, 0, 1e-3);
    EXPECT_NEAR(b.maxX, 300 + 30 * 0.8, 1e-3);
}

TEST_F(SceneBoxTest, ANodesBoxIsTwoWideAndSpansItsWallsAtThatEnd)
{
    // A corner of three walls: each gives its heights at the corner's end only.
    Node* corner = nodeAt(0, 0, 240, 30);
    wall(corner, nodeAt(500, 0, 400, 0));
    wall(nodeAt(0, 500, 300, 0), corner);
    wall(corner, nodeAt(-500, 0, 100, 0));
    float lo = -1, hi = -1;
    corner->wncGetMinHeight(&lo, &hi, services());
    EXPECT_FLOAT_EQ(lo, 240);
    EXPECT_FLOAT_EQ(hi, 240);
    expectBox(corner->calculateAABB(services()), {-1, 330, -1, 1, 540, 1}, "corner");

    // The far end of a sloped wall.
    Node* low = nodeAt(2000, 0, 120, 0);
    Node* high = nodeAt(2600, 0, 260, 0);
    wall(low, high);
    expectBox(high->calculateAABB(services()), {2599, 300, -1, 2601, 560, 1}, "high end");
    expectBox(low->calculateAABB(services()), {1999, 300, -1, 2001, 420, 1}, "low end");

    // Without walls the node lies flat on the floor's base.
    expectBox(nodeAt(-900, -900, 250, 0)->calculateAABB(services()), {-901, 300, -901, -899, 300, -899}, "alone");
}

TEST_F(SceneBoxTest, AVirtualWallsBoxReachesTheHigherOfItsNodes)
{
    Wall* v = wall(nodeAt(0, 0, 200, 0), nodeAt(300, -100, 260, 0), 0, 1, true);
    ASSERT_TRUE(v && v->isVirtualWall());
    expectBox(v->calculateAABB(services()), {0, 300, -100, 300, 560, 0}, "virtual");
    fw::LogCapture log;
    float lo = 1, hi = 1;
    v->wncGetMinHeight(&lo, &hi, services());
    EXPECT_TRUE(log.contains("-[VirtualWall(Selectable) wncGetMinHeight:maxHeight:accessor:] - call forbidden! 'virtual walls not supported'"));
}

TEST_F(SceneBoxTest, UnitingSkipsBoxesEmptyOnAnAxisAfterTheFirst)
{
    auto emptyItem = fw::make<SelectableBox>();
    {
        fw::LogCapture unplaced;
        emptyItem->initWithGraphicsLayer(nullptr);
    }
    Node* n = nodeAt(50, 60, 250, 0);
    Wall* w = wall(nodeAt(1000, 0, 250, 0), nodeAt(1400, 0, 300, 50));
    const AABB nodeBox = n->calculateAABB(services());
    const AABB wallBox = w->calculateAABB(services());
    using Items = std::vector<fw::Ref<GraphicsBaseObject>>;
    const fw::Ref<GraphicsBaseObject> node(n), empty(emptyItem), wallItem(w), notSelectable(fw::make<GraphicsBaseObject>());
    struct Case {
        const char* what;
        Items items;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"node alone", {node}, sixOf(nodeBox)},
        {"node, then empty", {node, empty}, sixOf(nodeBox)},
        {"empty, then node", {empty, node}, sixOf(nodeBox)},
        {"empty alone stays empty", {empty}, {kInf, kInf, kInf, -kInf, -kInf, -kInf}},
        {"not a selectable", {node, notSelectable}, sixOf(nodeBox)},
        {"node and wall", {wallItem, empty, node},
         {nodeBox.minX, 300, wallBox.minZ, wallBox.maxX, wallBox.maxY, nodeBox.maxZ}},
    };
    for (const Case& c : cases) {
        fw::LogCapture log;
        EXPECT_EQ(sixOf(Selectable::uniteAABBs(c.items, services())), c.expected) << c.what;
    }
    // The item without a box of its own says so; a box empty on one axis only counts as empty.
    fw::LogCapture log;
    EXPECT_EQ(sixOf(emptyItem->calculateAABB(services())), (std::vector<float>{kInf, kInf, kInf, -kInf, -kInf, -kInf}));
    EXPECT_TRUE(log.contains("-[Selectable(AABB) calculateAABB:] - has to be overwritten by subclasses! ('SelectableBox')"));
    EXPECT_TRUE((AABB{0, 0, 0, 1, -kInf, 1}).IsEmpty());
    EXPECT_FALSE((AABB{0, 0, 0, 0, 0, 0}).IsEmpty());
}

TEST_F(SceneBoxTest, UnitingNothingLogsOnceAndAnswersTheEmptyBox)
{
    fw::LogCapture log;
    const AABB b = Selectable::uniteAABBs({}, services());
    EXPECT_EQ(sixOf(b), (std::vector<float>{kInf, kInf, kInf, -kInf, -kInf, -kInf}));
    EXPECT_EQ(log.count("+[Selectable(AABB) uniteAABBs:accessor:] - return empty aabb!"), 1);
}
