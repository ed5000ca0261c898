// The preferences window's panes: each control writes its preference and follows it, and the
// factory-settings button puts the pane's group back.
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrefFramework.h"
#include "Classes/Application/PrefGroups.h"
#include "Classes/Application/PrefPanes.h"
#include "Classes/FrameworkServices.h"
#include "UpdateSheetFramework.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TabView.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/Window.h"
#include "tests/support/StandardDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {
// Gives the path of a picture in a "printing" folder beside the test binary. The folder is made
// first because QImage::save creates no directories; mkpath also succeeds when the folder is
// already there.
QString artefact(const QString& name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath("printing");
    return dir.filePath("printing/" + name);
}

// One document controller has launched: the panes are in the framework's window. Each test has its
// own launch and window, so that none sees the pane an earlier one left shown.
class PreferenceWindowTest : public ::testing::Test {
protected:
    // The isolated store must come first: the launch, the factory settings and the configs below
    // then work on this test's own defaults instead of those an earlier test or the user left.
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        controller = new MyDocumentController();
        controller->applicationDidFinishLaunching({});
        EnsureAllFactorySettingsExist();
        PConfig::ensurePConfigsExistInUserDefaults();
    }
    void TearDown() override
    {
        // The framework is released while the controller still exists; deleting the controller
        // first would turn the order of SetUp round the wrong way for whatever the framework's
        // panes still refer to.
        fw::Seam<IMakerFramework>::get().releaseAll();
        delete controller;
        controller = nullptr;
    }
    IMakerFramework& framework() { return fw::Seam<IMakerFramework>::get(); }
    // Selects a pane and returns the first view in the window's content. The checks are EXPECTs
    // because gtest's ASSERTs need a void function, so a failure still runs on to the return;
    // callers must test the result for null before using it.
    PreferencePaneView* showPane(const QString& nib)
    {
        EXPECT_TRUE(framework().selectPreferencePane(nib)) << nib.toStdString();
        EXPECT_EQ(framework().shownPreferencePane(), nib);
        fw::Window* window = framework().preferencesWindow();
        if (!window || !window->contentView() || window->contentView()->subviews().empty())
            return nullptr;
        // The cast gives null when the first subview is some other kind of view, so a wrong view
        // is reported in the same way as an empty window.
        return dynamic_cast<PreferencePaneView*>(window->contentView()->subviews().front().get());
    }
    void snapshot(const QString& name)
    {
        // Runs the loop for 50 ms so that pending layout and painting reach the widget before it
        // is grabbed. Without a window or widget nothing is saved, and the result of save is not
        // looked at, so a snapshot cannot fail a test.
        fw::RunLoop::main().runFor(0.05);
        if (fw::Window* w = framework().preferencesWindow())
            if (QWidget* widget = w->widget())
                widget->grab().toImage().save(artefact(name));
    }
    // Owned by the fixture: made in SetUp and deleted in TearDown, hence valid throughout a test's
    // body.
    MyDocumentController* controller = nullptr;
};
}  // namespace

TEST_F(PreferenceWindowTest, TheMenuOpensTheWindowOnTheSixPanesAndTheUpdatePane)
{
    MenuController::shared().showPreferences();
    fw::Window* window = framework().preferencesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(window->toolbar(), nullptr);
    QStringList identifiers;
    for (const auto& item : window->toolbar()->items())
        identifiers << item->itemIdentifier();
    QStringList expected;
    for (const PrefPanes::Pane& pane : PrefPanes::panes())
        expected << QLatin1String(pane.nibName);
    // An ASSERT, because the loop below indexes items 0 to 5 and must not run on a shorter
    // toolbar. Seven is the six panes plus the update pane, which has to come last for the
    // comparison of the first six to hold.
    ASSERT_EQ(identifiers.size(), 7) << identifiers.join(", ").toStdString();
    EXPECT_EQ(identifiers.mid(0, 6), expected);
    // Each pane's item shows its own 32-point icon.
    for (int i = 0; i < 6; ++i) {
        const QImage icon = window->toolbar()->items()[i]->image();
        EXPECT_FALSE(icon.isNull()) << PrefPanes::panes()[i].icon;
        // QImage counts its size in device pixels, so the expected size grows with the screen's
        // ratio: 32 by 32 at ratio 1, 64 by 64 at ratio 2.
        EXPECT_EQ(icon.size(), QSize(32, 32) * icon.devicePixelRatio()) << PrefPanes::panes()[i].icon;
        // Comparing with the earlier icons only meets each pair once, 15 comparisons for six
        // panes, and shows that no two panes share a picture.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(icon, window->toolbar()->items()[j]->image()) << PrefPanes::panes()[i].icon;
    }
    // The first pane shows on the first opening.
    EXPECT_EQ(framework().shownPreferencePane(), "PreferencePaneGUI.nib");
    // The toolbar handlers open the window on their panes.
    controller->openPreferencePanelShowingFloorPrefs();
    EXPECT_EQ(framework().shownPreferencePane(), "PreferencePaneFloors.nib");
    // The controller has to report the same pane as the framework, since the two are asked
    // separately.
    EXPECT_EQ(controller->itemIdentifier(), "PreferencePaneFloors.nib");
    controller->openPreferencePanelShowingPerspectivePrefs();
    EXPECT_EQ(framework().shownPreferencePane(), "PreferencePanePerspectives.nib");
}

// Each row runs the binding in both directions: the control starts on the stored value, a user
// action changes the default, then a write to the default changes the control. The rows share one
// store, so each leaves its last value behind for those after it.
TEST_F(PreferenceWindowTest, EachPanesControlsWriteTheirKeysAndFollowThem)
{
    struct Case {
        const char* nib;
        const char* key;
        enum Kind { PopUp, Box, Slide } kind;
        double userValue;  // chosen index, check state or slider position
        double written;    // what the default then holds
        double outside;    // written from elsewhere, shown by the control
    };
    // In each row the outside value differs from the written one. With equal values the last check
    // would also pass for a control that ignores its default and just keeps what the user chose.
    const Case cases[] = {
        {"PreferencePaneGUI.nib", "guiLayoutIndex_new", Case::PopUp, 1, 1, 0},
        {"PreferencePaneGUI.nib", "ilSwitchBehaviour", Case::PopUp, 0, 0, 1},
        {"PreferencePaneGUI.nib", "showStartupSheet", Case::Box, 0, 0, 1},
        {"PreferencePane2DEditor.nib", "metricsIndex", Case::PopUp, 9, 9, 1},
        {"PreferencePane2DEditor.nib", "squareMetricsIndex", Case::PopUp, 3, 3, 0},
        {"PreferencePane2DEditor.nib", "highlightManagerIsActive", Case::Box, 0, 0, 1},
        {"PreferencePane2DEditor.nib", "kmStepIndex", Case::PopUp, 4, 4, 1},
        {"PreferencePaneGL.nib", "cameraSensitivity", Case::Slide, 2.5, 2.5, 0.5},
        {"PreferencePaneGL.nib", "matLibDisplayMode", Case::PopUp, 1, 1, 0},
        {"PreferencePaneGL.nib", "matGalleryItemSizeMode", Case::PopUp, 2, 2, 0},
        {"PreferencePaneGL.nib", "libGalleryItemSizeMode", Case::PopUp, 0, 0, 2},
        {"PreferencePaneFloors.nib", "showUnderlayingFootprint", Case::Box, 0, 0, 1},
        {"PreferencePaneFloors.nib", "showUnderlayingInterior", Case::Box, 1, 1, 0},
        {"PreferencePaneFloors.nib", "autoNavigateAfterFloorChange", Case::Box, 0, 0, 1},
        {"PreferencePaneFloors.nib", "autoFloorChangeAfterNavigation", Case::Box, 0, 0, 1},
        {"PreferencePaneFloors.nib", "storeyListIndex", Case::PopUp, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // The rows fail on the same source lines, so the key in the trace is what tells them
        // apart.
        SCOPED_TRACE(c.key);
        PreferencePaneView* pane = showPane(c.nib);
        ASSERT_NE(pane, nullptr);
        fw::View* view = pane->controlForKey(c.key);
        ASSERT_NE(view, nullptr);
        // Brings the three kinds of control to one number: selected index, slider position or
        // check state. The last branch uses its cast untested, so a row's key must name a pop-up,
        // a slider or a button.
        const auto shown = [&]() -> double {
            if (auto* p = dynamic_cast<fw::PopUpButton*>(view))
                return double(p->indexOfSelectedItem());
            if (auto* s = dynamic_cast<fw::Slider*>(view))
                return s->doubleValue();
            return double(dynamic_cast<fw::Button*>(view)->state());
        };
        // The control shows the stored value.
        EXPECT_DOUBLE_EQ(shown(), defaults().doubleForKey(c.key));
        switch (c.kind) {
        case Case::PopUp:
            // The index must exist before it is chosen: 9 for metricsIndex needs a menu of at
            // least ten items.
            ASSERT_GT(dynamic_cast<fw::PopUpButton*>(view)->numberOfItems(), qint64(c.userValue));
            dynamic_cast<fw::PopUpButton*>(view)->userSelectedItemAtIndex(qint64(c.userValue));
            break;
        case Case::Box:
            // A click toggles the box, so it is sent only when the state is not yet the wanted
            // one. showUnderlayingInterior starts at its factory value 0 and wants 1, so it is
            // clicked; a box already at the wanted value would be switched away from it.
            if (double(dynamic_cast<fw::Button*>(view)->state()) != c.userValue)
                dynamic_cast<fw::Button*>(view)->performClick(nullptr);
            break;
        case Case::Slide:
            dynamic_cast<fw::Slider*>(view)->userMovedTo(c.userValue);
            break;
        }
        EXPECT_NEAR(defaults().doubleForKey(c.key), c.written, 1e-6);
        // The slider's outside value 0.5 has to be written as a float, since the cast to qint64
        // would cut it to 0.
        if (c.kind == Case::Slide)
            defaults().setFloat(float(c.outside), c.key);
        else
            defaults().setInteger(qint64(c.outside), c.key);
        // No run loop turns between the write and this check, so the control has to follow its
        // default at once.
        EXPECT_NEAR(shown(), c.outside, 1e-6);
    }
}

// The value is changed directly in the store, then the pane's own button is clicked. The seven
// rows reach all six panes, with the 2D editor's appearing twice.
TEST_F(PreferenceWindowTest, TheFactorySettingsButtonRestoresThePanesGroup)
{
    // The changed value must differ from the factory one, or the check would pass with a button
    // that does nothing.
    struct Case {
        const char* nib;
        const char* key;
        qint64 changed;
        qint64 factory;
    };
    // The test runs in the C locale, which is not metric.
    for (const Case& c : {Case{"PreferencePaneGUI.nib", "showStartupSheet", 0, 1},
                          Case{"PreferencePane2DEditor.nib", "kmStepIndex", 4, 2},
                          Case{"PreferencePane2DEditor.nib", "metricsIndex", 3, PrefGroupBase::localeIsMetric() ? 0 : 9},
                          Case{"PreferencePaneGL.nib", "libGalleryItemSizeMode", 2, 1},
                          Case{"PreferencePaneFloors.nib", "showUnderlayingInterior", 1, 0},
                          Case{"PreferencePaneSnapping.nib", "snappingConfig_snapToGrid", 1, 0},
                          Case{"PreferencePanePerspectives.nib", "standardPerspectiveConfig_showGapRuler", 0, 2}}) {
        SCOPED_TRACE(c.key);
        PreferencePaneView* pane = showPane(c.nib);
        ASSERT_NE(pane, nullptr);
        defaults().setInteger(c.changed, c.key);
        // The button is looked up like a control, under the name "factorySettings", although that
        // is no preference of the row.
        auto* button = dynamic_cast<fw::Button*>(pane->controlForKey("factorySettings"));
        ASSERT_NE(button, nullptr);
        button->performClick(nullptr);
        EXPECT_EQ(defaults().integerForKey(c.key), c.factory);
    }
}

TEST_F(PreferenceWindowTest, TheStepMenuFollowsTheLengthUnit)
{
    PreferencePaneView* pane = showPane("PreferencePane2DEditor.nib");
    ASSERT_NE(pane, nullptr);
    auto* steps = dynamic_cast<fw::PopUpButton*>(pane->controlForKey("kmStepIndex"));
    ASSERT_NE(steps, nullptr);
    defaults().setInteger(0, "metricsIndex");
    // The titles are copied as strings now, because changing the unit below changes what the same
    // items show. Items 0 and 4 are the first and the last of the five.
    const QStringList metric = {steps->itemAtIndex(0)->title(), steps->itemAtIndex(4)->title()};
    // The choice is set before the unit changes, and away from 0, so that a menu which lost its
    // selection while being refilled would show up in the last check.
    defaults().setInteger(3, "kmStepIndex");
    defaults().setInteger(9, "metricsIndex");
    const QStringList imperial = {steps->itemAtIndex(0)->title(), steps->itemAtIndex(4)->title()};
    EXPECT_NE(metric, imperial);
    EXPECT_EQ(steps->numberOfItems(), 5);
    EXPECT_EQ(steps->indexOfSelectedItem(), 3);  // the choice stays
}

TEST_F(PreferenceWindowTest, PicturesOfEveryPane)
{
    for (const PrefPanes::Pane& pane : PrefPanes::panes()) {
        ASSERT_NE(showPane(QLatin1String(pane.nibName)), nullptr) << pane.nibName;
        // "PreferencePaneGUI.nib" becomes "prefs_PreferencePaneGUI.png".
        snapshot(QString("prefs_%1.png").arg(QString(pane.nibName).remove(".nib")));
    }
}

TEST_F(PreferenceWindowTest, TheHelpMenuChecksForUpdatesWithADialog)
{
    // Declared before the scope that refers to it, so it is destroyed after that scope. Both are
    // gone before TearDown, which then asks the seam for the framework again.
    CountingFramework counting;
    fw::Seam<IMakerFramework>::Scope scope(&counting);
    fw::Ref<fw::Menu> menu = MenuController::shared().buildMainMenu(controller);
    // The search goes one level deep, skips items without a submenu and keeps the last match. The
    // pointer belongs to the menu, so the menu reference must outlive its use.
    fw::MenuItem* check = nullptr;
    for (qint64 i = 0; i < menu->numberOfItems(); ++i)
        if (fw::Menu* sub = menu->itemAtIndex(i)->submenu())
            for (qint64 k = 0; k < sub->numberOfItems(); ++k)
                if (sub->itemAtIndex(k)->action() == fw::Selector("checkForUpdate:"))
                    check = sub->itemAtIndex(k);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->target(), controller);
    ASSERT_TRUE(check->performAction());
    // One entry means the action asked for exactly one check, and its value true is the flag
    // passed along with it.
    EXPECT_EQ(counting.checks, std::vector<bool>({true}));
}
