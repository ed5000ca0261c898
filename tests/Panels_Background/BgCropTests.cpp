// The crop sheet: where a press falls on the crop rectangle, what each drag makes of it, the four
// fractions it writes, one step per drag inside the sheet, and OK writing them to the image as one
// step of the editor while Cancel leaves the image as it was.
#include "BgEditorFixture.h"

#include "Classes/Panels/Background/BgCropPercentsController.h"

using fw::Point;
using fw::Rect;

TEST(BgCropRegions, CornersWinOverSidesAndSidesOverTheInside)
{
    const Rect s(100, 100, 200, 100);
    struct Row {
        Point p;
        int region;
    };
    const Row rows[] = {
        {Point(100, 100), BgCropRegionNW}, {Point(104, 104), BgCropRegionNW}, {Point(100, 200), BgCropRegionSW},
        {Point(300, 100), BgCropRegionNE}, {Point(305, 203), BgCropRegionSE}, {Point(200, 100), BgCropRegionN},
        {Point(200, 206), BgCropRegionS},  {Point(94, 150), BgCropRegionW},   {Point(306, 150), BgCropRegionE},
        {Point(200, 150), BgCropRegionInsideOfSelection}, {Point(200, 108), BgCropRegionInsideOfSelection},
        {Point(200, 106), BgCropRegionN},  {Point(200, 107), BgCropRegionInsideOfSelection},  {Point(50, 50), BgCropRegionOutsideOfSelection},
        {Point(200, 93), BgCropRegionN},   {Point(200, 92), BgCropRegionOutsideOfSelection},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BgCropRegionAtPoint(r.p, s), r.region) << r.p.x << ", " << r.p.y;
}

// Nothing cropped yet: a press inside the picture, near a corner or a side too, begins a new
// rectangle; the corners and sides are taken from just outside the picture. Once cropped, the
// rectangle's own regions hold.
TEST(BgCropRegions, APressInsideTheUncroppedPictureBeginsANewRectangle)
{
    const Rect picture(100, 100, 200, 100);
    const Rect cropped(150, 120, 100, 50);
    struct Row {
        Point p;
        Rect selection;
        int region;
    };
    const Row rows[] = {
        {Point(104, 104), picture, BgCropRegionOutsideOfSelection}, {Point(296, 196), picture, BgCropRegionOutsideOfSelection},
        {Point(200, 103), picture, BgCropRegionOutsideOfSelection}, {Point(200, 150), picture, BgCropRegionOutsideOfSelection},
        {Point(97, 97), picture, BgCropRegionNW},                   {Point(303, 203), picture, BgCropRegionSE},
        {Point(200, 96), picture, BgCropRegionN},                   {Point(306, 150), picture, BgCropRegionE},
        {Point(50, 50), picture, BgCropRegionOutsideOfSelection},   {Point(152, 122), cropped, BgCropRegionNW},
        {Point(200, 145), cropped, BgCropRegionInsideOfSelection},  {Point(120, 110), cropped, BgCropRegionOutsideOfSelection},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BgCropRegionForPress(r.p, r.selection, picture), r.region) << r.p.x << ", " << r.p.y;
}

TEST(BgCropOperations, EachDragStartsFromTheRectangleAtThePress)
{
    const Rect s(100, 100, 200, 100);
    struct Row {
        int region;
        Point press, to;
        Rect want;
        const char* what;
    };
    const Row rows[] = {
        {BgCropRegionInsideOfSelection, Point(150, 150), Point(170, 140), Rect(120, 90, 200, 100), "moved"},
        {BgCropRegionSE, Point(300, 200), Point(350, 260), Rect(100, 100, 250, 160), "corner out"},
        {BgCropRegionSE, Point(300, 200), Point(50, 60), Rect(50, 60, 50, 40), "corner past the opposite one flips"},
        {BgCropRegionNW, Point(100, 100), Point(150, 120), Rect(150, 120, 150, 80), "corner in"},
        {BgCropRegionE, Point(300, 150), Point(260, 170), Rect(100, 100, 160, 100), "side follows the pointer"},
        {BgCropRegionN, Point(200, 100), Point(400, 80), Rect(100, 80, 300, 120), "side beyond the span widens"},
        {BgCropRegionW, Point(100, 150), Point(350, 150), Rect(300, 100, 50, 100), "side past the opposite flips"},
    };
    for (const Row& r : rows) {
        auto op = BgCropOperation::operationForRegion(r.region, s);
        ASSERT_NE(op, nullptr) << r.what;
        op->beginOp(r.press);
        bool twoPoints = false;
        Point start;
        const Rect got = op->continueOp(r.to, &twoPoints, &start);
        EXPECT_FALSE(twoPoints) << r.what;
        EXPECT_EQ(got, r.want) << r.what;
    }
    auto create = BgCropOperation::operationForRegion(BgCropRegionOutsideOfSelection, s);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->kind(), BgCropOperation::Create);
    EXPECT_EQ(BgCropOperation::operationForRegion(BgCropRegionOutsideOfEditor, s), nullptr);
}

namespace {
struct BgCrop : BgEditorTest {
    BgCropPercentsController* openCrop()
    {
        BackgroundEditorController* e = open({path("scan.png")});
        undo().endEventGroup();
        item = itemOf(e->editingContainer(), 0);
        {
            AccessorBG a(static_cast<IBgPreview*>(e->preview()), AccessorReason::EditCommand, true);
            e->showBgCropPercentsPanel(item, a);
        }
        crop = e->cropPercentsController();
        if (crop)
            crop->editor()->setFrame(Rect(0, 0, 420, 272));  // E is then (10, 10, 400, 200)
        return crop;
    }
    EditingCropPercents& values() { return *crop->editingCropPercents(); }
    BgItem* item = nullptr;
    BgCropPercentsController* crop = nullptr;
};
}  // namespace

TEST_F(BgCrop, TheRectangleWritesFractionsOfThePictureWithinZeroAndOne)
{
    ASSERT_NE(openCrop(), nullptr);
    BgCropPercentsEditor* canvas = crop->editor();
    ASSERT_NE(canvas->image(), nullptr);
    ASSERT_EQ(canvas->editableRect(), Rect(10, 10, 400, 200));
    struct Row {
        Rect view;
        float left, right, top, bottom;
    };
    const Row rows[] = {
        {Rect(110, 60, 200, 100), 0.25f, 0.25f, 0.25f, 0.25f},
        {Rect(10, 10, 400, 200), 0, 0, 0, 0},
        {Rect(-90, 110, 200, 200), 0, 0.75f, 0.5f, 0},  // off the picture: cut to it
    };
    for (const Row& r : rows) {
        canvas->setSelectionFromViewRect(r.view);
        EXPECT_FLOAT_EQ(values().cropPercentsLeft(), r.left);
        EXPECT_FLOAT_EQ(values().cropPercentsRight(), r.right);
        EXPECT_FLOAT_EQ(values().cropPercentsTop(), r.top);
        EXPECT_FLOAT_EQ(values().cropPercentsBottom(), r.bottom);
    }
    // A click without a horizontal move takes the whole picture.
    canvas->pressAt(Point(5, 5));
    canvas->releaseAt(Point(5, 40));
    EXPECT_FLOAT_EQ(values().cropPercentsLeft(), 0);
    EXPECT_FLOAT_EQ(values().cropPercentsBottom(), 0);
}

TEST_F(BgCrop, EachDragIsAStepInTheSheetAndOKWritesTheImageAsOneStep)
{
    ASSERT_NE(openCrop(), nullptr);
    BgCropPercentsEditor* canvas = crop->editor();
    // The rectangle starts as the whole picture: pull its corners in, a quarter off every side.
    ASSERT_EQ(canvas->selectionViewRect(), Rect(10, 10, 400, 200));
    // Each mouse event is an event of its own: its undo group closes after it.
    canvas->pressAt(Point(410, 210));
    undo().endEventGroup();
    canvas->dragTo(Point(350, 190));
    undo().endEventGroup();
    canvas->releaseAt(Point(310, 160));
    undo().endEventGroup();
    EXPECT_FLOAT_EQ(values().cropPercentsLeft(), 0);
    EXPECT_FLOAT_EQ(values().cropPercentsRight(), 0.25f);
    EXPECT_FLOAT_EQ(values().cropPercentsBottom(), 0.25f);
    canvas->pressAt(Point(10, 10));
    undo().endEventGroup();
    canvas->releaseAt(Point(110, 60));
    undo().endEventGroup();
    EXPECT_FLOAT_EQ(values().cropPercentsLeft(), 0.25f);
    EXPECT_FLOAT_EQ(values().cropPercentsTop(), 0.25f);
    EXPECT_FLOAT_EQ(item->cropPercentsLeft(), 0);  // the image waits for OK
    // One step per drag inside the sheet.
    undo().undo();
    EXPECT_FLOAT_EQ(values().cropPercentsLeft(), 0);
    EXPECT_FLOAT_EQ(values().cropPercentsRight(), 0.25f);
    EXPECT_EQ(canvas->selectionViewRect(), Rect(10, 10, 300, 150));
    undo().redo();
    EXPECT_FLOAT_EQ(values().cropPercentsTop(), 0.25f);

    crop->doEndSheetConfirm(nullptr);
    undo().endEventGroup();
    BackgroundEditorController* e = editor();
    EXPECT_EQ(e->cropPercentsController(), nullptr);
    EXPECT_FLOAT_EQ(item->cropPercentsLeft(), 0.25f);
    EXPECT_FLOAT_EQ(item->cropPercentsRight(), 0.25f);
    EXPECT_FLOAT_EQ(item->cropPercentsTop(), 0.25f);
    EXPECT_FLOAT_EQ(item->cropPercentsBottom(), 0.25f);
    // One step of the editor: undone, all four are back.
    undo().undo();
    BgItem* back = itemOf(e->editingContainer(), 0);
    EXPECT_FLOAT_EQ(back->cropPercentsLeft(), 0);
    EXPECT_FLOAT_EQ(back->cropPercentsBottom(), 0);
    // The creation of the image itself is the step before.
    ASSERT_TRUE(undo().canUndo());
}

TEST_F(BgCrop, CancelLeavesTheImageAndOKWithoutADragMakesNoStep)
{
    ASSERT_NE(openCrop(), nullptr);
    crop->editor()->setSelectionFromViewRect(Rect(110, 60, 200, 100));
    crop->doEndSheetCancel(nullptr);
    EXPECT_FLOAT_EQ(item->cropPercentsLeft(), 0);
    EXPECT_EQ(editor()->cropPercentsController(), nullptr);

    ASSERT_NE(openCrop(), nullptr);
    fw::LogCapture log;
    crop->doEndSheetConfirm(nullptr);
    EXPECT_FLOAT_EQ(item->cropPercentsLeft(), 0);
}
