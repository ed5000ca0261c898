// A lamp from the library in a room at night: as soon as it hangs there its light is baked into
// the room instead of the room's default bulb.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"

#include "Classes/3D/View/BarGL.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Materials/LibraryController.h"
#include "Platform/UI/Window.h"

#include <cmath>
#include <vector>

class RoadLamp : public RoadTest {};

namespace {
// The mean brightness of the 3D view once the light stands and the picture has stopped changing.
double lampSettledBrightness(RoadDriver& d, MyDocument* doc, const QRect& view, const QString& shotName)
{
    if (!d.waitUntil([&] { return roadSceneLit(d, doc); }, 300))
        return -1;
    QImage last = d.grab(view);
    for (int i = 0; i < 20; ++i) {
        d.waitUntil([] { return false; }, 0.3);
        const QImage now = d.grab(view);
        if (now == last)
            break;
        last = now;
    }
    RoadDriver::saveShot(d.grabScreen(), shotName);
    double sum = 0;
    for (int y = 0; y < last.height(); y += 2)
        for (int x = 0; x < last.width(); x += 2)
            sum += qGray(last.pixel(x, y));
    return sum / ((last.height() / 2 + 1) * (last.width() / 2 + 1));
}
}  // namespace

TEST_F(RoadLamp, ALampHungInARoomAtNightLightsItInsteadOfItsBulb)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QRect view = roadView3DRect(d, doc);
        ASSERT_FALSE(view.isEmpty());
        // A room round the eye, seen from inside, at night.
        const fw::Point eye = roadRoomRoundTheEye(d, doc, 500, 400);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";
        SunlightSegments* sun = d.onMain([&]() -> SunlightSegments* {
            auto* w = doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
            return roadFindView<SunlightSegments>(w ? w->contentView() : nullptr);
        });
        ASSERT_NE(sun, nullptr) << "no day and night segments";
        const QRect dayNight = d.screenRect(sun);
        d.clickAt(QPoint(dayNight.left() + dayNight.width() * 3 / 4, dayNight.center().y()));
        const double bulb = lampSettledBrightness(d, doc, view, QStringLiteral("RoadLamp-bulb"));
        ASSERT_GE(bulb, 0) << "the room's light did not settle";

        // The pendant lamp from the library's lights, hung in the room.
        const QPointer<QWidget> categories = d.onMain([&]() -> QPointer<QWidget> {
            LibraryController* library = doc->libraryController();
            return library && library->popupButton() ? library->popupButton()->controlWidget() : nullptr;
        });
        ASSERT_TRUE(categories && d.choosePopUpItem(categories, QStringLiteral("Lights")));
        const QString lampPath = QStringLiteral("Models:Lights/CeilingLamp.xml");
        roadDragFromLibrary(d, doc, lampPath, fw::Point(eye.x + 100, eye.y - 100));
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == 1; })) << "the lamp was not placed";
        const double lamp = lampSettledBrightness(d, doc, view, QStringLiteral("RoadLamp-lamp"));
        ASSERT_GE(lamp, 0) << "the lamp's light did not settle";
        // Lit, and by the lamp alone: the room's bulb went, and the picture with it.
        EXPECT_GT(lamp, 15) << "the room is dark with the lamp hung in it";
        EXPECT_GT(std::abs(lamp - bulb), 10) << "the room looks as it did under its bulb";
        const std::vector<RoadPiece> pieces = roadFurniture(d, doc);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].path, lampPath);
    });
}
