// Every way to zoom the plan: the toolbar's pop-up, the View menu, the keys and the wheel with
// Ctrl. Each changes the drawn scale of the plan (a room measured in pixels) to the step the
// pop-up then shows.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/FloorPlan/FloorView.h"

#include <cmath>
#include <functional>

// Drives the running program through its zoom controls and checks two things after each: the title
// the pop-up shows and the width of a drawn room on the screen. The width comes from scanning one
// pixel row of a screenshot for the paper colour, so the paper has to be sampled while the plan is
// still blank. The width at 100 % is the yardstick for the later steps, and each control starts
// from the zoom step the one before it left.
class RoadZoom : public RoadTest {
protected:
    // The room's drawn width: the run of pixels other than the paper through its middle.
    int drawnWidth(const QImage& shot, QPoint middle)
    {
        // A pixel counts as paper when its red, green and blue each differ by less than 10:
        // against a channel of 255, 246 is still paper and 245 is not.
        const auto bare = [&](int x) {
            const QRgb p = shot.pixel(x, middle.y());
            return std::abs(qRed(p) - paper.red()) < 10 && std::abs(qGreen(p) - paper.green()) < 10 &&
                   std::abs(qBlue(p) - paper.blue()) < 10;
        };
        // The middle pixel itself is not tested, so the result is at least 1, even on bare paper.
        // The run also ends at the edge of the image, so a room reaching past it measures too
        // narrow.
        int left = middle.x(), right = middle.x();
        while (left > 0 && !bare(left - 1))
            --left;
        while (right < shot.width() - 1 && !bare(right + 1))
            ++right;
        return right - left + 1;
    }

    QColor paper;
};

TEST_F(RoadZoom, ThePopUpTheViewMenuTheKeysAndTheWheelEachDrawThePlanAtTheStepThePopUpShows)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QPointer<QWidget> popUp = roadToolbarWidget(d, doc, QStringLiteral("Zoom"));
        ASSERT_NE(popUp, nullptr) << "no zoom pop-up on the toolbar";
        EXPECT_EQ(d.popUpTitle(popUp), QStringLiteral("100 %"));
        paper = roadpixels::commonest(d.grabScreen(), d.planAreaRect(doc));

        // A room of 300 × 200 cm in the middle of the plan in view.
        const fw::Point middle = d.onMain([&] {
            // Rounded so that the corners, 150 and 100 cm from the middle, fall on whole
            // centimetres.
            const fw::Rect r = doc->planView()->visiblePartOfModelRect();
            return fw::Point(std::round(r.origin.x + r.size.width / 2), std::round(r.origin.y + r.size.height / 2));
        });
        roadDrawRoom(d, doc, fw::Point(middle.x - 150, middle.y - 100), 300, 200);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";
        const fw::Point inside(middle.x, middle.y + 60);  // below the room's name and area

        const auto measure = [&](const QString& shotName) {
            // Worked out anew for each measurement, because a zoom moves the place where the same
            // plan point is drawn.
            const QPoint at = d.planPointToScreen(doc, inside);
            // No measured width can equal this 0, so the first shot is never accepted. Widths of
            // 300, 420, 420 end the wait at the third shot.
            int width = 0;
            const QImage shot = d.waitForScreen([&](const QImage& s) {
                const int w = drawnWidth(s, at);
                const bool steady = w == width;
                width = w;
                return steady;
            });
            RoadDriver::saveShot(shot, shotName);
            return width;
        };
        const int base = measure(QStringLiteral("RoadZoom-100"));
        ASSERT_GT(base, 100) << "the room is not drawn whole";

        const auto percent = [](const QString& title) { return QString(title).remove(QLatin1Char('%')).trimmed().toDouble(); };
        // Outside the room, which ends 150 to the right and 100 below the middle. It is converted
        // once, at 100 %, and stays the same spot on the screen for both wheel steps.
        const QPoint onPlan = d.planPointToScreen(doc, fw::Point(middle.x + 250, middle.y + 180));
        struct Control {
            const char* what;
            std::function<void()> use;
            const char* shows;
        };
        // The order matters: Zoom Out gives 150 % because the pop-up has just set 200 %. A failed
        // ASSERT in one of these lambdas leaves that lambda alone; the checks in the loop still
        // run.
        const std::vector<Control> controls = {
            {"the pop-up's 200 %", [&] { ASSERT_TRUE(d.choosePopUpItem(popUp, QStringLiteral("200 %"))); }, "200 %"},
            {"View > Zoom Out", [&] { ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), QStringLiteral("Zoom Out"))); }, "150 %"},
            {"View > Zoom In", [&] { ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), QStringLiteral("Zoom In"))); }, "200 %"},
            {"View > Actual Size", [&] { ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), QStringLiteral("Actual Size"))); }, "100 %"},
            {"Ctrl+-", [&] { d.keyChord(QStringLiteral("Ctrl+-")); }, "75 %"},
            {"Ctrl++", [&] { d.keyChord(QStringLiteral("Ctrl++")); }, "100 %"},
            {"Ctrl and the wheel up", [&] {
                 d.moveTo(onPlan);
                 d.holdModifiers(Qt::ControlModifier);
                 d.scrollAt(onPlan, 1);
                 // Ctrl is let go again, or it would still be down for the controls that follow.
                 d.releaseModifiers(Qt::ControlModifier);
             }, "150 %"},
            {"Ctrl and the wheel down", [&] {
                 d.moveTo(onPlan);
                 d.holdModifiers(Qt::ControlModifier);
                 d.scrollAt(onPlan, -1);
                 d.releaseModifiers(Qt::ControlModifier);
             }, "100 %"},
            {"the pop-up's 50 %", [&] { ASSERT_TRUE(d.choosePopUpItem(popUp, QStringLiteral("50 %"))); }, "50 %"},
        };
        for (const Control& control : controls) {
            SCOPED_TRACE(control.what);
            const QString before = d.popUpTitle(popUp);
            control.use();
            const QString shows = QString::fromLatin1(control.shows);
            EXPECT_TRUE(d.waitUntil([&] { return d.popUpTitle(popUp) == shows; }, 10))
                << "the pop-up shows " << d.popUpTitle(popUp).toStdString() << " after " << before.toStdString();
            const int width = measure(QStringLiteral("RoadZoom-%1").arg(QString::fromLatin1(control.what)).replace(QLatin1Char(' '), QLatin1Char('-')));
            // With a base of 400 pixels, 150 % expects 600 and allows 3 + 12 = 15 either way; the
            // fixed 3 keeps the margin from shrinking too far at small widths.
            const double expected = base * percent(shows) / 100.0;
            EXPECT_NEAR(width, expected, 3 + expected * 0.02) << "the room is drawn " << width << " pixels wide at " << shows.toStdString();
        }
    });
}
