// A large plan opened and seen lit from above: a saved grid of 75 × 75 rooms (17,176 items). Its
// first bake is the first that gives each lighting worker a light-map shard of its own (the bake's
// estimate reaches 32 tiles from about 16,000 items; a 40 × 40 grid is placed unsharded), so the
// rooms' light maps lie in different shards, and every inner room is lit alike by its own bulb.
#include "RoadFixture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"
#include "tests/Application/GridPackage.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/BarGL.h"
#include "Classes/3D/View/FlyPanelAreas.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/View.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

class RoadLargePlan : public RoadTest {
protected:
    // The grid saved as a package, made in-process before the launch as the bench makes it.
    static bool saveGrid(const QString& path, int rooms)
    {
        // A document without a window: its close notes the missing 3D containers of every item.
        fw::LogCapture quiet;
        return saveGridPackage(path, rooms);
    }
    SceneNode* scene(RoadDriver& d)
    {
        return d.onMain([&]() -> SceneNode* { return doc->buildingScene() ? doc->buildingScene()->sceneNode() : nullptr; });
    }
    QRect view3D(RoadDriver& d) { return roadView3DRect(d, doc); }
    int selectionCount(RoadDriver& d) { return roadSelectionCount(d, doc); }
    CameraRep* camera(RoadDriver& d)
    {
        return d.onMain([&] { return dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get()); });
    }
    MyDocument* doc = nullptr;
};

TEST_F(RoadLargePlan, AGridOfFiveThousandRoomsSeenFromAboveIsLitAlikeEverywhere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Grid.domovia"));
    ASSERT_TRUE(saveGrid(path, 75)) << "the grid did not save";
    launch({path});
    drive([&](RoadDriver& d) {
        // Waits allow for a loaded two-core machine (about ten times this one's fifteen).
        constexpr double kLong = 300;
        QElapsedTimer clock;
        clock.start();
        // Where the time goes (selecting and deselecting the whole plan take the longest).
        const auto step = [&](const char* what) {
            std::printf("%.1f s after the launch: %s\n", clock.elapsed() / 1000.0, what);
            std::fflush(stdout);
        };
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; }, kLong)) << "the grid did not open";
        doc = document(0);
        ASSERT_TRUE(d.waitForWindow(documentWindow(doc), kLong)) << "the grid's window did not show";
        const QRect area = view3D(d);
        ASSERT_FALSE(area.isEmpty());
        SceneNode* s = scene(d);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(d.waitUntil([&] { return roadSceneLit(d, doc); }, kLong)) << "the lighting after the open did not finish in " << kLong << " s";
        std::printf("lit %.1f s after the launch, %d light-map tiles\n", clock.elapsed() / 1000.0,
                    d.onMain([&] { return s->GetLightMapManager() ? s->GetLightMapManager()->GetContainerCount() : -1; }));
        std::fflush(stdout);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadLargePlan-opened"));
        // Everything selected and flown round: the camera ends facing the plan's middle.
        const QRect plan = d.planAreaRect(doc);
        d.clickAt(plan.topLeft() + QPoint(8, 8));
        d.keyChord(QStringLiteral("Ctrl+A"));
        ASSERT_TRUE(d.waitUntil([&] { return selectionCount(d) > 17000; }, kLong)) << "Select All selected " << selectionCount(d);
        step("all selected");
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), QStringLiteral("Fly Around Selection")));
        CameraRep* cam = camera(d);
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return cam->isAnimating(); }); }, kLong)) << "no fly round began";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadLargePlan-flying"));
        ASSERT_TRUE(d.waitUntil([&] { return !d.onMain([&] { return cam->isAnimating(); }); }, kLong)) << "the fly round did not end";
        roadWaitForStillCamera(d, doc);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadLargePlan-flown"));
        step("flown round");
        // Nothing selected (the selection's outlines would cross the picture), then up into the
        // air with the fly panel: its bird's-eye button, then its height slider held up.
        d.clickAt(plan.topLeft() + QPoint(8, 8));
        ASSERT_TRUE(d.waitUntil([&] { return selectionCount(d) == 0; }, kLong)) << "a click on empty plan left " << selectionCount(d) << " selected";
        step("nothing selected");
        NavSegments* segments = d.onMain([&]() -> NavSegments* {
            auto* w = doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
            return roadFindView<NavSegments>(w ? w->contentView() : nullptr);
        });
        ASSERT_NE(segments, nullptr) << "no navigation segments in the 3D bar";
        const QRect modes = d.screenRect(segments);
        d.clickAt(QPoint(modes.left() + modes.width() / 2, modes.center().y()));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return doc->navMode(); }) == 1; }, kLong)) << "the fly mode was not chosen";
        MainGLView* view = d.onMain([&]() -> MainGLView* { return doc->glController() ? doc->glController()->glView() : nullptr; });
        ASSERT_NE(view, nullptr);
        const fw::Rect slider = d.onMain([&] {
            if (GCNavPanel* panel = view->navPanel())
                for (GCNavArea* a : panel->areas())
                    if (dynamic_cast<GCFlyHeightArea*>(a))
                        return a->bounds();
            return fw::Rect();
        });
        ASSERT_GT(slider.size.width, 0) << "no height slider in the fly panel";
        // A point of the slider's area (the view's points, y up) on the screen.
        const double scale = area.width() / std::max(1.0, d.onMain([&] { return view->bounds().size.width; }));
        const auto onSlider = [&](double x, double y) {
            return QPoint(area.left() + int(std::lround((slider.origin.x + x) * scale)),
                          area.bottom() - int(std::lround((slider.origin.y + y) * scale)));
        };
        d.moveTo(onSlider(40, 65));
        d.clickAt(onSlider(40, 65));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return cam->height(); }) > 700; }, kLong))
            << "the bird's-eye button left the eye at " << d.onMain([&] { return cam->height(); }) << " cm";
        ASSERT_TRUE(d.waitUntil([&] { return !d.onMain([&] { return cam->isAnimating(); }); }, kLong));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadLargePlan-birds-eye"));
        d.moveTo(onSlider(14, 47));
        d.press();
        d.moveTo(onSlider(14, 70));
        d.moveTo(onSlider(14, 88));
        const bool rose = d.waitUntil([&] { return d.onMain([&] { return cam->height(); }) >= 2400; }, kLong);
        d.release();
        ASSERT_TRUE(rose) << "the height slider left the eye at " << d.onMain([&] { return cam->height(); }) << " cm";
        roadWaitForStillCamera(d, doc);
        ASSERT_TRUE(d.waitUntil([&] { return roadSceneLit(d, doc); }, kLong)) << "the lighting did not finish in " << kLong << " s";
        d.moveTo(plan.center());
        d.settle();
        const QImage above = d.grabScreen();
        RoadDriver::saveShot(above, QStringLiteral("RoadLargePlan-above"));
        std::printf("seen from %.0f cm at %.1f s after the launch\n", double(d.onMain([&] { return cam->height(); })), clock.elapsed() / 1000.0);

        // What a person sees: rows of rooms across the picture, every floor and wall lit alike.
        // The fly panel's corner is left out. A face whose light map overlaps another's shows
        // black wedges and bright patches on the floors and stripes on the walls.
        const QRect inner(area.left() + 20, area.top() + 40, area.width() - 340, area.height() - 60);
        const auto luma = [](QRgb p) { return 0.30 * qRed(p) + 0.59 * qGreen(p) + 0.11 * qBlue(p); };
        // Floors (the brown parquet) and walls (grey) apart: each kind's brightness.
        std::vector<double> floors, walls;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QColor c(above.pixel(x, y));
                (c.hsvSaturation() > 60 ? floors : walls).push_back(luma(c.rgb()));
            }
        const double pixels = double(inner.width()) * inner.height();
        EXPECT_GT(floors.size(), pixels * 0.3) << "floors fill " << 100 * floors.size() / pixels << " % of the picture";
        EXPECT_GT(walls.size(), pixels * 0.2) << "walls fill " << 100 * walls.size() / pixels << " % of the picture";
        const auto median = [](std::vector<double> v) {
            if (v.empty())
                return 0.0;
            std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double floorMedian = median(floors);
        EXPECT_GT(floorMedian, 60) << "the floors are dark";
        const double strayFloors = double(std::count_if(floors.begin(), floors.end(), [&](double l) { return std::fabs(l - floorMedian) > 50; }));
        EXPECT_LT(strayFloors, floors.size() * 0.01) << 100 * strayFloors / std::max<size_t>(1, floors.size())
                                                     << " % of the floors' pixels are far from their median brightness " << floorMedian;
        // Blocks of several rooms each: about the brightness of the others, no dark patch.
        const int cols = 5, rows = 3;
        std::vector<double> means, dark;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const QRect b(inner.left() + inner.width() * c / cols, inner.top() + inner.height() * r / rows, inner.width() / cols,
                              inner.height() / rows);
                double sum = 0, n = 0, black = 0;
                for (int y = b.top(); y <= b.bottom(); ++y)
                    for (int x = b.left(); x <= b.right(); ++x) {
                        const double l = luma(above.pixel(x, y));
                        sum += l, n += 1, black += l < 40;
                    }
                means.push_back(sum / n);
                dark.push_back(black / n);
            }
        const double middle = median(means);
        EXPECT_GT(middle, 70) << "the plan is dark";
        for (size_t k = 0; k < means.size(); ++k) {
            const int r = int(k) / cols, c = int(k) % cols;
            EXPECT_LT(std::fabs(means[k] - middle), 22) << "the block at row " << r << ", column " << c << " has brightness "
                                                        << means[k] << " where the blocks' median is " << middle;
            EXPECT_LT(dark[k], 0.03) << "the block at row " << r << ", column " << c << " is dark in " << 100 * dark[k] << " % of its pixels";
        }
    });
}
