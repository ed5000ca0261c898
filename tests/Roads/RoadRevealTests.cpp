// A window of a sample seen from outside, close by its jamb, with the outer walls opaque and then
// see-through: the lining and the wall round it show whole, with no dotted red lines where faces
// in one plane fight.
#include "RoadFixture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"
#include "tests/support/TestPaths.h"

#include "Classes/3D/View/BarGL.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {
// Reddish pixels with at most three reddish neighbours of eight: the dots and dashes of a red
// face fighting a paler one in its plane (a brick surface is red all round, its edge on one side).
int redDots(const QImage& image, const QRect& area)
{
    const auto red = [&](int x, int y) {
        const QColor c(image.pixel(x, y));
        return c.red() > c.green() + 25 && c.red() > c.blue() + 25;
    };
    int dots = 0;
    for (int y = area.top() + 1; y < area.bottom(); ++y)
        for (int x = area.left() + 1; x < area.right(); ++x) {
            if (!red(x, y))
                continue;
            int redRing = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    redRing += (dx || dy) && red(x + dx, y + dy);
            dots += redRing <= 3;
        }
    return dots;
}

struct Opening {
    fw::Point eye;      // outside, off to one side
    fw::Point origin;   // the opening's middle
    bool found = false;
};
}  // namespace

class RoadReveal : public RoadTest {
protected:
    fw::Point cameraCenter(RoadDriver& d) { return roadCameraCenter(d, doc); }
    float cameraTurn(RoadDriver& d) { return roadCameraTurn(d, doc); }
    void waitForStillCamera(RoadDriver& d) { roadWaitForStillCamera(d, doc); }
    // How far the camera looks away from the point, in degrees.
    double offFrom(RoadDriver& d, fw::Point p)
    {
        const fw::Point eye = cameraCenter(d);
        const double toward = std::fmod(std::atan2(p.y - eye.y, p.x - eye.x) * 180 / M_PI + 360 + 90, 360);
        return std::fabs(std::remainder(toward - cameraTurn(d), 360));
    }
    // An opening in a wall with no room on one side, and a place 2.5 m out from it, 1 m aside.
    Opening outerOpening(RoadDriver& d)
    {
        return d.onMain([&] {
            Opening o;
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            fw::Array* walls = doc->building()->selectedFloor()->getWalls(a);
            for (qint64 i = 0; walls && i < walls->count() && !o.found; ++i) {
                auto* w = walls->objectAtIndex(i).as<Wall>();
                if (!w || !w->gaps() || w->gaps()->count() == 0)
                    continue;
                const bool leftOut = w->leftMeshNodeRoomId() <= 0, rightOut = w->rightMeshNodeRoomId() <= 0;
                if (leftOut == rightOut)
                    continue;
                auto* g = w->gaps()->objectAtIndex(0).as<Gap>();
                if (!g)
                    continue;
                const MLine out = leftOut ? w->leftLine() : w->rightLine(), in = leftOut ? w->rightLine() : w->leftLine();
                double nx = (out.start.x + out.end.x - in.start.x - in.end.x) / 2;
                double ny = (out.start.y + out.end.y - in.start.y - in.end.y) / 2;
                const double nl = std::hypot(nx, ny);
                double tx = out.end.x - out.start.x, ty = out.end.y - out.start.y;
                const double tl = std::hypot(tx, ty);
                if (nl <= 0 || tl <= 0)
                    continue;
                nx /= nl, ny /= nl, tx /= tl, ty /= tl;
                o.origin = g->origin();
                o.eye = fw::Point(o.origin.x + nx * 250 + tx * 100, o.origin.y + ny * 250 + ty * 100);
                o.found = true;
            }
            return o;
        });
    }
    template <class T>
    T* findView(RoadDriver& d)
    {
        return d.onMain([&]() -> T* {
            auto* w = doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
            return roadFindView<T>(w ? w->contentView() : nullptr);
        });
    }
    QRect view3D(RoadDriver& d)
    {
        fw::View* view = d.onMain([&]() -> fw::View* { return doc->glController() ? doc->glController()->glView() : nullptr; });
        return view ? d.screenRect(view) : QRect();
    }
    MyDocument* doc = nullptr;
    double lastPixelsPerDegree = 1;
};

TEST_F(RoadReveal, AWindowSeenFromOutsideShowsNoDottedRedLinesInEitherOpacity)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Flat.domovia"));
    ASSERT_TRUE(roadCopyPackage(QDir(testResourcesDir()).filePath(QStringLiteral("Samples/sample_1.domovia")), path));
    launch({path});
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; }, 60)) << "the plan did not open";
        doc = document(0);
        ASSERT_TRUE(d.waitForWindow(documentWindow(doc)));
        const QRect area = view3D(d);
        ASSERT_FALSE(area.isEmpty());
        const Opening opening = outerOpening(d);
        ASSERT_TRUE(opening.found) << "the sample has no opening in an outer wall";
        // The camera's symbol dragged in the plan to the place outside.
        waitForStillCamera(d);
        d.drag(d.planPointToScreen(doc, cameraCenter(d)), d.planPointToScreen(doc, opening.eye), 16);
        ASSERT_TRUE(d.waitUntil([&] {
            const fw::Point c = cameraCenter(d);
            return std::hypot(c.x - opening.eye.x, c.y - opening.eye.y) < 60;
        }, 15)) << "the camera did not move outside the opening";
        waitForStillCamera(d);
        // Turned by dragging across the 3D view, a little at a time, until it faces the opening.
        const auto faces = [&] { return offFrom(d, opening.origin) < 4; };
        for (int step = 0; step < 12 && !faces(); ++step) {
            const double before = offFrom(d, opening.origin);
            const int dx = step == 0 ? 60 : int(std::clamp(lastPixelsPerDegree * before, -300.0, 300.0));
            d.drag(area.center(), area.center() + QPoint(dx, 0), 10);
            waitForStillCamera(d);
            const double after = offFrom(d, opening.origin);
            if (std::fabs(after - before) > 0.5 && dx != 0)
                lastPixelsPerDegree = (after < before ? 1 : -1) * std::fabs(dx) / std::fabs(after - before) * (dx > 0 ? 1 : -1);
        }
        waitForStillCamera(d);
        ASSERT_TRUE(faces()) << "the camera looks " << offFrom(d, opening.origin) << " degrees away from the opening";

        ForcedOpacitySegments* opacity = findView<ForcedOpacitySegments>(d);
        ASSERT_NE(opacity, nullptr);
        const QRect segments = d.screenRect(opacity);
        const QRect middle(area.center().x() - area.width() / 4, area.center().y() - area.height() / 4, area.width() / 2,
                           area.height() / 2);
        for (int seeThrough : {0, 1}) {
            const QPoint segment(segments.left() + segments.width() * (1 + 2 * seeThrough) / 4, segments.center().y());
            d.clickAt(segment);
            ASSERT_TRUE(d.waitUntil([&] {
                return d.onMain([&] { return doc->valueForKeyPath(QStringLiteral("properties.extWallForcedOpacity")).toInt(); }) ==
                       seeThrough;
            }, 15)) << "the opacity segment did not switch";
            waitForStillCamera(d);
            const QImage first = d.grabScreen();
            // Once the view has settled: two pictures a moment apart agree.
            const QImage shot = d.waitForScreen([&](const QImage& s) { return s.copy(area) == first.copy(area); });
            const QString name = QStringLiteral("RoadReveal-") + (seeThrough ? QStringLiteral("see-through") : QStringLiteral("opaque"));
            RoadDriver::saveShot(shot, name);
            RoadDriver::saveShot(shot.copy(middle).scaled(middle.size() * 2), name + QStringLiteral("-crop"));
            // The brick's mortar edges leave some 50; the fighting faces left 137 to 593.
            EXPECT_LE(redDots(shot, middle), 90) << name.toStdString();
        }
    });
}
