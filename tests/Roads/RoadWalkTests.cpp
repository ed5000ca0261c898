// The 3D view in walk mode: a drag across it turns the view, as a person looks around a room.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Model/CameraRep.h"

class RoadWalk : public RoadTest {};

TEST_F(RoadWalk, ADragAcrossThe3DViewTurnsTheView)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(d.onMain([&] { return doc->navMode(); }), 0) << "a new document walks";
        roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";

        fw::View* view = d.onMain([&]() -> fw::View* { return doc->glController() ? doc->glController()->glView() : nullptr; });
        ASSERT_NE(view, nullptr) << "no 3D view";
        const QRect area = d.screenRect(view);
        ASSERT_FALSE(area.isEmpty());
        const auto turn = [&] {
            return d.onMain([&] {
                // Without a camera of this type the rotation reads as 0 throughout, so the test
                // then fails at the wait for the turn and not with a crash.
                auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
                return camera ? camera->cameraRotation() : 0.0f;
            });
        };
        // The camera settles where the new document puts it before the drag.
        float before = turn();
        // Each poll compares with the one before and then replaces it, so the wait ends when two
        // readings in a row are equal. That leaves the settled rotation in before, the value the
        // turn is measured against.
        ASSERT_TRUE(d.waitUntil([&] {
            const float now = turn();
            const bool steady = now == before;
            before = now;
            return steady;
        }));
        const QImage was = d.grabScreen().copy(area);
        // The drag starts a third across and goes a quarter of the width to the right, so it stays
        // inside the view: in one 1200 pixels wide, from 400 to 700.
        const QPoint from(area.x() + area.width() / 3, area.y() + area.height() / 4);
        d.drag(from, from + QPoint(area.width() / 4, 0), 12);
        ASSERT_TRUE(d.waitUntil([&] { return std::abs(turn() - before) > 1; })) << "the view did not turn";
        // The rotation can change before the new picture is on the screen, so the pixels get a
        // wait of their own.
        const QImage shot = d.waitForScreen([&](const QImage& s) { return s.copy(area) != was; });
        RoadDriver::saveShot(shot, QStringLiteral("RoadWalk-turned"));
        EXPECT_NE(shot.copy(area), was) << "the 3D view shows the same picture";
    });
}
