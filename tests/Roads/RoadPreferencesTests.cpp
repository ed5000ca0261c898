// A preference changed in the preferences window reaches the document window at once: the floor
// names the toolbar's floor pop-up shows follow the chosen naming while the preferences stay open
// (the ground floor keeps its name; the one above is floor 1 or floor 2). The window layout chosen
// there shapes the next document window: the library and the inspector side by side, or in one
// pane that shows one of them at a time.
#include "RoadFixture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Materials/LibraryController.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Window.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

class RoadPreferences : public RoadTest {
protected:
    // The shown window with the preferences' "Factory Settings" button.
    QWidget* preferencesWindow(RoadDriver& d)
    {
        return d.onMain([]() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                        if (b->isVisible() && b->text() == QLatin1String("Factory Settings"))
                            return w;
            return nullptr;
        });
    }
    QRect buttonOf(RoadDriver& d, QWidget* window, const QString& title)
    {
        return d.onMain([&] {
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == title)
                    return QRect(b->mapToGlobal(QPoint()), b->size());
            return QRect();
        });
    }
    // The preferences opened with Ctrl+, on the pane of the button's title.
    QWidget* openPane(RoadDriver& d, const QString& paneTitle)
    {
        d.keyChord(QStringLiteral("Ctrl+,"));
        QWidget* prefs = nullptr;
        if (!d.waitUntil([&] { return (prefs = preferencesWindow(d)) != nullptr; }))
            return nullptr;
        const QRect pane = buttonOf(d, prefs, paneTitle);
        if (pane.isEmpty())
            return nullptr;
        d.clickAt(pane.center());
        return prefs;
    }
    // Waits until the pop-up stands still: the window grows to the pane after its button is clicked.
    void waitStill(RoadDriver& d, QPointer<QWidget> popUp)
    {
        QRect last;
        for (int still = 0, i = 0; still < 2 && i < 50; ++i) {
            d.waitUntil([] { return false; }, 0.2);
            const QRect now = d.screenRect(popUp);
            still = !now.isEmpty() && now == last ? still + 1 : 0;
            last = now;
        }
    }
    // The shown pop-up of the window that offers the item.
    QPointer<QWidget> popUpOffering(RoadDriver& d, QWidget* window, const QString& item)
    {
        return d.onMain([&]() -> QWidget* { return roadComboOffering(window, item); });
    }
};

TEST_F(RoadPreferences, TheFloorNamesChosenInThePreferencesShowOnTheToolbarAtOnce)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Duplicate Current Floor")));
        ASSERT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors).startsWith(QLatin1String("Floor 1")); }))
            << "the new floor above shows as " << d.popUpTitle(floors).toStdString();

        QWidget* prefs = openPane(d, QStringLiteral("Floors"));
        ASSERT_NE(prefs, nullptr) << "no preferences window with a Floors pane came up";
        const QString american = QStringLiteral("1st floor, 2nd floor, …");
        const QString european = QStringLiteral("Ground floor, 1st floor, …");
        QPointer<QWidget> naming;
        ASSERT_TRUE(d.waitUntil([&] { return (naming = popUpOffering(d, prefs, american)) != nullptr; }))
            << "the Floors pane shows no choice of floor names";
        waitStill(d, naming);
        ASSERT_TRUE(d.choosePopUpItem(naming, american));
        EXPECT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors).startsWith(QLatin1String("Floor 2")); }))
            << "with American names the floor pop-up shows " << d.popUpTitle(floors).toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadPreferences-american-names"));

        ASSERT_TRUE(d.choosePopUpItem(naming, european));
        EXPECT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors).startsWith(QLatin1String("Floor 1")); }))
            << "back with European names the floor pop-up shows " << d.popUpTitle(floors).toStdString();
        d.keyChord(QStringLiteral("Ctrl+W"));
        EXPECT_TRUE(d.waitUntil([&] { return preferencesWindow(d) == nullptr; })) << "Ctrl+W left the preferences open";
    });
}

TEST_F(RoadPreferences, TheOnePaneLayoutShowsTheLibraryAndTheInspectorInTurnInTheNextWindow)
{
    fw::LogCapture log;
    drive([&](RoadDriver& d) {
        MyDocument* first = openBlankDocument(d);
        ASSERT_NE(first, nullptr);
        // Where a pane is on the screen, empty while it is hidden.
        const auto shownRect = [&](MyDocument* doc, auto* view) {
            const bool shown = d.onMain([&] { return view && view->window() && !view->isHiddenOrHasHiddenAncestor(); });
            return shown ? d.screenRect(view) : QRect();
        };
        const auto library = [&](MyDocument* doc) {
            return d.onMain([&]() -> LibraryBackground* {
                auto* w = doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
                return roadFindView<LibraryBackground>(w ? w->contentView() : nullptr);
            });
        };
        const auto inspector = [&](MyDocument* doc) {
            return d.onMain([&] { return doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr; });
        };
        // The factory layout: both at once, side by side.
        const QRect lib0 = shownRect(first, library(first)), insp0 = shownRect(first, inspector(first));
        ASSERT_FALSE(lib0.isEmpty() || insp0.isEmpty()) << "the library and the inspector are not both shown";
        EXPECT_FALSE(lib0.intersects(insp0));

        QWidget* prefs = openPane(d, QStringLiteral("General"));
        ASSERT_NE(prefs, nullptr) << "no preferences window with a General pane came up";
        const QString onePane = QStringLiteral("Library and inspector in one pane");
        QPointer<QWidget> layout;
        ASSERT_TRUE(d.waitUntil([&] { return (layout = popUpOffering(d, prefs, onePane)) != nullptr; }))
            << "the General pane offers no window layout";
        waitStill(d, layout);
        ASSERT_TRUE(d.choosePopUpItem(layout, onePane));
        ASSERT_TRUE(d.waitUntil([&] { return d.popUpTitle(layout) == onePane; }));
        d.keyChord(QStringLiteral("Ctrl+W"));
        ASSERT_TRUE(d.waitUntil([&] { return preferencesWindow(d) == nullptr; })) << "Ctrl+W left the preferences open";

        // The open window takes the layout at once, and its 3D view still follows the plan: a room
        // drawn round the camera stands in front of it.
        ASSERT_TRUE(d.waitUntil([&] { return shownRect(first, library(first)).isEmpty() != shownRect(first, inspector(first)).isEmpty(); }))
            << "the open window kept the library and the inspector side by side";
        const QRect view = roadView3DRect(d, first);
        ASSERT_FALSE(view.isEmpty());
        const QImage empty = d.grab(view);
        roadRoomRoundTheEye(d, first, 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, first).size() == 4; })) << "the room was not drawn";
        const auto differs = [&](const QImage& now) {
            int changed = 0;
            for (int y = 0; y < now.height(); y += 4)
                for (int x = 0; x < now.width(); x += 4)
                    changed += now.pixel(x, y) != empty.pixel(x, y);
            return changed > (now.width() / 4) * (now.height() / 4) / 4;
        };
        EXPECT_TRUE(d.waitUntil([&] { return differs(d.grab(view)); })) << "the 3D view did not show the room drawn after the switch";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadPreferences-switched-room"));

        // The next window: one pane, which Show Inspector and Show Library turn over.
        const int before = documentCount();
        d.keyChord(QStringLiteral("Ctrl+N"));
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == before + 1; })) << "Ctrl+N made no document";
        MyDocument* second = document(before);
        ASSERT_TRUE(d.waitForWindow(documentWindow(second)));
        const auto shows = [&](bool wantLibrary) {
            return d.waitUntil([&] {
                const QRect lib = shownRect(second, library(second)), insp = shownRect(second, inspector(second));
                return wantLibrary ? !lib.isEmpty() && insp.isEmpty() : lib.isEmpty() && !insp.isEmpty();
            });
        };
        const bool libraryFirst = !shownRect(second, library(second)).isEmpty();
        ASSERT_TRUE(shows(libraryFirst)) << "the library and the inspector are both shown, or neither";
        const QImage firstView = d.grabScreen();
        RoadDriver::saveShot(firstView, QStringLiteral("RoadPreferences-one-pane"));
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), libraryFirst ? QStringLiteral("Show Inspector") : QStringLiteral("Show Library")));
        ASSERT_TRUE(shows(!libraryFirst)) << "the one pane did not turn over";
        const QImage turned = d.grabScreen();
        RoadDriver::saveShot(turned, QStringLiteral("RoadPreferences-one-pane-turned"));
        // What a person sees: the pane's picture changed.
        const QRect pane = shownRect(second, libraryFirst ? static_cast<fw::View*>(inspector(second)) : library(second));
        ASSERT_FALSE(pane.isEmpty());
        int changed = 0;
        for (int y = pane.top(); y <= pane.bottom(); y += 4)
            for (int x = pane.left(); x <= pane.right(); x += 4)
                changed += firstView.pixel(x, y) != turned.pixel(x, y);
        EXPECT_GT(changed, 20) << "the pane looks as before";
    });
    // The switch's icons are there and the rebuilt window is wired up: nothing to say.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}
