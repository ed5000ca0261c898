// The first thing a person does: a blank document from the welcome window, its plan on the screen,
// Ctrl+W closing it again without a question since nothing was changed.
#include "RoadFixture.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/FloorPlan/FloorView.h"

#include <QtWidgets/QWidget>

namespace {
// Pixels of the document's camera symbol, the one thing an empty plan draws: clearly blue.
int bluePixels(const QImage& shot, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            n += qBlue(p) > qRed(p) + 60 && qBlue(p) > qGreen(p) + 30;
        }
    return n;
}
}  // namespace

class RoadNewDocument : public RoadTest {};

TEST_F(RoadNewDocument, ABlankDocumentFromTheWelcomeWindowShowsItsPlanAndClosesUnasked)
{
    drive([&](RoadDriver& d) {
        // The welcome window comes up at launch, in front.
        const QPointer<QWidget> welcome = welcomeWindow();
        ASSERT_TRUE(d.waitForWindow(welcome)) << "no welcome window at launch";
        EXPECT_TRUE(d.frontWindowTitle().startsWith(QStringLiteral("Welcome to Domovia")))
            << d.frontWindowTitle().toStdString();
        const QImage before = d.grabScreen();
        RoadDriver::saveShot(before, QStringLiteral("RoadNewDocument-welcome"));

        // Its Blank Document button opens an untitled document window in its place.
        const QRect blank = d.screenRect(blankDocumentButton());
        ASSERT_FALSE(blank.isEmpty());
        d.clickAt(blank.center());
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; })) << "Blank Document opened no document";
        MyDocument* doc = document(0);
        const QPointer<QWidget> window = documentWindow(doc);
        ASSERT_TRUE(d.waitForWindow(window)) << "the document has no window on the screen";
        EXPECT_TRUE(d.waitForWindowToClose(welcome)) << "the welcome window stayed";
        EXPECT_TRUE(d.xWindowTitle(window).startsWith(QStringLiteral("Untitled"))) << d.xWindowTitle(window).toStdString();
        EXPECT_TRUE(d.frontWindowTitle().startsWith(QStringLiteral("Untitled"))) << d.frontWindowTitle().toStdString();

        // The plan is on the screen: the window is a picture, not one colour; where the plan view
        // is, the screen shows the plan's own background (as the view paints it, and not what was
        // there before) with the camera symbol on it.
        const QRect plan = d.planAreaRect(doc).adjusted(4, 4, -4, -4);
        ASSERT_FALSE(plan.isEmpty());
        const QColor paper = d.onMain([&] {
            const QImage own = doc->planView()->widget()->grab().toImage();
            return roadpixels::commonest(own, own.rect());
        });
        EXPECT_LT(roadpixels::shareOf(before, plan, paper), 0.5) << "the plan's colour was there before the window";
        const QRect windowRect = d.screenRect(window);
        const QImage shot = d.waitForScreen([&](const QImage& s) {
            return roadpixels::shareOf(s, plan, paper) > 0.9 && bluePixels(s, plan) > 20;
        });
        RoadDriver::saveShot(shot, QStringLiteral("RoadNewDocument-document"));
        EXPECT_GT(roadpixels::colourCount(shot, windowRect), 50) << "the window shows (nearly) one colour";
        EXPECT_EQ(roadpixels::commonest(shot, plan).rgb(), paper.rgb()) << "the plan area shows another colour";
        EXPECT_GT(roadpixels::shareOf(shot, plan, paper), 0.9);
        EXPECT_GT(bluePixels(shot, plan), 20) << "no camera symbol in the plan";
        // The middle of the part of the plan in view is drawn at the middle of the plan area.
        const QPoint middle = d.planPointToScreen(doc, d.onMain([&] {
            const fw::Rect r = doc->planView()->visiblePartOfModelRect();
            return fw::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        }));
        EXPECT_LE((middle - d.planAreaRect(doc).center()).manhattanLength(), 4)
            << middle.x() << "," << middle.y() << " against the plan area's middle";

        // Ctrl+W, as keys, closes the unchanged document without a question; the welcome window
        // comes back since no document is left.
        EXPECT_FALSE(documentEdited(doc));
        d.keyChord(QStringLiteral("Ctrl+W"));
        EXPECT_TRUE(d.waitUntil([&] { return documentCount() == 0 || d.visibleDialog(); }));
        EXPECT_EQ(d.visibleDialog(), nullptr) << "a question came up for an unchanged document";
        EXPECT_EQ(documentCount(), 0);
        EXPECT_TRUE(d.waitForWindowToClose(window)) << "the document window stayed";
        EXPECT_TRUE(d.waitForWindow(welcomeWindow())) << "no welcome window after the last document closed";
        EXPECT_FALSE(programEnded());
    });
}
