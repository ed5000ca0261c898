// Gradient overlays over scroll views, one bezel style for a tree, and moving the gallery aside of a sheet.
#include "Classes/GUIUtilities/ControlStyleEnforce.h"
#include "Classes/GUIUtilities/GradientOverlayView.h"
#include "Classes/GUIUtilities/MatPanelFrameStorage.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Box.h"
#include "Platform/UI/Button.h"

#include <gtest/gtest.h>

// Checks three separate pieces of window dressing against hand-computed frames. A scroll view
// placed in a parent gets an overlay inserted over it, and the frame, flags, stacking and drawing
// of that overlay are read back. A bezel style set on a container is read from buttons at two
// depths. The gallery tests first check the arithmetic of moving a window beside a sheet, then run
// the same move on real windows through a seam that supplies the gallery, and last store and load
// its origin in the user defaults. Failure paths are checked through a log capture.
static fw::Ref<fw::ScrollView> scrollViewWithFrame(const fw::Rect& frame)
{
    auto s = fw::make<fw::ScrollView>();
    s->initWithFrame(frame);
    return s;
}

TEST(GradientOverlays, PositionsPlaceAndShadeTheOverlay)
{
    auto parent = fw::make<fw::View>();
    parent->initWithFrame(fw::Rect(0, 0, 300, 400));
    auto scroll = scrollViewWithFrame(fw::Rect(10, 20, 200, 300));
    parent->addSubview(scroll);
    // The height comes from the image itself, so the expected frames below follow the picture
    // instead of a fixed number.
    const double h = fw::Image::imageNamed(GradientOverlayView::ImageName)->size().height;
    ASSERT_GT(h, 0);
    struct Case {
        int position;
        // lower means the overlay starts at the scroll view's smaller y, 20. Otherwise it ends at
        // the larger y, 20 + 300 = 320, and so starts at 320 - h.
        bool lower, darkened, top;
    };
    for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, true}, Case{2, true, false, false},
                          Case{3, false, true, true}, Case{4, true, true, true}}) {
        auto overlay = GradientOverlayView::insertGradientOverlayViewAboveView(scroll.get(), c.position);
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->frame(), c.lower ? fw::Rect(10, 20, 200, h) : fw::Rect(10, 320 - h, 200, h)) << c.position;
        // The masks 39 and 15 share the bits 1, 2 and 4. They differ in 32 for a lower overlay and
        // 8 for the other kind.
        EXPECT_EQ(overlay->autoresizingMask(), c.lower ? 39u : 15u);
        EXPECT_EQ(overlay->isDarkened(), c.darkened);
        EXPECT_EQ(overlay->isTop(), c.top);
        // The point lies within the scroll view's frame. A null result means the overlay takes no
        // mouse events there.
        EXPECT_EQ(overlay->hitTest(fw::Point(50, 30)), nullptr);
        // Just above the scroll view.
        const auto& subs = parent->subviews();
        auto at = std::find_if(subs.begin(), subs.end(), [&](const auto& v) { return v.get() == scroll.get(); });
        // An assert, because the next line dereferences at + 1.
        ASSERT_NE(at + 1, subs.end());
        EXPECT_EQ((at + 1)->get(), overlay.get());
        // Leaves the parent with the scroll view alone, so the next case starts from the same
        // tree.
        overlay->removeFromSuperview();
    }
    fw::LogCapture log;
    // 7 is outside the positions 0 to 4 tried above: the answer falls back to false and the value
    // is logged.
    EXPECT_FALSE(GradientOverlayView::positionIsDarkened(7));
    EXPECT_TRUE(log.contains("unhandled case : 7"));
    // Without a superview there is nothing to insert the overlay into, so the call returns null
    // and logs.
    auto orphan = scrollViewWithFrame(fw::Rect(0, 0, 10, 10));
    EXPECT_FALSE(GradientOverlayView::insertGradientOverlayViewAboveView(orphan.get(), 0));
    EXPECT_TRUE(log.contains("parent == NULL"));
}

TEST(GradientOverlays, TheInspectorsOverlayFollowsItsScrollViewToTheTopAndDrawsOnlyWhenVisible)
{
    // Declared before the views so that it outlives the overlay, which is given its address and
    // asks it again at each drawing.
    struct Inspector : IInspectorVisibility {
        bool visible = false;
        bool inspectorIsVisible() override { return visible; }
    } inspector;
    auto parent = fw::make<fw::View>();
    parent->initWithFrame(fw::Rect(0, 0, 300, 400));
    auto scroll = scrollViewWithFrame(fw::Rect(0, 0, 200, 300));
    parent->addSubview(scroll);
    auto overlay = InspectorGradientOverlayView::insertGradientOverlayViewAboveView(scroll.get(), 4, &inspector);
    ASSERT_TRUE(overlay);
    const double h = overlay->frame().size.height;
    EXPECT_EQ(overlay->frame().origin.y, 0);
    // With a mask of 0 autoresizing does not move the overlay. It has to react to the scroll
    // view's own frame change below, going from y 0 to 350 - h and from width 200 to 250.
    EXPECT_EQ(overlay->autoresizingMask(), 0u);
    scroll->setFrame(fw::Rect(0, 0, 250, 350));
    EXPECT_EQ(overlay->frame(), fw::Rect(0, 350 - h, 250, h));

    auto image = fw::Image::imageWithSize(fw::Size(250, h));
    for (bool visible : {false, true}) {
        inspector.visible = visible;
        // Wipes the pixels before each pass, so the alpha read below comes from this pass's
        // drawing.
        image->mutableQImage().fill(0);
        image->lockFocus();
        overlay->drawRect(overlay->bounds());
        image->unlockFocus();
        EXPECT_EQ(image->colorAtPixel(5, 0).alpha > 0, visible);
    }
}

TEST(ControlStyle, EveryButtonInTheTreeTakesTheStyle)
{
    auto container = fw::make<fw::View>();
    container->initWithFrame(fw::Rect(0, 0, 200, 200));
    auto box = fw::make<fw::Box>();
    box->initWithFrame(fw::Rect(0, 0, 100, 100));
    // Inner sits in the box and Outer directly in the container, so the style must pass through a
    // nested view to reach both.
    auto inner = fw::Button::buttonWithTitle(QStringLiteral("Inner"), fw::Rect(5, 5, 60, 20));
    auto outer = fw::Button::buttonWithTitle(QStringLiteral("Outer"), fw::Rect(110, 5, 60, 20));
    box->addSubview(inner);
    container->addSubview(box);
    container->addSubview(outer);
    ControlStyleEnforce::setBezelStyle(11, container.get());
    EXPECT_EQ(inner->bezelStyle(), 11);
    EXPECT_EQ(outer->bezelStyle(), 11);
}

namespace {
struct Gallery : IMaterialGalleryWindowSource {
    fw::Ref<fw::Window> window = fw::Window::create(fw::Rect(500, 400, 300, 500), fw::WindowStyleTitled);
    // Ignores the document handle, which is why the storage below can be set up with a null
    // document.
    fw::Window* materialGalleryWindow(DocumentHandle*) override { return window.get(); }
};
}  // namespace

TEST(PanelFrames, TheGalleryMovesAsideOfTheSheetAndBackUnlessTheUserMovedIt)
{
    fw::Point o;
    // The gallery's centre, x 650, is left of the sheet's, x 900, and it goes to the left: 600 -
    // 300 - 2 = 298. Its top meets the sheet's top at 700, so y is 700 - 500 = 200.
    EXPECT_TRUE(MatPanelFrameStorage::shiftedOrigin(fw::Rect(500, 400, 300, 500), fw::Rect(600, 300, 600, 400), &o));
    EXPECT_EQ(o, fw::Point(298, 200));
    // Here the centre, x 1150, is to the right, and the gallery lands 2 beyond the sheet's right
    // edge: 1200 + 2 = 1202.
    EXPECT_TRUE(MatPanelFrameStorage::shiftedOrigin(fw::Rect(1000, 400, 300, 500), fw::Rect(600, 300, 600, 400), &o));
    EXPECT_EQ(o, fw::Point(1202, 200));
    // A gallery from x 0 to 100 does not overlap a sheet starting at 600, so no shift is reported.
    EXPECT_FALSE(MatPanelFrameStorage::shiftedOrigin(fw::Rect(0, 0, 100, 100), fw::Rect(600, 300, 600, 400), &o));

    Gallery gallery;
    fw::Seam<IMaterialGalleryWindowSource>::Scope installed(&gallery);
    auto sheet = fw::Window::create(fw::Rect(600, 300, 600, 400), fw::WindowStyleTitled);
    auto storage = fw::make<MatPanelFrameStorage>();
    storage->initWithDocument(nullptr);
    const fw::Point before = gallery.window->frame().origin;
    storage->shiftFrame(sheet.get());
    EXPECT_TRUE(storage->vkPanelDidMove());
    const fw::Point moved = gallery.window->frame().origin;
    EXPECT_NE(moved, before);
    storage->shiftFrame(sheet.get());  // a second shift does nothing
    EXPECT_EQ(gallery.window->frame().origin, moved);
    // Restoring also clears the moved flag, which lets the same storage shift again below.
    storage->restoreFrame();
    EXPECT_EQ(gallery.window->frame().origin, before);
    EXPECT_FALSE(storage->vkPanelDidMove());

    storage->shiftFrame(sheet.get());
    gallery.window->setFrameOrigin(fw::Point(20, 20));  // the user moves it
    // The gallery is no longer where the shift put it, so restoring leaves it at (20, 20) and does
    // not pull it back to its first place.
    storage->restoreFrame();
    EXPECT_EQ(gallery.window->frame().origin, fw::Point(20, 20));
    gallery.window->close();
    sheet->close();
}

TEST(PanelFrames, TheGalleryPlaceIsKeptInTheDefaults)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    // Removes an origin that an earlier run may have stored, since the first load must find
    // nothing.
    defaults.removeObjectForKey(MatPanelFrameStorage::OriginDefaultsKey);
    // A marker value: a failed load must return false and leave the caller's point as it was.
    fw::Point p(7, 8);
    EXPECT_FALSE(VKMaterialGalleryWindow_LoadOrigin(&p));
    EXPECT_EQ(p, fw::Point(7, 8));
    auto w = fw::Window::create(fw::Rect(120, 80, 200, 100), fw::WindowStyleTitled);
    VKMaterialGalleryWindow_StoreOrigin(w.get());
    EXPECT_TRUE(VKMaterialGalleryWindow_LoadOrigin(&p));
    EXPECT_EQ(p, w->frame().origin);
    fw::LogCapture log;
    VKMaterialGalleryWindow_StoreOrigin(nullptr);
    EXPECT_TRUE(log.contains("fpVKMaterialGalleryWindow == NULL"));
    w->close();
}
