// The height editor's handles in its 3D view, as a person uses them: a room drawn, Building >
// Sloped Ceilings and Floor Heights, the room's three corners clicked in the 3D view, the plane's
// slider dragged up with the track and its snap heights showing, Ctrl+Z and Ctrl+Shift+Z in the
// sheet, OK; the room's ceiling is higher. With two rooms, a click on the other room's wall in the
// view selects that room.
#include "RoadFixture.h"
#include "RoadHeightRooms.h"
#include "RoadPlan.h"

#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <cmath>

namespace {
// Looks the controller up afresh on each call, so the tests can poll it: null means no editor is
// open for the document, which is how they tell that OK or Cancel has closed it.
SCEditorController* handlesEditor(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] { return HeightEditorPanel::scEditorControllerOf(doc); });
}

// Reads the document's model, not the editor's working state, so it shows whether an edit has
// really been written. The plane is sampled at each inner point and averaged; since a plane is
// linear, that mean is its height at the average of the points, which for a rectangular room is
// the middle. The result is -1 when there is nothing to measure.
float handlesCeilingHeightAtMiddle(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* ceilings = doc->building()->selectedFloor()->getCeilings(a);
        // Exactly one ceiling is required. A floor with none or several gives -1, which a caller
        // waiting for a height above 0 takes as not there yet.
        auto* c = ceilings && ceilings->count() == 1 ? ceilings->objectAtIndex(0).as<Ceiling>() : nullptr;
        if (!c)
            return -1.0f;
        float sum = 0;
        int n = 0;
        for (const NodeStubRef& s : c->innerPoints())
            sum += PlaneHeightAt(c->ceilingPlaneDesc()->plane(), s->origin().x, s->origin().y), ++n;
        return n ? sum / float(n) : -1.0f;
    });
}
}  // namespace

class RoadHeightHandles : public RoadTest {};

TEST_F(RoadHeightHandles, CornersClickedInTheViewAndThePlaneDraggedUpRaiseTheCeiling)
{
    // A failed ASSERT returns from this lambda only, skipping the steps after it, while a failed
    // EXPECT lets them run on.
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, fw::Point(o.x, o.y), 500, 400);
        ASSERT_TRUE(d.waitUntil([&] { return handlesCeilingHeightAtMiddle(d, doc) > 0; })) << "no room drawn";
        d.keyChord(QStringLiteral("Escape"));
        // Baseline for the checks below: the drag must exceed it, the model must still equal it
        // before OK, and undo must return to it.
        const float before = handlesCeilingHeightAtMiddle(d, doc);

        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Sloped Ceilings and Floor Heights…")));
        // A mark can be listed before it has a place in the view, so an x of 0 counts as not
        // placed yet. Clicking needs real positions, hence the wait covers both the count and the
        // first mark's point.
        ASSERT_TRUE(d.waitUntil([&] {
            SCEditorController* e = handlesEditor(d, doc);
            return e && e->window() && e->window()->isVisible() && e->scGLView() && e->scGLView()->marks().size() == 5u &&
                   e->scGLView()->marks().front()->cinfo()->editorPt().x != 0;
        })) << "the editor's view shows no marks";
        // This pointer and the view's are used only while the editor is open; once OK has closed
        // it, the test goes back to the document alone.
        SCEditorController* editor = handlesEditor(d, doc);
        SCGLView* view = d.onMain([&] { return editor->scGLView(); });
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightHandles-marks"));

        // Three corners clicked where their marks show.
        const auto cornerMarks = [&] {
            // Collected anew for each click. The loop counts on a corner already taken no longer
            // allowing selection, so that the first point returned is a fresh corner each time.
            return d.onMain([&] {
                std::vector<fw::Point> pts;
                for (const auto& m : view->marks())
                    if (auto* n = dynamic_cast<SCNCInfoMark*>(m.get()); n && n->doGetSelectingAllowed())
                        pts.push_back(n->cinfo()->editorPt());
                return pts;
            });
        };
        for (int i = 0; i < 3; ++i) {
            const std::vector<fw::Point> free = cornerMarks();
            ASSERT_FALSE(free.empty()) << "no corner left to click";
            const QPoint at = roadHeightViewPointOnScreen(d, view, free.front());
            // Coming in from 3 pixels away makes the next move a real one onto the mark, even if
            // the pointer already rested there.
            d.moveTo(at + QPoint(3, 0));
            d.moveTo(at);
            d.clickAt(at);
            // Each click must be registered before the marks are read again: the first round waits
            // for 1 chosen corner, the last for 3.
            ASSERT_TRUE(d.waitUntil([&] {
                auto* stub = dynamic_cast<EditingCeilingStub*>(editor->selectedSCEditingStub());
                return stub && stub->triangleSelection()->nodeUniques().size() == i + 1;
            })) << "corner " << i + 1 << " was not taken";
        }
        ASSERT_TRUE(d.waitUntil([&] { return view->sliders().size() == 7u; })) << "no triangle sliders";
        // The sliders may exist before they are placed. Without this wait the knob's point read
        // below could still be at x 0 and the press would miss it.
        ASSERT_TRUE(d.waitUntil([&] {
            return d.onMain([&] {
                for (SCTriSlider* s : view->sliders())
                    if (dynamic_cast<CCInfo*>(s->cinfo()) && s->cinfo()->editorPt().x != 0)
                        return true;
                return false;
            });
        }));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightHandles-triangle"));

        // The plane's slider dragged up; halfway the track and its heights show.
        const fw::Point knob = d.onMain([&] {
            for (SCTriSlider* s : view->sliders())
                if (dynamic_cast<CCInfo*>(s->cinfo()))
                    return s->cinfo()->editorPt();
            return fw::Point();
        });
        const QPoint from = roadHeightViewPointOnScreen(d, view, knob);
        d.moveTo(from + QPoint(2, 0));
        d.moveTo(from);
        d.press();
        // Twelve moves of 4 pixels, ending 48 above the start, since screen y grows downwards. The
        // button stays down so that the track can be checked in mid-drag.
        for (int dy = 4; dy <= 48; dy += 4)
            d.moveTo(from - QPoint(0, dy));
        ASSERT_TRUE(d.waitUntil([&] {
            SCTriSlider* s = view->currentlyDraggedTriSlider();
            return s && s->inDragging() && s->snapHighlights() && s->snapHighlights()->fraction() > 0.9f;
        })) << "the drag did not start, or its track did not show";
        // One grab serves both pictures, so the full screen and the cropped view show the same
        // moment.
        const QImage dragged = d.grabScreen();
        RoadDriver::saveShot(dragged, QStringLiteral("RoadHeightHandles-ceiling-drag"));
        RoadDriver::saveShot(dragged.copy(d.screenRect(static_cast<fw::View*>(view))), QStringLiteral("RoadHeightHandles-ceiling-drag-view"));
        d.release();
        // The height as the editor holds it after the release. With nothing selected it is 0,
        // which fails the check that follows because the baseline is above 0.
        const float shown = d.onMain([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            return editor->selectedSCEditingStub() ? dynamic_cast<EditingCeilingStub*>(editor->selectedSCEditingStub())
                                                         ->ccinfoForKey("height")
                                                         ->height(a)
                                                   : 0.0f;
        });
        EXPECT_GT(shown, before + 10) << "the drag did not raise the plane";
        // Exact equality is meant: the same sum over an untouched model gives the same float.
        EXPECT_EQ(handlesCeilingHeightAtMiddle(d, doc), before) << "the model changed before OK";

        // Ctrl+Z in the sheet takes the drag back, Ctrl+Shift+Z brings it again.
        const auto planeShown = [&] {
            return d.onMain([&] {
                AccessorDoc a(doc, AccessorReason::AdHocRead, false);
                auto* stub = dynamic_cast<EditingCeilingStub*>(editor->selectedSCEditingStub());
                return stub ? stub->ccinfoForKey("height")->height(a) : 0.0f;
            });
        };
        d.keyChord(QStringLiteral("Ctrl+Z"));
        // A single Ctrl+Z has to undo all twelve moves, so the whole drag must count as one undo
        // step.
        EXPECT_TRUE(d.waitUntil([&] { return std::abs(planeShown() - before) < 0.01f; })) << "Ctrl+Z did not take the drag back";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightHandles-undone"));
        d.keyChord(QStringLiteral("Ctrl+Shift+Z"));
        // The redo also sets up the last check, as OK must find the raised plane in place.
        EXPECT_TRUE(d.waitUntil([&] { return std::abs(planeShown() - shown) < 0.01f; })) << "Ctrl+Shift+Z did not redo it";

        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->defaultButton(); })).center());
        ASSERT_TRUE(d.waitUntil([&] { return handlesEditor(d, doc) == nullptr; })) << "OK did not close the editor";
        // The editor's single height is compared with a mean over the corners, hence the wider
        // tolerance: 300 shown accepts 299.5 to 300.5.
        EXPECT_NEAR(handlesCeilingHeightAtMiddle(d, doc), shown, 0.5f) << "OK did not write the dragged plane";
    });
}

TEST_F(RoadHeightHandles, AClickOnTheOtherRoomsWallInTheViewSelectsThatRoom)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(roadHeightTwoRooms(d, doc)) << "the two rooms were not found";
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Sloped Ceilings and Floor Heights…")));
        // Unlike the test above, any number of marks will do here, as long as the first one has
        // been placed.
        ASSERT_TRUE(d.waitUntil([&] {
            SCEditorController* e = handlesEditor(d, doc);
            return e && e->window() && e->window()->isVisible() && e->scGLView() && !e->scGLView()->marks().empty() &&
                   e->scGLView()->marks().front()->cinfo()->editorPt().x != 0;
        })) << "the editor's view shows no marks";
        SCEditorController* editor = handlesEditor(d, doc);
        SCGLView* view = d.onMain([&] { return editor->scGLView(); });
        // Kept only to compare identities: the other room is whichever stub is not this one.
        SCEditingStub* before = d.onMain([&] { return editor->selectedSCEditingStub(); });
        // A QPointer becomes null if the widget is destroyed, so it does not dangle between the
        // two title reads.
        const QPointer<QWidget> popUp = d.onMain([&]() -> QPointer<QWidget> { return editor->stubPopUp()->widget(); });
        const QString titleBefore = d.popUpTitle(popUp);
        EditingCeilingStub* other = d.onMain([&]() -> EditingCeilingStub* {
            for (const auto& s : editor->selectedLevel()->editingCeilingStubs())
                if (s.get() != before)
                    return s.get();
            return nullptr;
        });
        ASSERT_NE(other, nullptr);
        // Where the other room's middle shows in the last frame drawn (read, not drawn anew).
        const fw::Point middle = d.onMain([&] {
            // Projects the other room's height point with the scene's current transform, giving
            // view coordinates without selecting that room first.
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            const pilVector3D<float> p =
                scProjectCInfo(other->ccinfoForKey("height"), view, editor->scene()->worldToScreenTransform(), a);
            return fw::Point(p.x, p.y);
        });
        ASSERT_GT(middle.x, 0) << "the other room is not in the view";
        // Just under the top of its wall facing the eye.
        const QPoint at = roadHeightViewPointOnScreen(d, view, fw::Point(middle.x, middle.y - 30));
        d.moveTo(at + QPoint(2, 0));
        d.moveTo(at);
        d.clickAt(at);
        EXPECT_TRUE(d.waitUntil([&] { return editor->selectedSCEditingStub() == other; })) << "the click did not select the room";
        // The selection and the strip are checked apart, since the controller could point to the
        // new room while the strip still belonged to the old one.
        EXPECT_TRUE(d.waitUntil([&] { return editor->scList() && editor->scList()->owner() == other; }))
            << "the strip does not edit the room clicked";
        EXPECT_NE(d.popUpTitle(popUp), titleBefore) << "the room pop-up still names the room before";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightHandles-room-clicked"));
        // Cancel is enough here, as the test changes only the selection and has no height to
        // write.
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        EXPECT_TRUE(d.waitUntil([&] { return handlesEditor(d, doc) == nullptr; }));
    });
}
