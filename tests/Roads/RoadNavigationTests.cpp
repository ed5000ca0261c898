// Keys and looking around: Ctrl+, opens the preferences, a click on a wall in the 3D view leaves the
// arrow keys walking, choosing a navigation mode leaves the title unmarked.
#include "RoadFixture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"
#include "tests/support/TestPaths.h"

#include "Classes/3D/View/BarGL.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace {
// Drives the application through screen-level clicks and keys, then checks the result in window
// counts, camera position, selection and screen pixels. The test bodies run inside drive(), and
// the widget and document state they read directly is fetched through onMain. Each test stores its
// document in the fixture's doc before it uses the camera, view and selection helpers, since those
// work on that member. Actions are followed by a bounded wait for their effect, so a later step
// starts from a known state. This helper counts the visible top-level windows for the preferences
// test.
int roadShownWindows(RoadDriver& d)
{
    return d.onMain([] {
        int n = 0;
        // The comparison adds 0 or 1. Popups and tool tips are left out because they come and go
        // by themselves and would upset a comparison of counts before and after a key.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
        return n;
    });
}
}  // namespace

// Binds the shared road helpers to one document, so that the tests need not pass it along. The
// helpers read doc at the time of the call, so it must be assigned first.
class RoadNavigation : public RoadTest {
protected:
    CameraRep* camera(RoadDriver& d)
    {
        // The cast yields null when the building's camera is of another type. The pointer is
        // borrowed: the building's references keep the object.
        return d.onMain([&] { return dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get()); });
    }
    fw::Point cameraCenter(RoadDriver& d) { return roadCameraCenter(d, doc); }
    float cameraTurn(RoadDriver& d) { return roadCameraTurn(d, doc); }
    QRect view3D(RoadDriver& d) { return roadView3DRect(d, doc); }
    int selectionCount(RoadDriver& d) { return roadSelectionCount(d, doc); }
    void waitForStillCamera(RoadDriver& d) { roadWaitForStillCamera(d, doc); }
    // The first view of the class in the document window.
    template <class T>
    T* findView(RoadDriver& d)
    {
        // Without a window controller or a window the search starts from null rather than
        // dereferencing it. Callers assert on the result before they use it.
        return d.onMain([&]() -> T* {
            auto* w = doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
            return roadFindView<T>(w ? w->contentView() : nullptr);
        });
    }
    // Null at the start of each test, as GoogleTest builds a new fixture object for every one.
    MyDocument* doc = nullptr;
};

TEST_F(RoadNavigation, CtrlCommaOpensThePreferencesWhereverTheKeysAre)
{
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QRect area = view3D(d);
        ASSERT_FALSE(area.isEmpty());
        // The plan, the 3D view and the library's search field in turn have the keys.
        const QRect plan = d.planAreaRect(doc);
        const QRect search = d.onMain([&] {
            return roadShownWidgetRect<QLineEdit>([](QLineEdit* e) { return e->placeholderText() == QLatin1String("Search"); });
        });
        ASSERT_FALSE(search.isEmpty()) << "no search field in the library";
        // Points are in screen coordinates. In a plan 600 wide, the first lies 300 from its left
        // edge and 40 below its top, so the click lands near the upper edge and not in the middle.
        const std::vector<std::pair<const char*, QPoint>> places = {
            {"the plan", plan.topLeft() + QPoint(plan.width() / 2, 40)},
            {"the 3D view", QPoint(area.center().x(), area.top() + 30)},
            {"the library's search field", search.center()},
        };
        for (const auto& [where, at] : places) {
            // Adds the place's name to a failure inside this pass, which would otherwise not tell
            // which of the three had the keys.
            SCOPED_TRACE(where);
            d.clickAt(at);
            // Counted after the click and anew in each pass, so the checks depend only on the
            // change and not on how many windows the application has open.
            const int before = roadShownWindows(d);
            d.keyChord(QStringLiteral("Ctrl+,"));
            ASSERT_TRUE(d.waitUntil([&] { return roadShownWindows(d) > before; }, 15)) << "no preferences window came up";
            RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-preferences"));
            // Its pane of general settings shows.
            EXPECT_TRUE(d.onMain([] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible())
                        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                            if (b->isVisible() && b->text() == QLatin1String("Factory Settings"))
                                return true;
                return false;
            })) << "no preferences show";
            d.keyChord(QStringLiteral("Ctrl+W"));
            // Waiting for the exact earlier count makes sure the preferences are gone before the
            // next place is clicked. A failure here leaves the whole lambda, so the remaining
            // places are not tried.
            ASSERT_TRUE(d.waitUntil([&] { return roadShownWindows(d) == before; }, 15)) << "Ctrl+W left the preferences open";
        }
    });
}

TEST_F(RoadNavigation, AfterAClickOnAWallIn3DTheArrowKeysWalk)
{
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // A room round the camera: the 3D view looks at one of its walls.
        const fw::Point eye = cameraCenter(d);
        // The corner is half the room's size away from the camera, which puts the camera in the
        // middle. With the eye at (500, 400) the room runs from (300, 250) to (700, 550).
        roadDrawRoom(d, doc, fw::Point(eye.x - 200, eye.y - 150), 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";
        const QRect area = view3D(d);
        ASSERT_FALSE(area.isEmpty());
        // A camera still moving would shift what lies under the middle of the view before the
        // click.
        waitForStillCamera(d);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-room"));
        // Empty plan space first: nothing selected.
        d.keyChord(QStringLiteral("Escape"));
        // The middle of the 3D view looks at the room's far wall.
        d.clickAt(area.center());
        ASSERT_TRUE(d.waitUntil([&] { return selectionCount(d) == 1; }, 15)) << "the click selected no wall";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-wall-clicked"));
        // The starting point and picture are taken only once the camera rests, so that movement
        // left over from the click cannot pass for walking.
        waitForStillCamera(d);
        const fw::Point before = cameraCenter(d);
        const QImage was = d.grabScreen().copy(area);
        // Held as a person holds it, until the camera has gone 20 cm.
        const auto walked = [&] {
            const fw::Point now = cameraCenter(d);
            // Straight-line distance in the plan, so the walking direction does not matter. A move
            // of 12 by 16 gives exactly 20 and is not yet enough.
            return std::hypot(now.x - before.x, now.y - before.y) > 20;
        };
        EXPECT_TRUE(d.holdKeyUntil(QStringLiteral("Up"), walked, 15)) << "the arrow key did not walk";
        // The camera's position can change before the new picture reaches the screen, hence a wait
        // for differing pixels. The check after it reports the failure if they stay the same.
        const QImage shot = d.waitForScreen([&](const QImage& s) { return s.copy(area) != was; });
        RoadDriver::saveShot(shot, QStringLiteral("RoadNavigation-walked"));
        EXPECT_NE(shot.copy(area), was) << "the 3D view shows the same picture";
    });
}

TEST_F(RoadNavigation, ChoosingANavigationModeLeavesTheTitleUnmarked)
{
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        QPointer<QWidget> window = documentWindow(doc);
        // The later checks mean something only if the new document starts out unmarked.
        ASSERT_FALSE(documentEdited(doc));
        // Read from the window system's side, so the comparison covers the title as shown as well
        // as the document's own edited state.
        const QString title = d.xWindowTitle(window);
        fw::View* segments = findView<NavSegments>(d);
        ASSERT_NE(segments, nullptr) << "no navigation segments in the 3D bar";
        const QRect r = d.screenRect(segments);
        // The fly segment (the middle one of three).
        d.clickAt(QPoint(r.left() + r.width() / 2, r.center().y()));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return doc->navMode(); }) == 1; }, 15)) << "the fly mode was not chosen";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-fly"));
        // A mark could arrive after the mode has changed. Checking at once could pass too early.
        d.settle();
        EXPECT_FALSE(documentEdited(doc)) << "the document is marked as changed";
        EXPECT_EQ(d.xWindowTitle(window), title);
        // Back to walking by the first segment.
        d.clickAt(QPoint(r.left() + r.width() / 6, r.center().y()));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return doc->navMode(); }) == 0; }, 15));
        d.settle();
        EXPECT_FALSE(documentEdited(doc));
        EXPECT_EQ(d.xWindowTitle(window), title);
    });
}

TEST_F(RoadNavigation, TheBarKeepsItsSegmentsWhileTheLibraryIsInItsOwnWindow)
{
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        SunlightSegments* sun = findView<SunlightSegments>(d);
        ForcedOpacitySegments* opacity = findView<ForcedOpacitySegments>(d);
        ASSERT_NE(sun, nullptr);
        ASSERT_NE(opacity, nullptr);
        // Sizes and pictures are recorded while the library is still in the document window, as
        // the reference for the comparison after it has left.
        const QRect sunRect = d.screenRect(sun), opacityRect = d.screenRect(opacity);
        ASSERT_FALSE(sunRect.isEmpty());
        ASSERT_FALSE(opacityRect.isEmpty());
        const QImage sunWas = d.grab(sunRect), opacityWas = d.grab(opacityRect);
        // The library's own context menu, on its background below the cells.
        LibraryBackground* library = findView<LibraryBackground>(d);
        ASSERT_NE(library, nullptr);
        const QRect pane = d.screenRect(library);
        d.clickAt(QPoint(pane.center().x(), pane.bottom() - 120), Qt::RightButton);
        QMenu* menu = d.openPopupMenu();
        ASSERT_NE(menu, nullptr) << "no context menu";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-library-menu"));
        const QString item = QStringLiteral("Open Library in Own Window");
        ASSERT_TRUE(d.menuItemTitles(menu).contains(item)) << d.menuItemTitles(menu).join(QLatin1String(" | ")).toStdString();
        d.clickAt(d.menuItemRect(menu, item).center());
        // The library's window must be up before the click into the plan, or it could come to the
        // front afterwards and cover the bar.
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleWindowTitles().contains(QStringLiteral("Library")); }, 15))
            << d.visibleWindowTitles().join(QLatin1String(" | ")).toStdString();
        // The document window in front again, as a person clicks into its plan.
        const QRect plan = d.planAreaRect(doc);
        d.clickAt(plan.topLeft() + QPoint(plan.width() / 2, 40));
        const QImage shot = d.grabScreen();
        RoadDriver::saveShot(shot, QStringLiteral("RoadNavigation-library-separate"));
        ASSERT_TRUE(d.onMain([&] { return sun->window() && !sun->isHiddenOrHasHiddenAncestor(); })) << "the day and night segments are gone";
        // Only the sizes are compared, since the bar may lie elsewhere once the library has left.
        // The pictures below are likewise grabbed at the new positions.
        EXPECT_EQ(d.screenRect(sun).size(), sunRect.size());
        EXPECT_EQ(d.screenRect(opacity).size(), opacityRect.size());
        // Drawn as before: their icons still show.
        EXPECT_EQ(d.grab(d.screenRect(sun)), sunWas) << "the day and night segments look different";
        EXPECT_EQ(d.grab(d.screenRect(opacity)), opacityWas) << "the opacity segments look different";
    });
}

TEST_F(RoadNavigation, TheWholeHouseSeenFromOutsideInTwoActions)
{
    // Removes the folder when it goes out of scope. Declared outside the driven part, it outlasts
    // the work on the plan in it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Flat.domovia"));
    // The test opens a copy, so nothing it does can alter the sample that other tests may read.
    ASSERT_TRUE(roadCopyPackage(QDir(testResourcesDir()).filePath(QStringLiteral("Samples/sample_1.domovia")), path));
    launch({path});
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; }, 60)) << "the plan did not open";
        doc = document(0);
        ASSERT_TRUE(d.waitForWindow(documentWindow(doc)));
        const QRect area = view3D(d);
        ASSERT_FALSE(area.isEmpty());
        waitForStillCamera(d);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-flat-opened"));
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), QStringLiteral("Reset Camera")));
        waitForStillCamera(d);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-flat-reset"));
        // Action one: everything selected; action two: the fly round it.
        const QRect plan = d.planAreaRect(doc);
        // Gives the plan the keys, so that Ctrl+A goes to it. The point is 8 pixels in from the
        // corner.
        d.clickAt(plan.topLeft() + QPoint(8, 8));
        d.keyChord(QStringLiteral("Ctrl+A"));
        ASSERT_TRUE(d.waitUntil([&] { return selectionCount(d) > 5; }, 15)) << "Select All selected " << selectionCount(d);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), QStringLiteral("Fly Around Selection")));
        CameraRep* cam = camera(d);
        // The start has to be seen first. Otherwise the wait for the end could succeed at once,
        // before the camera has begun to move.
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return cam->isAnimating(); }); }, 15)) << "no fly round began";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadNavigation-flat-flying"));
        ASSERT_TRUE(d.waitUntil([&] { return !d.onMain([&] { return cam->isAnimating(); }); }, 30)) << "the fly round did not end";
        waitForStillCamera(d);
        const QImage shot = d.grabScreen();
        RoadDriver::saveShot(shot, QStringLiteral("RoadNavigation-flat-overview"));
        // The camera stands outside the house and faces its middle.
        fw::Rect house;
        for (const fw::Rect& w : roadWallBands(d, doc))
            house = house.size.width > 0 ? fw::unionRect(house, w) : w;
        ASSERT_GT(house.size.width, 500);
        const fw::Point eye = cameraCenter(d);
        EXPECT_FALSE(fw::pointInRect(eye, house)) << "the camera is inside the house";
        const double ux = house.midX() - eye.x, uz = house.midY() - eye.y;
        // Turns the direction to the middle into the camera's scale, where 0 faces negative y and
        // 90 faces positive x. For a middle straight along positive x, atan2 gives 0 and the sum
        // 450 becomes 90. Adding 360 keeps the value positive for fmod.
        const double toMiddle = std::fmod(std::atan2(uz, ux) * 180 / M_PI + 360 + 90, 360);
        // The remainder takes the short way round the circle: 350 against a turn of 10 differs by
        // 340, which becomes -20 and so 20 degrees.
        const double off = std::fabs(std::remainder(toMiddle - cameraTurn(d), 360));
        EXPECT_LT(off, 15) << "the camera looks " << off << " degrees away from the house";
        // What a person sees: the house across the middle of the picture, not sky or ground alone.
        const QColor sky(shot.pixel(area.left() + 4, area.top() + 4));
        const QRect band(area.left(), area.center().y() - 20, area.width(), 40);
        EXPECT_LT(roadpixels::shareOf(shot, band, sky, 12), 0.2);
        // Catches what the sky check cannot, such as bare ground or one wall filling the strip. It
        // measures the strip's own commonest colour, whatever that is.
        EXPECT_LT(roadpixels::shareOf(shot, band, roadpixels::commonest(shot, band), 12), 0.5) << "one colour fills the middle";
    });
}
