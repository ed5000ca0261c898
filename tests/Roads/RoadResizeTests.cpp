// A piece of furniture resized with the mouse: dropped from the library, selected, its corner
// handle dragged outwards; the plan draws it larger where it grew, and Undo gives the old size.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <cmath>
#include <optional>

class RoadResize : public RoadTest {};

namespace {
// The plan point (cm) of the selected piece's resize handle farthest right and down, where it is drawn.
std::optional<fw::Point> resizeLowerRightHandle(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&]() -> std::optional<fw::Point> {
        std::optional<fw::Point> best;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        for (qint64 i = 0; a.newSelection && i < a.newSelection->count(); ++i)
            if (auto* f = a.newSelection->objectAtIndex(i).as<Furniture>())
                for (const fw::Point& h : f->resizeHandlePositions(doc->zoomFactor())) {
                    const fw::Point p(f->origin().x + h.x, f->origin().y + h.y);
                    if (!best || p.x + p.y > best->x + best->y)
                        best = p;
                }
        return best;
    });
}
}  // namespace

TEST_F(RoadResize, APiecesCornerHandleDraggedOutwardsMakesItLargerAndUndoGivesItsSizeBack)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        const QColor paper = roadpixels::commonest(d.grabScreen(), d.planAreaRect(doc));
        roadDragFromLibrary(d, doc, roadPiecePath(), fw::Point(o.x + 200, o.y + 200));
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == 1; })) << "the drop put nothing on the plan";
        const RoadPiece before = roadFurniture(d, doc)[0];
        ASSERT_LT(std::fabs(std::fmod(before.rotation, 180.0f)), 1.0f) << "the piece lies turned";
        // Selected by a click on it: its handles show.
        d.clickAt(d.planPointToScreen(doc, before.centre));
        ASSERT_TRUE(d.waitUntil([&] { return !roadRotateHandles(d, doc).empty(); })) << "the click did not select the piece";

        // The lower right corner's handle, dragged 40 cm right and 30 cm down.
        const std::optional<fw::Point> handle = resizeLowerRightHandle(d, doc);
        ASSERT_TRUE(handle) << "the selected piece shows no resize handle";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadResize-selected"));
        const fw::Point corner(before.centre.x + before.size.width / 2, before.centre.y + before.size.height / 2);
        d.drag(d.planPointToScreen(doc, *handle), d.planPointToScreen(doc, fw::Point(handle->x + 40, handle->y + 30)), 12);
        ASSERT_TRUE(d.waitUntil([&] {
            const std::vector<RoadPiece> now = roadFurniture(d, doc);
            return now.size() == 1 && now[0].size.width >= before.size.width + 20 && now[0].size.height >= before.size.height + 15;
        })) << "the drag left the piece " << roadFurniture(d, doc)[0].size.width << " × " << roadFurniture(d, doc)[0].size.height
            << " cm, " << before.size.width << " × " << before.size.height << " before";
        const RoadPiece after = roadFurniture(d, doc)[0];
        // The opposite corner stays where it was.
        EXPECT_NEAR(after.centre.x - after.size.width / 2, before.centre.x - before.size.width / 2, 3);
        EXPECT_NEAR(after.centre.y - after.size.height / 2, before.centre.y - before.size.height / 2, 3);

        // What a person sees: the piece covers the plan where it grew, clear of the handles.
        d.clickAt(d.planPointToScreen(doc, fw::Point(o.x + 800, o.y + 600)));
        ASSERT_TRUE(d.waitUntil([&] { return roadRotateHandles(d, doc).empty(); })) << "a click on the paper left the piece selected";
        const fw::Point grown(corner.x + 15, before.centre.y);
        const QImage larger = d.waitForScreen([&](const QImage& s) { return roadDrawnShare(d, doc, s, paper, grown, 10) > 0.5; }, 15);
        RoadDriver::saveShot(larger, QStringLiteral("RoadResize-larger"));
        EXPECT_GT(roadDrawnShare(d, doc, larger, paper, grown, 10), 0.5) << "the plan does not draw the piece where it grew";

        d.keyChord(QStringLiteral("Ctrl+Z"));
        ASSERT_TRUE(d.waitUntil([&] {
            const std::vector<RoadPiece> now = roadFurniture(d, doc);
            return now.size() == 1 && std::fabs(now[0].size.width - before.size.width) < 0.5 &&
                   std::fabs(now[0].size.height - before.size.height) < 0.5;
        })) << "Undo did not give the piece its size back";
        const QImage back = d.waitForScreen([&](const QImage& s) { return roadDrawnShare(d, doc, s, paper, grown, 10) < 0.1; }, 15);
        RoadDriver::saveShot(back, QStringLiteral("RoadResize-undone"));
        EXPECT_LT(roadDrawnShare(d, doc, back, paper, grown, 10), 0.1) << "the undone piece is still drawn where it had grown";
    });
}
