/*
 * Checks the descriptions that stand for mouse cursors, the cursors they produce, and the helper
 * that keeps a view's tracking rectangle. CursorFactory hands out a description, whose cursor()
 * answers either a shared standard cursor or one made from a named picture; rotations are folded
 * to whole degrees before they are compared or used. CursorRectUtils is given a view, adds a
 * tracking area to it and replaces that area when the view changes. Misuse is logged and answered
 * with a fallback, so those tests open a LogCapture before the call and look for the message.
 */
#include "Classes/Base/CursorFactory.h"
#include "Classes/Base/CursorRectUtils.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/TrackingArea.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Two QImages of different formats do not compare equal even when they look alike, so the picture
// is first converted to the cursor's format. A missing picture or cursor gives false instead of a
// crash.
bool sameImage(const fw::Ref<fw::Cursor>& cursor, const char* name)
{
    auto image = fw::Image::imageNamed(name);
    return image && cursor && cursor->qimage() == image->qimage().convertToFormat(cursor->qimage().format());
}

TEST(CursorDescTest, RotationsFoldIntoWholeDegrees)
{
    const struct {
        float rotation;
        int stored;
    } cases[] = {{-90, 270}, {270, 270}, {630, 270}, {720, 0}, {-720.4f, 0}, {44.5f, 45}, {0.4f, 0},
                 // Within half a degree below a full turn is north, as 0.4 above it is.
                 {359.6f, 0}, {359.4f, 359}, {NAN, 0}, {INFINITY, 0}};
    for (const auto& c : cases) {
        // Rounding has to come before the fold into 0 to 359: 359.6 rounds to 360 and then becomes
        // 0, whereas folding first would store 360. By the same steps 630 - 360 = 270 and -90 +
        // 360 = 270. Values that are not finite end up as 0.
        auto d = fw::ref_cast<CursorDescRotate>(CursorFactory::cursorDescRotateWithRotation(c.rotation));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->rotationOfItem(), c.stored) << c.rotation;
    }
}

TEST(CursorDescTest, ResizeCursorFollowsRotationPlusEdge)
{
    const struct {
        float rotation, edge;
        const char* image;  // null: a standard cursor
        fw::Ref<fw::Cursor> standard;
    } cases[] = {
        {0, 0, nullptr, fw::Cursor::resizeUpDownCursor()},
        {90, 90, nullptr, fw::Cursor::resizeUpDownCursor()},
        {359.6f, 0, nullptr, fw::Cursor::resizeUpDownCursor()},
        {0, 90, nullptr, fw::Cursor::resizeLeftRightCursor()},
        {200, 70, nullptr, fw::Cursor::resizeLeftRightCursor()},
        {10, 35, "ResizeCursorNW", nullptr},
        {0, edgeForIndex(0), "ResizeCursorNW", nullptr},
        {0, edgeForIndex(3), "ResizeCursorNW", nullptr},
        {0, edgeForIndex(1), "ResizeCursorNE", nullptr},
        {-45, 0, "ResizeCursorNE", nullptr},
        {30, 0, "ResizeCursor", nullptr},
        {12.4f, 0, "ResizeCursor", nullptr},
    };
    // Rotation and edge are added, and opposite directions share a cursor. Sums of 0 and 180 give
    // up-down, 90 and 270 left-right, 45 and 225 the NW picture and 315 the NE one; 200 + 70 = 270
    // is left-right. Other sums, such as 30, get the general picture.
    for (const auto& c : cases) {
        auto cursor = CursorFactory::cursorDescResizeWithRotation(c.rotation, c.edge)->cursor();
        if (c.image) {
            EXPECT_TRUE(sameImage(cursor, c.image)) << c.rotation << " + " << c.edge;
            EXPECT_EQ(cursor->hotSpot(), fw::Point(10, 10));  // the 20 x 20 picture's centre
        } else {
            // The references themselves are compared, so this asks for the very object that the
            // standard cursor function returns.
            EXPECT_EQ(cursor, c.standard) << c.rotation << " + " << c.edge;
        }
    }
}

TEST(CursorDescTest, EdgesOfHandleIndices)
{
    EXPECT_EQ(edgeForIndex(0), 45);
    EXPECT_EQ(edgeForIndex(1), 315);
    EXPECT_EQ(edgeForIndex(2), 135);
    EXPECT_EQ(edgeForIndex(3), 225);
    fw::LogCapture logs;
    EXPECT_EQ(edgeForIndex(4), 0);
    EXPECT_TRUE(logs.contains("edgeForIndex - unsupported pHandleIndex : 4"));
    // The fallback edge of 0 is a usable angle: an unsupported handle yields the up-down cursor
    // and a log line, not an empty reference.
    EXPECT_EQ(CursorFactory::cursorDescResizeWithRotation(0, edgeForIndex(4))->cursor(), fw::Cursor::resizeUpDownCursor());

    EXPECT_EQ(edgeNameForAngle(0.4f), "Edge_North");
    EXPECT_EQ(edgeNameForAngle(44.5f), "Edge_NorthWest");
    // The angle is rounded but not folded here, unlike a stored rotation, so -1 does not turn into
    // 359. Halves round away from zero, which is also why 44.5 counts as 45.
    EXPECT_EQ(edgeNameForAngle(-0.5f), "undefined");  // rounds to -1
    EXPECT_EQ(edgeNameForAngle(270), "Edge_East");
    EXPECT_EQ(edgeNameForAngle(100), "undefined");
}

TEST(CursorDescTest, EqualityByExactClassAndRotation)
{
    // A kind without a rotation has nothing that could differ, and the factory answers the same
    // object each time.
    EXPECT_EQ(CursorFactory::cursorDescArrow(), CursorFactory::cursorDescArrow());
    auto a = CursorFactory::cursorDescRotateWithRotation(90);
    auto b = CursorFactory::cursorDescRotateWithRotation(450);
    // Descriptions with a rotation are separate objects even when they mean the same, as 450 - 360
    // = 90 does here. Compare them with isEqualToCursorDesc and not by reference.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isEqualToCursorDesc(b.get()));
    EXPECT_FALSE(a->isEqualToCursorDesc(CursorFactory::cursorDescRotateWithRotation(91).get()));
    auto resize = CursorFactory::cursorDescResizeWithRotation(45, 45);
    // The question is put both ways round, so neither class may accept the other as its equal.
    EXPECT_FALSE(resize->isEqualToCursorDesc(a.get()));
    EXPECT_FALSE(a->isEqualToCursorDesc(resize.get()));
    EXPECT_FALSE(CursorFactory::cursorDescOpenHand()->isEqualToCursorDesc(CursorFactory::cursorDescClosedHand().get()));
    EXPECT_FALSE(CursorFactory::cursorDescArrow()->isEqualToCursorDesc(nullptr));
    // The degree sign lies outside ASCII, hence the explicit UTF-8 conversion.
    EXPECT_EQ(a->cursorDescStr(), QString::fromUtf8("CursorDescRotate - 90°"));
    EXPECT_EQ(CursorFactory::cursorDescCrosshair()->cursorDescStr(), "CursorDescCrosshair");
}

TEST(CursorDescTest, FixedKindsAndMisuse)
{
    EXPECT_EQ(CursorFactory::cursorDescArrow()->cursor(), fw::Cursor::arrowCursor());
    EXPECT_EQ(CursorFactory::cursorDescOpenHand()->cursor(), fw::Cursor::openHandCursor());
    EXPECT_EQ(CursorFactory::cursorDescClosedHand()->cursor(), fw::Cursor::closedHandCursor());
    EXPECT_EQ(CursorFactory::cursorDescCrosshair()->cursor(), fw::Cursor::crosshairCursor());
    for (auto [desc, name] : {std::pair{CursorFactory::cursorDescZoomIn(), "ZoomIn"},
                              std::pair{CursorFactory::cursorDescZoomOut(), "ZoomOut"},
                              std::pair{CursorFactory::cursorDescNoZoom(), "NoZoom"}}) {
        auto cursor = desc->cursor();
        EXPECT_TRUE(sameImage(cursor, name)) << name;
        EXPECT_EQ(cursor->hotSpot(), fw::Point(7, 7));
        EXPECT_EQ(desc->cursor(), cursor);  // built once
    }
    // The picture is the same for any rotation; the angle of 33 does not turn it.
    auto rotate = CursorFactory::cursorDescRotateWithRotation(33)->cursor();
    EXPECT_TRUE(sameImage(rotate, "RotateCursor"));
    EXPECT_EQ(rotate->hotSpot(), fw::Point(10, 10));

    fw::LogCapture logs;
    EXPECT_EQ(CursorFactory::cursorDescUndefined()->cursor(), fw::Cursor::arrowCursor());
    EXPECT_TRUE(logs.contains("-[CursorDescUndefined cursor] - call forbidden! 'attempt to set an undefined cursor'"));
    // The base class has no cursor to offer, so it logs and falls back to the arrow as the
    // undefined kind does.
    EXPECT_EQ(fw::make<CursorDescBase>()->cursor(), fw::Cursor::arrowCursor());
    EXPECT_TRUE(logs.contains("-[CursorDescBase cursor] - has to be overwritten by subclasses! ('CursorDescBase')"));
    auto resize = fw::make<CursorDescResize>();
    // The complaint about the initializer does not stop it: the rotation is stored all the same.
    resize->initWithRotationOfItem(100.f);
    EXPECT_EQ(resize->rotationOfItem(), 100);
    EXPECT_TRUE(logs.contains("-[CursorDescResize initWithRotationOfItem:] - invalid initializer! ('CursorDescResize')"));
}

TEST(CursorDescTest, LockedHandIsClosedHandWithLockInTheCorner)
{
    auto cursor = CursorFactory::cursorDescLockedHand()->cursor();
    auto hand = fw::Cursor::closedHandCursor();
    auto lock = fw::Image::imageNamed("Lock");
    ASSERT_TRUE(cursor && lock);
    EXPECT_EQ(cursor->size(), fw::Size(22, 22));
    EXPECT_EQ(cursor->hotSpot(), hand->hotSpot());
    // All three images go to one format first, so that pixels can be compared as plain numbers.
    const QImage composite = cursor->qimage().convertToFormat(QImage::Format_ARGB32);
    const QImage handPixels = hand->qimage().convertToFormat(QImage::Format_ARGB32);
    const QImage lockPixels = lock->qimage().convertToFormat(QImage::Format_ARGB32);
    // The hand against the top-left corner, the lock against the bottom-right one (rows from the top).
    const int lockX = 22 - lockPixels.width(), lockY = 22 - lockPixels.height();
    int handChecked = 0, lockChecked = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            // Only fully opaque pixels are compared exactly. A partly transparent one blends with
            // what lies beneath and matches neither source.
            const bool inLock = x >= lockX && y >= lockY && qAlpha(lockPixels.pixel(x - lockX, y - lockY)) == 255;
            if (inLock) {
                EXPECT_EQ(composite.pixel(x, y), lockPixels.pixel(x - lockX, y - lockY)) << x << "," << y;
                ++lockChecked;
            } else if (x < 16 && y < 16 && (x < lockX || y < lockY) && qAlpha(handPixels.pixel(x, y)) == 255) {
                // The hand is compared only outside the lock's rectangle, since the lock is drawn
                // over it there.
                EXPECT_EQ(composite.pixel(x, y), handPixels.pixel(x, y)) << x << "," << y;
                ++handChecked;
            } else if (x >= 16 && y < lockY) {
                // Right of the 16-pixel hand and above the lock nothing is drawn, so the canvas
                // must have stayed transparent.
                EXPECT_EQ(qAlpha(composite.pixel(x, y)), 0) << x << "," << y;
            }
        }
    // The loop would pass without comparing anything if a picture were empty or transparent. These
    // counts make sure that enough pixels of each were really checked.
    EXPECT_GT(handChecked, 60);
    EXPECT_GT(lockChecked, 40);
}

TEST(CursorRectUtilsTest, OneTrackingRectangleFollowsTheBounds)
{
    auto window = fw::Window::create(fw::Rect(0, 0, 300, 200), fw::WindowStyleTitled);
    auto view = fw::View::create(fw::Rect(10, 10, 100, 50));
    window->contentView()->addSubview(view);
    auto utils = fw::make<CursorRectUtils>();
    utils->initWithView(view.get());

    utils->resetCursorRects();  // before any set-up: a first rectangle
    ASSERT_EQ(view->trackingAreas().size(), 1u);
    utils->resetCursorRects();  // replaced, not added
    ASSERT_EQ(view->trackingAreas().size(), 1u);
    EXPECT_EQ(view->trackingAreas()[0]->rect(), view->bounds());
    EXPECT_EQ(view->trackingAreas()[0]->tag(), utils->trackTag());

    // A typed null pointer, used further down to compare with the view of a cleared helper.
    fw::View* other = nullptr;
    auto second = fw::make<CursorRectUtils>();
    second->initWithView(view.get());
    // This set-up step also turns on mouse-moved events for the window. Each helper owns an area
    // of its own, so the view now has two.
    second->viewDidMoveToWindow();
    EXPECT_TRUE(window->acceptsMouseMovedEvents());
    ASSERT_EQ(view->trackingAreas().size(), 2u);
    view->setFrameSize(fw::Size(140, 70));  // the frame-change notice re-makes the second's rectangle
    ASSERT_EQ(view->trackingAreas().size(), 2u);
    for (const auto& area : view->trackingAreas()) {
        // The tag tells the two areas apart. Only the second helper was set up through
        // viewDidMoveToWindow, so only its rectangle is expected to match the new size.
        if (area->tag() == second->trackTag()) {
            EXPECT_EQ(area->rect(), fw::Rect(0, 0, 140, 70));
        }
    }
    second->clearCursorRects();
    EXPECT_EQ(second->view(), other);
    // Clearing removes the area, forgets the view and sets the tag to -1, so a later frame change
    // finds nothing to renew.
    EXPECT_EQ(second->trackTag(), -1);
    EXPECT_EQ(view->trackingAreas().size(), 1u);
    view->setFrameSize(fw::Size(150, 70));  // no longer observed
    EXPECT_EQ(view->trackingAreas().size(), 1u);
    // This drops the last reference to the first helper. Its tracking area has to go with it, or
    // the view would keep an area whose owner is gone.
    utils = nullptr;  // clears on the way out
    EXPECT_TRUE(view->trackingAreas().empty());

    fw::LogCapture logs;
    fw::make<CursorRectUtils>()->init();
    EXPECT_TRUE(logs.contains("-[CursorRectUtils init] - invalid initializer! ('CursorRectUtils')"));
}

}  // namespace
