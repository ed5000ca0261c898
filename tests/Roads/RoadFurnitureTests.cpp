// A piece of furniture from the library: dragged onto the plan, moved, turned by its handle, and
// each step undone and redone from the Edit menu and by the keys, the plan showing it where each
// step left it.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"

#include <QtWidgets/QMenu>

#include <cmath>
#include <optional>

namespace {

struct RoadPlace {
    fw::Point centre;
    bool turned = false;  // a quarter turn from the way the library puts it
};

double roadAngleOff(float rotation, double quarterTurns)
{
    const double off = std::fmod(std::fabs(double(rotation) - 90.0 * quarterTurns) + 360.0, 180.0);
    return std::min(off, 180.0 - off);
}

}  // namespace

class RoadFurnitureSteps : public RoadTest {
protected:
    // The share of the plan's pixels in a square of side cm around a plan point that show something
    // other than the paper.
    double drawnShare(RoadDriver& d, MyDocument* doc, const QImage& shot, fw::Point at, double sideCm)
    {
        return roadDrawnShare(d, doc, shot, paper, at, sideCm);
    }

    // The piece is drawn at the place: its middle is covered, the band beside it that only the
    // turned piece covers is covered when turned and bare otherwise, and the place left is bare.
    ::testing::AssertionResult drawnAt(RoadDriver& d, MyDocument* doc, const RoadPlace& place,
                                       const std::optional<fw::Point>& left, const QString& shotName)
    {
        // Beside the middle, past the short half and within the long half of the piece: covered
        // along its long side only, which lies across the screen or down it.
        const double beyond = (std::max(size.width, size.height) + std::min(size.width, size.height)) / 4;
        const bool across = longAcross != place.turned;
        const fw::Point side = across ? fw::Point(place.centre.x + beyond, place.centre.y)
                                      : fw::Point(place.centre.x, place.centre.y + beyond);
        const fw::Point off = across ? fw::Point(place.centre.x, place.centre.y + beyond)
                                     : fw::Point(place.centre.x + beyond, place.centre.y);
        const double band = std::fabs(size.width - size.height) / 6;
        QImage shot;
        const auto passes = [&](const QImage& s) {
            const bool middle = drawnShare(d, doc, s, place.centre, 30) > 0.5;
            const bool sideOk = drawnShare(d, doc, s, side, band) > 0.5 && drawnShare(d, doc, s, off, band) < 0.05;
            const bool leftOk = !left || drawnShare(d, doc, s, *left, 30) < 0.05;
            return middle && sideOk && leftOk;
        };
        shot = d.waitForScreen(passes, 15);
        RoadDriver::saveShot(shot, shotName);
        if (passes(shot))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "middle " << drawnShare(d, doc, shot, place.centre, 30) << ", along " << drawnShare(d, doc, shot, side, band)
               << ", across " << drawnShare(d, doc, shot, off, band)
               << (left ? QStringLiteral(", where it was %1").arg(drawnShare(d, doc, shot, *left, 30)).toStdString() : std::string());
    }

    ::testing::AssertionResult modelAt(RoadDriver& d, MyDocument* doc, const std::optional<RoadPlace>& place)
    {
        const std::vector<RoadPiece> pieces = roadFurniture(d, doc);
        if (!place)
            return pieces.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << pieces.size() << " pieces";
        if (pieces.size() != 1)
            return ::testing::AssertionFailure() << pieces.size() << " pieces";
        const RoadPiece& p = pieces[0];
        const double off = std::hypot(p.centre.x - place->centre.x, p.centre.y - place->centre.y);
        const double turn = roadAngleOff(p.rotation, place->turned ? 1 : 0);
        if (off < 3 && turn < 3)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at " << p.centre.x << "," << p.centre.y << " turned " << p.rotation << ", "
                                             << off << " cm from " << place->centre.x << "," << place->centre.y;
    }

    // Nothing selected, so that no handle is drawn over what the checks look at.
    void clickPaper(RoadDriver& d, MyDocument* doc, fw::Point at)
    {
        // An undo selects what it brought back once it is drawn: click again until nothing is.
        for (int i = 0; i < 3; ++i) {
            d.clickAt(d.planPointToScreen(doc, at));
            if (d.waitUntil([&] { return roadRotateHandles(d, doc).empty(); }, 3))
                return;
        }
    }

    QColor paper;
    fw::Size size;
    bool longAcross = false;  // the piece as dropped lies with its long side across the screen
};

TEST_F(RoadFurnitureSteps, APieceDraggedFromTheLibraryIsMovedTurnedAndEachStepUndoneAndRedone)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        const fw::Point empty(o.x + 700, o.y + 500);
        paper = roadpixels::commonest(d.grabScreen(), d.planAreaRect(doc));

        // Dropped from the library.
        const fw::Point dropAt(o.x + 150, o.y + 150);
        roadDragFromLibrary(d, doc, roadPiecePath(), dropAt);
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == 1; })) << "the drop put nothing on the plan";
        const RoadPiece dropped = roadFurniture(d, doc)[0];
        EXPECT_EQ(dropped.path, roadPiecePath());
        EXPECT_LT(std::hypot(dropped.centre.x - dropAt.x, dropped.centre.y - dropAt.y), 60) << "not where it was dropped";
        size = dropped.size;
        ASSERT_GT(std::fabs(size.width - size.height), 20) << "a square piece shows no turn";
        const RoadPlace first{dropped.centre, false};
        const QPoint firstOnScreen = d.planPointToScreen(doc, first.centre);
        clickPaper(d, doc, empty);
        {
            // Which way the dropped piece lies, from what the plan shows of it.
            const double beyond = (size.width + size.height) / 4, band = std::fabs(size.width - size.height) / 6;
            const QImage shot = d.waitForScreen([&](const QImage& s) { return drawnShare(d, doc, s, first.centre, 30) > 0.5; });
            longAcross = drawnShare(d, doc, shot, fw::Point(first.centre.x + beyond, first.centre.y), band) > 0.5;
        }
        EXPECT_TRUE(drawnAt(d, doc, first, std::nullopt, QStringLiteral("RoadFurnitureSteps-dropped")));

        // Moved by dragging it.
        const RoadPlace second{fw::Point(first.centre.x + 300, first.centre.y + 100), false};
        d.drag(firstOnScreen, d.planPointToScreen(doc, second.centre), 12);
        ASSERT_TRUE(d.waitUntil([&] { return modelAt(d, doc, second); })) << modelAt(d, doc, second).message();

        // Turned a quarter by its rotate handle, dragged round the middle.
        const std::vector<fw::Point> handles = roadRotateHandles(d, doc);
        ASSERT_FALSE(handles.empty()) << "the moved piece is not selected or shows no rotate handle";
        const fw::Point h = handles.back();
        const fw::Point c = second.centre;
        const fw::Point turnedTo(c.x - (h.y - c.y), c.y + (h.x - c.x));
        d.drag(d.planPointToScreen(doc, h), d.planPointToScreen(doc, turnedTo), 16);
        const RoadPlace third{c, true};
        ASSERT_TRUE(d.waitUntil([&] { return modelAt(d, doc, third); })) << modelAt(d, doc, third).message();
        clickPaper(d, doc, empty);
        EXPECT_TRUE(drawnAt(d, doc, third, first.centre, QStringLiteral("RoadFurnitureSteps-turned")));

        // Back step by step, then forward again: by the Edit menu and by the keys in turn. The
        // menu's item names the step it takes back.
        struct Step {
            bool undo;
            bool byMenu;
            std::optional<RoadPlace> after;
        };
        const std::vector<Step> steps = {
            {true, true, second}, {true, false, first}, {true, true, std::nullopt},
            {false, false, first}, {false, true, second}, {false, false, third},
            {true, false, second}, {false, true, third},
        };
        int n = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++n << (step.undo ? " undo" : " redo") << (step.byMenu ? " by the menu" : " by the keys"));
            if (step.byMenu) {
                QMenu* edit = d.openMenu(QStringLiteral("Edit"));
                ASSERT_NE(edit, nullptr) << "the Edit menu did not open";
                if (n == 1)
                    RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFurnitureSteps-edit-menu"));
                const QString prefix = step.undo ? QStringLiteral("Undo ") : QStringLiteral("Redo ");
                QString item;
                for (const QString& t : d.menuItemTitles(edit))
                    if (t.startsWith(prefix))
                        item = t;
                EXPECT_FALSE(item.isEmpty()) << "the item names no step: " << d.menuItemTitles(edit).join(QLatin1String(", ")).toStdString();
                ASSERT_TRUE(d.menuItemEnabled(edit, item)) << item.toStdString();
                d.clickAt(d.menuItemRect(edit, item).center());
            } else {
                d.keyChord(step.undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Shift+Z"));
            }
            ASSERT_TRUE(d.waitUntil([&] { return modelAt(d, doc, step.after); })) << modelAt(d, doc, step.after).message();
            if (step.after) {
                clickPaper(d, doc, empty);
                const std::optional<fw::Point> left =
                    step.after->centre.x == first.centre.x ? std::optional<fw::Point>(second.centre) : std::optional<fw::Point>(first.centre);
                EXPECT_TRUE(drawnAt(d, doc, *step.after, left, QStringLiteral("RoadFurnitureSteps-step%1").arg(n)));
            } else {
                const QImage shot = d.waitForScreen([&](const QImage& s) { return drawnShare(d, doc, s, first.centre, 30) < 0.05; }, 15);
                EXPECT_LT(drawnShare(d, doc, shot, first.centre, 30), 0.05) << "the piece undone is still drawn";
            }
        }
    });
}
