// The pieces sheet panels are built from: button widths and places, the background's areas, box alignment.
#include "Classes/GUIUtilities/AutosizedButton.h"
#include "Classes/GUIUtilities/ExtPanelBackground.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/ScrollView.h"

#include <gtest/gtest.h>

// Checks pure geometry on views built in memory: a button's width from its title, the background's
// sub-rectangles, the frames the configurator assigns from them, and a view's frame aligned to a
// box. The second test runs in order, since the central area depends on whether a controller is
// connected and the button places depend on the background's frame.
TEST(SheetPieces, ButtonsAreAtLeast120WideAndRoundUp)
{
    EXPECT_EQ(AutosizedButton::desiredWidthForTitleWidth(40), 120);
    EXPECT_EQ(AutosizedButton::desiredWidthForTitleWidth(50.5), 127);
    auto b = fw::make<AutosizedButton>();
    b->initWithFrame(fw::Rect(0, 0, 10, 32));
    b->setTitle(QStringLiteral("A rather long button title here"));
    EXPECT_GT(b->desiredWidth(), 120);
    EXPECT_EQ(b->desiredWidth(), std::ceil(b->desiredWidth()));
}

TEST(SheetPieces, TheBackgroundsAreasAndTheButtonsPlaces)
{
    struct Layout : IExtPanelLayout {
        bool distance = true;
        bool doGetContentHasDistanceToTopBorder() override { return distance; }
    } layout;
    auto bg = fw::make<ExtPanelBackground>();
    bg->initWithFrame(fw::Rect(0, 0, 500, 400));
    EXPECT_EQ(bg->bgRect(), fw::Rect(0, 59.5, 500, 340.5));
    // Inset by 16 on the left and right: 500 - 2 * 16 = 468.
    EXPECT_EQ(bg->bgButtonArea(), fw::Rect(16, 16, 468, 32));
    {
        fw::LogCapture log;
        EXPECT_EQ(bg->bgCentralScrollViewArea(), fw::Rect(16, 76, 468, 309));  // 75.5 and 308.5 rounded
        EXPECT_TRUE(log.contains("unconnected outlet '_extPanelController'"));
    }
    bg->setExtPanelController(&layout);
    // With a distance to the top border the origin stays and the height loses 10: 298.5 rounds to
    // 299.
    EXPECT_EQ(bg->bgCentralScrollViewArea(), fw::Rect(16, 76, 468, 299));

    auto make = [](auto button) {
        button->initWithFrame(fw::Rect(0, 0, 10, 32));
        button->setTitle(QStringLiteral("OK"));
        return button;
    };
    auto ok = make(fw::make<AutosizedDefaultButton>());
    auto cancel = make(fw::make<AutosizedCancelButton>());
    auto apply = make(fw::make<AutosizedApplyButton>());
    SheetConfigurator::configureBackground(bg.get());
    EXPECT_EQ(bg->autoresizingMask(), 18u);
    SheetConfigurator::configureOkButton(ok.get(), cancel.get(), apply.get(), bg.get());
    // The title fits the minimum width, so each button grows from 10 to 120. OK ends at the button
    // area's right edge, 364 + 120 = 484, and Cancel ends where OK begins.
    EXPECT_EQ(ok->frame(), fw::Rect(364, 16, 120, 32));
    EXPECT_EQ(cancel->frame(), fw::Rect(244, 16, 120, 32));
    EXPECT_EQ(apply->frame(), fw::Rect(16, 16, 120, 32));
    EXPECT_EQ(ok->autoresizingMask(), 33u);
    EXPECT_EQ(apply->autoresizingMask(), 36u);
    EXPECT_EQ(cancel->keyEquivalent(), QString(QChar(0x1B)));

    fw::LogCapture log;
    auto bare = fw::make<fw::ScrollView>();
    bare->initWithFrame(fw::Rect(0, 0, 50, 50));
    SheetConfigurator::configureAllScrollViews({bare.get()});
    EXPECT_TRUE(log.contains("documentView == NULL"));
}

TEST(SheetPieces, BoxAlignmentBitsAndOffsets)
{
    auto v = fw::make<fw::View>();
    struct Case {
        int align;
        fw::Rect expected;
    };
    const BoxAlignOffsets offsets{5, 10, 2, 4};
    // Offsets count inwards from left, right, bottom and top. For 2 | 8, x = 300 - 10 - 30 = 260
    // and y = 300 - 4 - 20 = 276. With 1 | 2 the right side wins.
    for (const Case& c : {Case{1 | 16, fw::Rect(105, 202, 30, 20)}, Case{2 | 8, fw::Rect(260, 276, 30, 20)},
                          Case{4 | 32, fw::Rect(105, 202, 185, 94)}, Case{1 | 2, fw::Rect(260, 0.4, 30, 20)}}) {
        v->initWithFrame(fw::Rect(0, 0.4, 30, 20));
        BoxAlign::alignToBox(v.get(), fw::Rect(100, 200, 200, 100), c.align, &offsets);
        // Without a vertical bit y isn't aligned, yet 0.4 still becomes 0.
        EXPECT_EQ(v->frame(), (c.align & (8 | 16 | 32)) ? c.expected : fw::Rect(c.expected.origin.x, 0, 30, 20))
            << c.align;
    }
    v->initWithFrame(fw::Rect(0, 0, 30, 20));
    BoxAlign::alignToBox(v.get(), fw::Rect(100, 200, 200, 100), 4);
    EXPECT_EQ(v->frame(), fw::Rect(100, 0, 200, 20));
}
