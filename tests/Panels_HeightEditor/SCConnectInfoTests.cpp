// The height editor's handles against the planes they write: a corner tilts the plane through the
// three chosen corners, an edge lifts two of them, the plane handle lifts the whole plane; the ends
// of a free-standing wall and the whole wall; the ranges from the storeys above and below.
#include "HeightEditorFixture.h"

using namespace heighteditor;

namespace {
constexpr fw::Point roomA{0, 0}, roomB{400, 0}, roomC{400, 300}, roomD{0, 300};
}  // namespace

namespace {

struct CornerCase {
    const char* name;
    fw::Point typed;   // the corner written
    float value;       // its new height
    bool floorSide;    // the floor plane instead of the ceiling
};

class CornerTable : public HeightEditorTest, public ::testing::WithParamInterface<CornerCase> {};
}  // namespace

TEST_P(CornerTable, ATypedCornerGivesThePlaneThroughTheThreeCorners)
{
    const CornerCase& c = GetParam();
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    choose(stub, {roomA, roomB, roomC});
    if (c.floorSide)
        with([&](AccessorDoc& a) { editor->statusMightChange(stub, SCEditorController::KeyModeOffsetToFloor, false, a); });
    const QString key = c.floorSide ? ConnectInfo::OffsetToFloorKey : ConnectInfo::HeightKey;
    PlaneDesc* plane = stub->planeDescForKey(key);
    PlaneDesc* other = stub->planeDescForKey(ConnectInfo::counterPartKey(key));
    const QString otherBefore = other->encodeString();

    fw::Point corners[3];
    double heights[3];
    int i = 0;
    for (fw::Point p : {roomA, roomB, roomC}) {
        corners[i] = stub->innerPointOriginForNodeUnique(cornerAt(stub, p));
        heights[i] = p == c.typed ? c.value : heightOn(plane, corners[i]);
        ++i;
    }
    NCInfo* typed = stub->ncinfoForKey(key, cornerAt(stub, c.typed));
    ASSERT_NE(typed, nullptr);
    with([&](AccessorDoc& a) { typed->animateHeightTo(c.value, a); });

    // Every corner of the room, the unchosen one too, lies on the plane through the three.
    for (fw::Point p : {roomA, roomB, roomC, roomD}) {
        const fw::Point inner = stub->innerPointOriginForNodeUnique(cornerAt(stub, p));
        EXPECT_NEAR(heightOn(plane, inner), planeThrough(corners, heights, inner.x, inner.y), 1e-4) << c.name;
        EXPECT_NEAR(with([&](AccessorDoc& a) { return stub->ncinfoForKey(key, cornerAt(stub, p))->height(a); }),
                    planeThrough(corners, heights, inner.x, inner.y), 1e-4);
    }
    // The plane handle shows the height at the room's centre; the other plane is untouched.
    const fw::Point centre = with([&](AccessorDoc& a) { return stub->ccinfoForKey(key)->origin(a); });
    EXPECT_NEAR(with([&](AccessorDoc& a) { return stub->ccinfoForKey(key)->height(a); }),
                planeThrough(corners, heights, centre.x, centre.y), 1e-4);
    EXPECT_EQ(other->encodeString(), otherBefore);
    // The model keeps its planes until the editor applies.
    EXPECT_EQ(stub->ceiling()->ceilingPlaneDesc()->encodeString(), PlaneDesc::planeDescWithHeight(250)->encodeString());
}

INSTANTIATE_TEST_SUITE_P(Corners, CornerTable,
                         ::testing::Values(CornerCase{"first corner up", roomA, 310, false},
                                           CornerCase{"middle corner down", roomB, 180.5f, false},
                                           CornerCase{"last corner far up", roomC, 620, false},
                                           CornerCase{"floor corner up", roomB, 40, true},
                                           CornerCase{"floor corner below zero", roomC, -35, true}),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(HeightEditorTest, WithTwoCornersChosenACornerCannotTiltThePlane)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    choose(stub, {roomA, roomB});
    const QString before = stub->ceilingPlaneDesc()->encodeString();
    fw::LogCapture log;
    with([&](AccessorDoc& a) { stub->ncinfoForKey("height", cornerAt(stub, roomA))->setHeight(300, a); });
    EXPECT_EQ(stub->ceilingPlaneDesc()->encodeString(), before);
    EXPECT_TRUE(log.contains("![selection canEdit]"));
}

TEST_F(HeightEditorTest, AnEdgeLiftsItsTwoCornersAndTheThirdStays)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    choose(stub, {roomA, roomB, roomC});
    NCInfo* a = stub->ncinfoForKey("height", cornerAt(stub, roomA));
    NCInfo* b = stub->ncinfoForKey("height", cornerAt(stub, roomB));
    NCInfo* c = stub->ncinfoForKey("height", cornerAt(stub, roomC));
    with([&](AccessorDoc& acc) { c->setHeight(280, acc); });  // a tilted plane first
    LCInfo* edge = stub->makeLCInfo(a, b);
    const float ha = with([&](AccessorDoc& acc) { return a->height(acc); });
    const float hb = with([&](AccessorDoc& acc) { return b->height(acc); });
    const float hc = with([&](AccessorDoc& acc) { return c->height(acc); });
    const float he = with([&](AccessorDoc& acc) { return edge->height(acc); });
    with([&](AccessorDoc& acc) { edge->setHeight(he + 30, acc); });
    EXPECT_NEAR(with([&](AccessorDoc& acc) { return a->height(acc); }), ha + 30, 1e-3);
    EXPECT_NEAR(with([&](AccessorDoc& acc) { return b->height(acc); }), hb + 30, 1e-3);
    EXPECT_NEAR(with([&](AccessorDoc& acc) { return c->height(acc); }), hc, 1e-3);
    EXPECT_NEAR(with([&](AccessorDoc& acc) { return edge->height(acc); }), he + 30, 1e-3);
    stub->destroyLCInfo(edge);
    EXPECT_EQ(stub->cinfos().size(), 2u * 4 + 2);
}

TEST_F(HeightEditorTest, ThePlaneHandleLiftsThePlaneKeepingItsSlopeAndItsButtonFlattensIt)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    choose(stub, {roomA, roomB, roomC});
    with([&](AccessorDoc& acc) { stub->ncinfoForKey("height", cornerAt(stub, roomB))->setHeight(330, acc); });
    std::map<QString, float> before;
    for (fw::Point p : {roomA, roomB, roomC, roomD})
        before[cornerAt(stub, p)] = heightOn(stub->ceilingPlaneDesc(), stub->innerPointOriginForNodeUnique(cornerAt(stub, p)));
    CCInfo* plane = stub->ccinfoForKey("height");
    const float centre = with([&](AccessorDoc& acc) { return plane->height(acc); });
    with([&](AccessorDoc& acc) { plane->animateHeightTo(centre + 25, acc); });
    // Moving a plane along its normal costs a few thousandths of a centimetre in floats.
    for (const auto& [u, h] : before)
        EXPECT_NEAR(heightOn(stub->ceilingPlaneDesc(), stub->innerPointOriginForNodeUnique(u)), h + 25, 1e-2);

    // Flat at the height its centre had.
    const float atClick = with([&](AccessorDoc& acc) { return plane->height(acc); });
    with([&](AccessorDoc& acc) { plane->doClickSCListItemButton(acc); });
    glideFor(0.2);  // the plane glides flat
    for (const auto& [u, h] : before)
        EXPECT_FLOAT_EQ(heightOn(stub->ceilingPlaneDesc(), stub->innerPointOriginForNodeUnique(u)), atClick);
}

TEST_F(HeightEditorTest, AWallsEndsAndTheWholeWallMoveTheSharedNodeStubs)
{
    Wall* w1 = freeWall(floor, {0, 0}, {300, 0});
    Wall* w2 = freeWall(floor, {300, 0}, {300, 200});
    open();
    auto* s1 = dynamic_cast<EditingFreeWallStub*>(level(floor)->editingStubForUnique(w1->unique()));
    auto* s2 = dynamic_cast<EditingFreeWallStub*>(level(floor)->editingStubForUnique(w2->unique()));
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s1->originNodeStub()->height(), 250.0f);  // copied from the nodes
    const std::vector<FCInfo*> ends = s1->fcinfosForCurrentKey();
    ASSERT_EQ(ends.size(), 2u);
    with([&](AccessorDoc& a) {
        ends[0]->animateHeightTo(200, a);
        ends[1]->animateHeightTo(260, a);
    });
    // The corner the two walls share moved for both.
    EXPECT_EQ(s2->originHeightForKey("height"), 260.0f);
    with([&](AccessorDoc& a) { s1->hcinfoForCurrentKey()->animateHeightTo(250, a); });
    EXPECT_FLOAT_EQ(s1->originHeightForKey("height"), 220);
    EXPECT_FLOAT_EQ(s1->destinationHeightForKey("height"), 280);
    with([&](AccessorDoc& a) { s1->hcinfoForCurrentKey()->doClickSCListItemButton(a); });
    glideFor(0.2);  // the ends glide to the wall's height
    EXPECT_FLOAT_EQ(s1->originHeightForKey("height"), 250);
    EXPECT_FLOAT_EQ(s1->destinationHeightForKey("height"), 250);
    // The model's nodes keep their heights while the editor is open.
    EXPECT_EQ(w1->destinationNode()->height(), 250.0f);
    // The floor side is its own pair of values.
    EXPECT_EQ(s1->originHeightForKey("offsetToFloor"), w1->originNode()->offsetToFloor());
}

namespace {
struct RangeCase {
    const char* name;
    float upperCeiling;  // the ceiling of the room above, in that storey (0: no storey above)
    float lowerCeiling;  // the ceiling of the room below (0: no storey below)
    float maxHeight, minHeight;
};
class RangeTable : public HeightEditorTest, public ::testing::WithParamInterface<RangeCase> {};
}  // namespace

TEST_P(RangeTable, TheStoreysAboveAndBelowBoundAHandlesHeight)
{
    const RangeCase& c = GetParam();
    Floor* lower = c.lowerCeiling != 0 ? floor : nullptr;
    Floor* middle = lower ? addFloor() : floor;
    Floor* upper = c.upperCeiling != 0 ? addFloor() : nullptr;
    for (Floor* f : {lower, middle, upper})
        if (f)
            room(f, 0, 0, 400, 300);
    open();
    for (auto [f, h] : {std::pair{upper, c.upperCeiling}, std::pair{lower, c.lowerCeiling}})
        if (f)
            ceilingStub(f)->ceilingPlaneDesc()->updateWithHeight(h);
    // Heights of the other storeys count in this storey's frame: 250 cm a storey.
    CCInfo* handle = ceilingStub(middle)->ccinfoForKey("height");
    EXPECT_NEAR(with([&](AccessorDoc& a) { return handle->maxHeightForCurrentKey(a); }), c.maxHeight, 1e-3) << c.name;
    EXPECT_NEAR(with([&](AccessorDoc& a) { return handle->minHeightForCurrentKey(a); }), c.minHeight, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeTable,
                         ::testing::Values(RangeCase{"alone", 0, 0, 1600, 0},
                                           RangeCase{"low ceiling above", 300, 0, 540, 0},
                                           RangeCase{"ceiling above past the top", 1700, 0, 1590, 0},
                                           RangeCase{"ceiling below under this storey", 0, 120, 1600, 10},
                                           RangeCase{"ceiling below reaching in", 0, 400, 1600, 160}),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(HeightEditorTest, AFloorOffsetIsBoundedByItsOwnCeilingAndACeilingByItsOwnFloor)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    stub->floorPlaneDesc()->updateWithHeight(30);
    stub->ceilingPlaneDesc()->updateWithHeight(240);
    CCInfo* top = stub->ccinfoForKey("height");
    CCInfo* bottom = stub->ccinfoForKey("offsetToFloor");
    EXPECT_FLOAT_EQ(with([&](AccessorDoc& a) { return top->minHeightForCurrentKey(a); }), 30);
    EXPECT_FLOAT_EQ(with([&](AccessorDoc& a) { return top->maxHeightForCurrentKey(a); }), 1600);
    EXPECT_FLOAT_EQ(with([&](AccessorDoc& a) { return bottom->maxHeightForCurrentKey(a); }), 240);
    EXPECT_FLOAT_EQ(with([&](AccessorDoc& a) { return bottom->minHeightForCurrentKey(a); }), -200);
}

TEST_F(HeightEditorTest, KeysMapToTheirCounterpartsAndOthersAreRefused)
{
    const struct {
        const char* in;
        const char* key;
        const char* path;
    } rows[] = {{"height", "offsetToFloor", nullptr},
                {"offsetToFloor", "height", nullptr},
                {"properties.height", nullptr, "properties.offsetToFloor"},
                {"properties.offsetToFloor", nullptr, "properties.height"}};
    for (const auto& r : rows) {
        if (r.key) {
            EXPECT_EQ(ConnectInfo::counterPartKey(r.in), r.key);
        }
        if (r.path) {
            EXPECT_EQ(ConnectInfo::counterPartKeyPath(r.in), r.path);
        }
    }
    fw::LogCapture log;
    EXPECT_TRUE(ConnectInfo::counterPartKey("width").isNull());
    EXPECT_TRUE(log.contains("unhandled key"));
}

TEST_F(HeightEditorTest, ACeilingsSharedDragIsTheFloorOfTheIdenticalRoomAboveAndItsUndoRestoresBoth)
{
    room(floor, 0, 0, 400, 300);
    room(floor, 500, 0, 300, 300);
    Floor* upper = addFloor();
    room(upper, 0, 0, 400, 300);
    open();
    CCInfo* lower = level(floor)->ceilingAtPt({200, 150})->ccinfoForKey("height");
    CCInfo* upperFloor = ceilingStub(upper)->ccinfoForKey("offsetToFloor");
    const std::vector<ISCHeightHandle*> shared = lower->cinfosForSharedDrag();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared.front(), static_cast<ISCHeightHandle*>(upperFloor));
    // A floor's drag leaves the ceilings below where they are, so its undo step records none of them.
    EXPECT_TRUE(upperFloor->cinfosForSharedDrag().empty());
    // The other room of the lower storey has no identical room above.
    EXPECT_TRUE(level(floor)->ceilingAtPt({650, 150})->ccinfoForKey("height")->cinfosForSharedDrag().empty());

    // A change recorded with the floor above: undo puts both back.
    const float ceilingBefore = with([&](AccessorDoc& a) { return lower->height(a); });
    const float floorBefore = with([&](AccessorDoc& a) { return upperFloor->height(a); });
    with([&](AccessorDoc& a) {
        lower->editDidBeginForKey("height", a);
        lower->setHeight(ceilingBefore + 30, a);
        upperFloor->setHeight(floorBefore + 30, a);
        lower->editDidEndForKey("height", a);
    });
    doc->undoFacadeObject()->currentUndoManager()->undo();
    EXPECT_FLOAT_EQ(with([&](AccessorDoc& a) { return lower->height(a); }), ceilingBefore);
    EXPECT_FLOAT_EQ(with([&](AccessorDoc& a) { return upperFloor->height(a); }), floorBefore);
}
