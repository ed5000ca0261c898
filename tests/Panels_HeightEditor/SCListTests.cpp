// The height editor's field strip: a field per chosen corner and one for the plane, the corner
// fields locked until three corners define the plane, the corner pop-up while fewer are chosen;
// a free wall's two ends and the whole wall; a value typed lands on its handle.
#include "HeightEditorFixture.h"

using namespace heighteditor;

namespace {
struct StripCase {
    int corners;         // chosen before the strip is made
    size_t fields;       // fields shown
    bool cornersEnabled;
    bool popUp;          // the corner pop-up offered
};
class StripTable : public HeightEditorTest, public ::testing::WithParamInterface<StripCase> {};
}  // namespace

TEST_P(StripTable, ARoomShowsItsChosenCornersAndItsPlane)
{
    const StripCase& c = GetParam();
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    QStringList chosen = stub->nodeUniques().mid(0, c.corners);
    with([&](AccessorDoc& a) { stub->triangleSelection()->setNodeUniquesAndDontSetupUndo(chosen, a); });
    auto list = fw::make<SCListCeilingStub>();
    list->initWithFrame(fw::Rect(0, 0, 970, SCList::Height), stub);
    list->rebuildControls(stub->selection());
    const std::vector<SCListItem*> items = list->items();
    ASSERT_EQ(items.size(), c.fields);
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        EXPECT_EQ(items[i]->cinfo(), stub->ncinfoForCurrentKeyAndNodeUnique(chosen[int(i)]));
        EXPECT_EQ(items[i]->textField()->isEnabled(), c.cornersEnabled) << i;
    }
    EXPECT_EQ(items.back()->cinfo(), stub->ccinfoForCurrentKey());
    EXPECT_TRUE(items.back()->textField()->isEnabled());
    EXPECT_EQ(list->cornerPopUp() != nullptr, c.popUp);
    list->documentWillClose();
}

INSTANTIATE_TEST_SUITE_P(Corners, StripTable,
                         ::testing::Values(StripCase{0, 1, false, true}, StripCase{2, 3, false, true},
                                           StripCase{3, 4, true, false}));

TEST_F(HeightEditorTest, TheCornerPopUpAddsACornerAndAFreeWallShowsItsEnds)
{
    room(floor, 0, 0, 400, 300);
    freeWall(floor, {600, 0}, {900, 0});
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    auto list = fw::make<SCListCeilingStub>();
    list->initWithFrame(fw::Rect(0, 0, 970, SCList::Height), stub);
    list->rebuildControls(stub->selection());
    ASSERT_NE(list->cornerPopUp(), nullptr);
    // "Add Corner" and the room's four corners.
    ASSERT_EQ(list->cornerPopUp()->numberOfItems(), 5);
    list->cornerPopUp()->selectItemAtIndex(2);
    list->doPickCorner(nullptr);
    EXPECT_EQ(stub->triangleSelection()->nodeUniques(), QStringList({stub->nodeUniques()[1]}));
    list->documentWillClose();

    auto* wall = level(floor)->editingFreeWallStubs().front().get();
    auto walls = fw::make<SCListFreeWallStub>();
    walls->initWithFrame(fw::Rect(0, 0, 970, SCList::Height), wall);
    walls->rebuildControls(wall->selection());
    const std::vector<SCListItem*> items = walls->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->cinfo(), wall->fcinfosForCurrentKey()[0]);
    EXPECT_EQ(items[1]->cinfo(), wall->fcinfosForCurrentKey()[1]);
    EXPECT_EQ(items[2]->cinfo(), wall->hcinfoForCurrentKey());
    // A value typed in the field's unit reaches the end in centimetres, and the field shows it back.
    const float scale = Metrics::shared()->textFieldScale();
    items[1]->applyFromTextField(2.0f);
    glideFor(0.2);
    EXPECT_FLOAT_EQ(wall->destinationHeightForKey("height"), 2.0f * scale);
    EXPECT_FLOAT_EQ(items[1]->textField()->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ(items[2]->textField()->floatValue(), (wall->originHeightForKey("height") / scale + 2.0f) / 2);
    walls->documentWillClose();
}
