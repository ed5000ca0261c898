// The preferences window: panes in order, selection, the frame that keeps the top edge and the
// centre, reopening, and the update pane over the shared defaults.
#include "OrvaneKit/OVAutoUpdate.h"
#include "OrvaneKit/OVAutoUpdatePrefPane.h"
#include "OrvaneKit/OrvPreferenceWindowController.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtWidgets/QWidget>
#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

namespace {

// Test pane that counts its notifications. Both overrides only count and do not call the base
// class, so each number is exactly how often the controller called that method.
class CountingPane : public OrvPreferencePane {
    FW_OBJECT(CountingPane, OrvPreferencePane)
public:
    void update() override { ++updates; }
    void paneWillBeRemoved() override { ++removals; }
    int updates = 0, removals = 0;
};

// Interface files of the test: a view of the given size connected by key.
void registerPaneNib(const QString& name, double w, double h)
{
    // The loader keeps its own copies of w and h because it runs when the nib is loaded, after
    // this function has returned.
    fw::Nib::registerNib(name, [w, h](fw::Object* owner, fw::Nib::TopLevelObjects& top) {
        auto view = fw::View::create(fw::Rect(0, 0, w, h));
        // Setting the view by key on the owner is what makes contentView() non-null on the pane.
        // The view is also listed among the nib's top-level objects.
        owner->setValueForKey(fw::Value(view), QStringLiteral("contentView"));
        top.push_back(view);
        return true;
    });
}

void saveShot(fw::Window* window, const char* name)
{
    // Without ORVANE_SHOTS_DIR nothing is written, so an ordinary run leaves no images behind.
    const QByteArray dir = qgetenv("ORVANE_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window->widget()->grab().toImage().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

// Registers the class with the framework, so that a pane can be made from the string
// "CountingPane" in the tests below.
FW_DEFINE_CLASS(CountingPane, OrvPreferencePane, fw::NotArchivable)

TEST(OrvPreferenceWindow, FrameKeepsTopEdgeAndCentre)
{
    const fw::Rect old(100, 300, 420, 300);  // content 420 x 222 under 78 of chrome
    // The new frame is the pane plus chrome: 500 + 0 wide and 400 + 78 = 478 high. Keeping the
    // centre at 310 gives x = 310 - 250 = 60, and keeping the top at 600 gives y = 600 - 478 =
    // 122.
    const fw::Rect f = OrvPreferenceWindowController::frameForPaneSize(old, fw::Size(420, 222), fw::Size(500, 400),
                                                                       fw::Size(0, 78));
    EXPECT_EQ(f.size.width, 500);
    EXPECT_EQ(f.size.height, 478);
    EXPECT_DOUBLE_EQ(f.origin.x + f.size.width / 2, old.origin.x + old.size.width / 2);
    EXPECT_DOUBLE_EQ(f.origin.y + f.size.height, old.origin.y + old.size.height);
    EXPECT_LT(f.origin.y, old.origin.y);  // a taller pane moves the bottom edge down
}

TEST(OrvPreferenceWindow, PanesInOrderFirstOfSameNameAndClassFallback)
{
    registerPaneNib("TestPaneA", 300, 150);
    registerPaneNib("TestPaneB", 360, 260);
    auto c = OrvPreferenceWindowController::controller();
    OrvPreferencePane* a = c->addPreferencePaneFromNibFileNamed("TestPaneA", "General", {}, "CountingPane");
    // An unknown class name does not fail: the pane is made as a plain OrvPreferencePane.
    OrvPreferencePane* b = c->addPreferencePaneFromNibFileNamed("TestPaneB", "Plan", {}, "NoSuchPaneClass");
    // The same nib added again gives a second pane object, yet lookup by name keeps returning the
    // first. Both keep their place in the toolbar, so the identifier list holds TestPaneA twice.
    OrvPreferencePane* again = c->addPreferencePaneFromNibFileNamed("TestPaneA", "Twice", {});
    EXPECT_TRUE(a->isKindOfClass(CountingPane::staticClass()));
    EXPECT_TRUE(b->isMemberOfClass(OrvPreferencePane::staticClass()));
    ASSERT_NE(a->contentView(), nullptr);
    EXPECT_EQ(a->valueForKey("paneName").toString(), "General");
    EXPECT_EQ(c->paneForNibName("TestPaneA"), a);
    EXPECT_NE(again, a);
    EXPECT_EQ(c->toolbarAllowedItemIdentifiers(), (QStringList{"TestPaneA", "TestPaneB", "TestPaneA"}));
    EXPECT_EQ(c->toolbarItemForItemIdentifier("Missing"), nullptr);
    EXPECT_EQ(c->toolbarItemForItemIdentifier("TestPaneB")->label(), "Plan");

    c->open(nullptr);
    ASSERT_NE(c->window(), nullptr);
    EXPECT_EQ(c->toolbar()->identifier(), "PreferenceToolbar");
    ASSERT_EQ(c->toolbar()->items().size(), 3u);
    EXPECT_EQ(c->currentPane(), a);  // the first pane shows on first opening
    EXPECT_EQ(static_cast<CountingPane*>(a)->updates, 1);
    EXPECT_EQ(a->contentView()->superview(), c->window()->contentView());

    // Selecting through the toolbar's selected identifier, as the application does.
    const double top = c->window()->frame().origin.y + c->window()->frame().size.height;
    const double centre = c->window()->frame().origin.x + c->window()->frame().size.width / 2;
    // The sender passed next is the controller and not a toolbar item, so the pane has to come
    // from the toolbar's selected identifier, which must therefore be set first.
    c->toolbar()->setSelectedItemIdentifier("TestPaneB");
    c->selectionChanged(c.get());
    EXPECT_EQ(static_cast<CountingPane*>(a)->removals, 1);
    EXPECT_EQ(c->currentPane(), b);
    // Switching panes resizes the window over time. Ending the animation here makes the frame read
    // below the final one.
    c->finishResizeAnimation();
    const fw::Rect f = c->window()->frame();
    EXPECT_NEAR(f.origin.y + f.size.height, top, 1);
    EXPECT_NEAR(f.origin.x + f.size.width / 2, centre, 1);
    // 260 is the height of TestPaneB's view, so the chrome has been added outside it and not taken
    // from it.
    EXPECT_NEAR(c->window()->contentView()->frame().size.height, 260, 1);
    // A single subview shows that the previous pane's view was taken out when the new one went in.
    EXPECT_EQ(c->window()->contentView()->subviews().size(), 1u);

    // The toolbar item of the duplicate name reaches the first pane.
    c->selectionChanged(c->toolbar()->items()[2].get());
    EXPECT_EQ(c->currentPane(), a);
    c->window()->close();
    // One removal came from the switch to b, the second from closing.
    EXPECT_EQ(static_cast<CountingPane*>(a)->removals, 2);  // told on close, stays current
    EXPECT_EQ(c->currentPane(), a);

    fw::Window* window = c->window();
    c->open(nullptr);  // not loaded again
    EXPECT_EQ(c->window(), window);
    // The three updates are the first opening, the return from b and this reopening. A pane is
    // refreshed each time it is shown, even if it was already current.
    EXPECT_EQ(static_cast<CountingPane*>(a)->updates, 3);
    // Nibs are registered by name outside the controller, so they are removed by hand to keep them
    // from later tests.
    fw::Nib::unregisterNib("TestPaneA");
    fw::Nib::unregisterNib("TestPaneB");
    window->orderOut(nullptr);
}

TEST(OrvPreferenceWindow, EmptyWindowWithoutPanes)
{
    auto c = OrvPreferenceWindowController::controller();
    c->open(nullptr);
    ASSERT_NE(c->window(), nullptr);
    EXPECT_EQ(c->window()->title(), QStringLiteral("Preferences"));
    EXPECT_TRUE(c->toolbar()->items().empty());
    EXPECT_EQ(c->currentPane(), nullptr);
    // With no toolbar item to select, the call has to leave the window empty.
    c->selectionChanged(c.get());
    EXPECT_TRUE(c->window()->contentView()->subviews().empty());
    c->window()->orderOut(nullptr);
}

TEST(OVAutoUpdatePrefPane, ShowsAndWritesTheSharedDefaults)
{
    // This comes before the pane is made, since the pane reads and writes the standard defaults
    // and the states below rely on nothing being stored yet.
    fw::UserDefaults::useIsolatedStore();
    auto c = OrvPreferenceWindowController::controller();
    auto* pane = static_cast<OVAutoUpdatePrefPane*>(c->addAutoUpdatePrefPane());
    EXPECT_EQ(pane->nibName(), "OVAutoUpdatePrefPane.nib");
    EXPECT_EQ(pane->paneName(), "Updates");
    ASSERT_NE(pane->icon(), nullptr);
    pane->update();
    // The stored key is the negative of the box: with DontCheckForUpdates unset the box is on, and
    // the click below that turns it off stores true.
    EXPECT_EQ(pane->checkForUpdatesCheckBox->state(), 1);
    EXPECT_EQ(pane->accpetsBetasCheckBox->state(), 0);
    EXPECT_EQ(pane->sendAnonymousSystemProfileCheckBox->state(), 0);
    EXPECT_EQ(pane->lastUpdateCheckTextField->stringValue(), "Last check: Never");

    fw::UserDefaults& d = fw::UserDefaults::standardUserDefaults();
    pane->checkForUpdatesCheckBox->performClick(nullptr);
    EXPECT_TRUE(d.boolForKey("DontCheckForUpdates"));
    pane->accpetsBetasCheckBox->performClick(nullptr);
    EXPECT_TRUE(d.boolForKey("acceptBetaUpdates"));
    pane->sendAnonymousSystemProfileCheckBox->performClick(nullptr);
    EXPECT_TRUE(d.boolForKey("sendAnonymousSystemProfile"));
    pane->sendAnonymousSystemProfileCheckBox->performClick(nullptr);
    EXPECT_FALSE(d.boolForKey("sendAnonymousSystemProfile"));
    const double due = d.objectForKey("profile_time").toDate().secondsSinceReferenceDate;
    // The difference is in seconds, 182 days of 86400, with 5 seconds allowed for the time the
    // test itself takes.
    EXPECT_NEAR(due - fw::Date::now().secondsSinceReferenceDate, 15724800, 5);
    pane->sendAnonymousSystemProfileCheckBox->performClick(nullptr);  // on again: the date stays
    EXPECT_EQ(d.objectForKey("profile_time").toDate().secondsSinceReferenceDate, due);

    // Built in the system time zone, so that the text shows 05:06:07 whatever zone the machine
    // runs in.
    d.setObject(fw::Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::systemTimeZone())),
                "lastUpdateCheckDate");
    pane->update();
    // Off now, because update() reads back the true that the first click stored under
    // DontCheckForUpdates.
    EXPECT_EQ(pane->checkForUpdatesCheckBox->state(), 0);
    EXPECT_TRUE(pane->lastUpdateCheckTextField->stringValue().startsWith("Last check: 4 Mar"));
    EXPECT_TRUE(pane->lastUpdateCheckTextField->stringValue().endsWith("05:06:07"));

    registerPaneNib("TestGeneral", 500, 180);
    c->addPreferencePaneFromNibFileNamed("TestGeneral", "General", fw::Image::imageNamed("Lock"));
    c->open(nullptr);
    c->toolbar()->setSelectedItemIdentifier(pane->nibName());
    c->selectionChanged(c.get());
    c->finishResizeAnimation();
    EXPECT_EQ(c->currentPane(), pane);
    // Lets the window draw before the picture is taken.
    fw::RunLoop::main().runFor(0.2);
    saveShot(c->window(), "preferences-update-pane.png");
    fw::Nib::unregisterNib("TestGeneral");
    c->window()->orderOut(nullptr);
}

TEST(OrvPreferenceWindow, ResizeIsAnimatedToTheTargetFrame)
{
    registerPaneNib("TestSmall", 300, 120);
    registerPaneNib("TestLarge", 460, 320);
    auto c = OrvPreferenceWindowController::controller();
    c->addPreferencePaneFromNibFileNamed("TestSmall", "Small", {});
    c->addPreferencePaneFromNibFileNamed("TestLarge", "Large", {});
    c->open(nullptr);
    fw::RunLoop::main().runFor(0.05);
    ASSERT_TRUE(c->window()->isVisible());
    const fw::Rect start = c->window()->frame();
    c->selectionChanged(c->toolbar()->items()[1].get());
    // Compared exactly and before the run loop turns again, so a resize done at once would fail
    // here.
    EXPECT_EQ(c->window()->frame(), start);  // nothing jumps at once
    // The wait ends as soon as the width has gone from 300 to 460, or fails after 2 seconds.
    // Unlike the first tests, the animation runs by itself here.
    ASSERT_TRUE(fw::RunLoop::main().runFor(2, [&] { return c->window()->frame().size.width >= 460; }));
    fw::RunLoop::main().runFor(0.05);
    const fw::Rect end = c->window()->frame();
    EXPECT_NEAR(c->window()->contentView()->frame().size.height, 320, 1);
    EXPECT_NEAR(end.origin.y + end.size.height, start.origin.y + start.size.height, 1);
    EXPECT_NEAR(end.origin.x + end.size.width / 2, start.origin.x + start.size.width / 2, 1);
    fw::Nib::unregisterNib("TestSmall");
    fw::Nib::unregisterNib("TestLarge");
    c->window()->orderOut(nullptr);
}
