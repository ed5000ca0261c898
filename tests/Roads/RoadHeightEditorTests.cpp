// A sloped attic ceiling, as a person makes one: a room drawn with the wall tool, Building > Sloped
// Ceilings and Floor Heights, three corners added to the triangle, a height typed for the last one,
// OK; the 3D view shows the sloped ceiling, and Edit > Undo takes it back.
#include "RoadFixture.h"
#include "RoadHeightRooms.h"
#include "RoadPlan.h"

#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/3D/View/CameraStates.h"
#include "Classes/3D/View/FocusPanelAreas.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/MenuItem.h"

#include <QtWidgets/QMenu>

#include <cmath>

namespace {
// The document's one room: its ceiling plane's heights at its inner corners (empty without a room).
std::vector<float> roadCeilingHeights(RoadDriver& d, MyDocument* doc)
{
    // The accessor is made and the model read within one call on the main thread, so the heights
    // belong to one state of the model.
    return d.onMain([&] {
        std::vector<float> heights;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* ceilings = doc->building()->selectedFloor()->getCeilings(a);
        // Any number of ceilings other than one, or no list at all, leaves the result empty.
        // Callers compare its size with 4 to learn whether the room is there, so the helper
        // doesn't suit a plan with two rooms. Otherwise the heights come in centimetres, in the
        // order of the ceiling's inner points, which lets two readings be compared corner by
        // corner with ==.
        if (auto* c = ceilings && ceilings->count() == 1 ? ceilings->objectAtIndex(0).as<Ceiling>() : nullptr)
            for (const NodeStubRef& s : c->innerPoints())
                heights.push_back(PlaneHeightAt(c->ceilingPlaneDesc()->plane(), s->origin().x, s->origin().y));
        return heights;
    });
}

SCEditorController* roadEditor(RoadDriver& d, MyDocument* doc)
{
    // Null while no editor is open for the document; the tests take that as the sign that OK or
    // Cancel has closed it. A pointer got before closing must not be used afterwards: the tests
    // that open a second editor fetch it anew.
    return d.onMain([&] { return HeightEditorPanel::scEditorControllerOf(doc); });
}

// The 3D view under the plan, once the picture stands still (the camera's moves have ended).
QImage roadSteady3DView(RoadDriver& d, MyDocument* doc, const QRect& area)
{
    // Keeps the area's picture from the previous call of the check below. It starts as a null
    // image, which equals no grabbed picture, so at least two grabs are needed, and two in a row
    // must be alike.
    QImage previous;
    const QImage shot = d.waitForScreen([&](const QImage& s) {
        const QImage now = s.copy(area);
        const bool same = now == previous;
        previous = now;
        return same;
    });
    return shot.copy(area);
}

// Building > Sloped Ceilings and Floor Heights; the editor once its sheet shows.
SCEditorController* roadOpenHeightEditor(RoadDriver& d, MyDocument* doc)
{
    // The title is matched as the menu shows it, with the single character "…" at its end and not
    // three dots. Null here means the item could not be chosen.
    if (!d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Sloped Ceilings and Floor Heights…")))
        return nullptr;
    // The controller can exist before its window does, and the window before it is visible, so the
    // three are tested in this order; the earlier tests also guard the later calls against null.
    d.waitUntil([&] { return roadEditor(d, doc) && roadEditor(d, doc)->window() && roadEditor(d, doc)->window()->isVisible(); });
    return roadEditor(d, doc);
}

// Three corners into the triangle, each from the strip's pop-up; then the third corner's field
// takes the text typed (Tab ends the edit: Return would be OK).
::testing::AssertionResult roadTypeThirdCorner(RoadDriver& d, SCEditorController* editor, const QString& text)
{
    // The pop-up is looked up again for every corner instead of being kept over the choices. The
    // QPointer turns null should the widget be destroyed between the lookup and its use, and that
    // ends in the failure below, as does a strip that is not a ceiling's.
    for (const char* corner : {"Corner 1", "Corner 2", "Corner 3"}) {
        const QPointer<QWidget> popUp = d.onMain([&]() -> QPointer<QWidget> {
            auto* list = dynamic_cast<SCListCeilingStub*>(editor->scList());
            return list && list->cornerPopUp() ? list->cornerPopUp()->widget() : nullptr;
        });
        if (!popUp || !d.choosePopUpItem(popUp, QString::fromUtf8(corner)))
            return ::testing::AssertionFailure() << "no corner pop-up for " << corner;
    }
    // Three corners and the plane make four items. The wait also makes the index 2 below valid:
    // the corners are items 0 to 2, the plane is the last.
    if (!d.waitUntil([&] { return editor->scList() && editor->scList()->items().size() == 4u; }))
        return ::testing::AssertionFailure() << "the strip does not show three corners and the plane";
    RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightEditor-corners"));
    const QRect field = d.screenRect(d.onMain([&]() -> fw::View* { return editor->scList()->items()[2]->textField(); }));
    // The double click starts the edit, and Ctrl+A selects whatever the field holds, so the typed
    // text replaces the old height instead of joining it.
    d.doubleClickAt(field.center());
    d.keyChord(QStringLiteral("Ctrl+A"));
    d.typeText(text);
    d.keyChord(QStringLiteral("Tab"));
    // Success means that the input was sent. Whether the height arrived is for the caller to wait
    // for, as the tests do that go on to use the number.
    return ::testing::AssertionSuccess();
}
}  // namespace

// The tests share blankWithRoom, which hands back both the document and the heights from before
// any edit; those heights are what Cancel and Undo are measured against.
class RoadHeightEditor : public RoadTest {
protected:
    // A blank document with one room of 5 × 4 m drawn with the wall tool, the tool put down; its
    // ceiling's heights at the corners as drawn.
    MyDocument* blankWithRoom(RoadDriver& d, std::vector<float>& flat)
    {
        MyDocument* doc = openBlankDocument(d);
        if (!doc)
            return nullptr;
        const fw::Point o = roadPlanOrigin(d, doc);
        // Sizes are in centimetres: the room spans 500 by 400 from the plan's origin, so its
        // middle lies at (250, 200) from there.
        roadDrawRoom(d, doc, fw::Point(o.x, o.y), 500, 400);
        // Four heights mean that the walls have closed to one room with a ceiling of four inner
        // corners. Until then the helper returns another size, usually none.
        if (!d.waitUntil([&] { return roadCeilingHeights(d, doc).size() == 4; }))
            return nullptr;
        flat = roadCeilingHeights(d, doc);
        // With the wall tool still in hand, a later click on the plan would begin a wall instead
        // of selecting the room.
        d.keyChord(QStringLiteral("Escape"));
        return doc;
    }
};

TEST_F(RoadHeightEditor, ACornerTypedInTheHeightEditorSlopesTheCeilingAndUndoTakesItBack)
{
    drive([&](RoadDriver& d) {
        std::vector<float> flat;
        MyDocument* doc = blankWithRoom(d, flat);
        ASSERT_NE(doc, nullptr) << "no room drawn";
        // The room selected and the 3D view turned to it.
        const fw::Point o = roadPlanOrigin(d, doc);
        // The room's middle, half of 500 by half of 400, well away from the walls, so that the
        // click takes the room and not a wall.
        d.clickAt(d.planPointToScreen(doc, fw::Point(o.x + 250, o.y + 200)));
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("View"), QStringLiteral("Focus Selection")));
        const QRect plan = d.planAreaRect(doc), window = d.screenRect(documentWindow(doc));
        // The part of the window below the plan, less a margin of 40 pixels at its top and about
        // 80 at its bottom: it starts 40 below the plan's edge and is 120 shorter than the space
        // there. The margins keep what borders the view out of the comparison.
        const QRect view3D(plan.left(), plan.bottom() + 40, plan.width(), window.bottom() - plan.bottom() - 120);
        // Taken before the editor opens and compared with a picture of the same rectangle after
        // OK. Both must show a camera at rest, or the camera's movement alone would make them
        // differ.
        const QImage flatView = roadSteady3DView(d, doc, view3D);

        SCEditorController* editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr) << "the height editor did not open";
        ASSERT_TRUE(roadTypeThirdCorner(d, editor, QStringLiteral("3.8")));  // metres, the new document's unit
        // Reads the height from the editor's own corner, not from the model: 3.8 m typed must
        // arrive as 380 cm. The small tolerance allows for the conversion of units in floating
        // point.
        ASSERT_TRUE(d.waitUntil([&] {
            return d.onMain([&] {
                AccessorDoc a(doc, AccessorReason::AdHocRead, false);
                return std::abs(editor->scList()->items()[2]->cinfo()->height(a) - 380) < 0.01f;
            });
        })) << "the typed height did not reach the corner";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightEditor-tilted"));
        // Until OK the edit lives in the editor alone, so the model's heights must still equal the
        // drawn ones exactly.
        EXPECT_EQ(roadCeilingHeights(d, doc), flat) << "the model changed before OK";

        // The button's place is asked for before the click, as the button goes away with the
        // editor.
        const QRect ok = d.screenRect(d.onMain([&]() -> fw::View* { return editor->defaultButton(); }));
        d.clickAt(ok.center());
        ASSERT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; })) << "OK did not close the editor";
        const std::vector<float> sloped = roadCeilingHeights(d, doc);
        ASSERT_EQ(sloped.size(), 4u);
        EXPECT_NEAR(*std::max_element(sloped.begin(), sloped.end()), 380, 0.01) << "the corner typed";
        // Three corners fix the plane, and the fourth follows from it. In a rectangle the heights
        // of opposite corners add up to the same sum, so with two corners kept and one at 380 the
        // fourth has to move as well. Exactly two of the four therefore still have the old height,
        // and none may lie above 380.
        EXPECT_EQ(std::count_if(sloped.begin(), sloped.end(), [&](float h) { return std::abs(h - flat[0]) < 0.01f; }), 2)
            << "two corners stay where they were";
        // What a person sees: the 3D view shows the room otherwise.
        const QImage slopedView = roadSteady3DView(d, doc, view3D);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightEditor-3d-after-ok"));
        // Any difference in pixels is enough here; the slope itself has already been checked by
        // its numbers.
        EXPECT_NE(slopedView, flatView) << "the 3D view did not change";

        // Edit > Undo, named after the step.
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        QString undo;
        // The item's title changes with the step it would take back, so it is searched by its
        // beginning and then compared in full. If nothing begins with Undo the string stays empty
        // and the comparison fails.
        for (const QString& t : d.menuItemTitles(edit))
            if (t.startsWith(QStringLiteral("Undo")))
                undo = t;
        EXPECT_EQ(undo, QStringLiteral("Undo Change Sloped Ceiling"));
        d.clickAt(d.menuItemRect(edit, undo).center());
        // Compares all four heights at once, so a corner that comes back to another height fails
        // as well.
        EXPECT_TRUE(d.waitUntil([&] { return roadCeilingHeights(d, doc) == flat; })) << "Undo did not flatten the ceiling";
    });
}

TEST_F(RoadHeightEditor, AFloorAboveTheCeilingIsWarnedOfAndCancelLeavesTheRoomAsItWasButItsCorners)
{
    drive([&](RoadDriver& d) {
        std::vector<float> flat;
        MyDocument* doc = blankWithRoom(d, flat);
        ASSERT_NE(doc, nullptr) << "no room drawn";
        SCEditorController* editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr) << "the height editor did not open";
        ASSERT_TRUE(roadTypeThirdCorner(d, editor, QStringLiteral("4")));
        // 4 m typed must have arrived as 400 cm before the editor is switched to its other side,
        // so that the floor is compared with the edited ceiling.
        ASSERT_TRUE(d.waitUntil([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            return std::abs(editor->scList()->items()[2]->cinfo()->height(a) - 400) < 0.01f;
        }));
        // The floor side: the floor raised above the ceiling's low corners is warned of.
        const QRect modes = d.screenRect(d.onMain([&]() -> fw::View* { return editor->keyModeButton(); }));
        // The button is one control with two halves side by side, and three quarters of its width
        // is the middle of the right half. With the left edge at 100 and a width of 200, the click
        // goes to x = 250.
        d.clickAt(QPoint(modes.left() + modes.width() * 3 / 4, modes.center().y()));
        ASSERT_TRUE(d.waitUntil([&] { return editor->currentKey() == QStringLiteral("offsetToFloor"); })) << "no floor side";
        // Checked before the floor is raised, so that the warning seen later is known to come from
        // the raised floor.
        EXPECT_TRUE(d.onMain([&] { return editor->scList()->warningField()->isHidden(); }));
        // The last item is the plane, whose height applies to the whole floor, so one entry raises
        // the floor under every corner.
        const QRect plane = d.screenRect(d.onMain([&]() -> fw::View* { return editor->scList()->items().back()->textField(); }));
        d.doubleClickAt(plane.center());
        d.keyChord(QStringLiteral("Ctrl+A"));
        // 2.5 m. The corner raised to 4 m stays above such a floor; the warning is owed to the
        // corners left low.
        d.typeText(QStringLiteral("2.5"));
        d.keyChord(QStringLiteral("Tab"));
        EXPECT_TRUE(d.waitUntil([&] { return !editor->scList()->warningField()->isHidden(); })) << "no warning shown";
        EXPECT_EQ(d.onMain([&] { return editor->scList()->warningField()->stringValue(); }),
                  QStringLiteral("Ceiling below the floor"));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightEditor-warning"));

        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        ASSERT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; })) << "Cancel did not close the editor";
        // The ceiling had been raised in the editor before Cancel, so equal heights show that the
        // edit was dropped and not written on closing.
        EXPECT_EQ(roadCeilingHeights(d, doc), flat) << "Cancel wrote the edit";

        // The old controller went with the first sheet, so the variable is set to the new one
        // before it is used again.
        editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr);
        // No corner is chosen this time. Four items can appear only if the three corners outlived
        // the Cancel that dropped their heights.
        EXPECT_TRUE(d.waitUntil([&] { return editor->scList() && editor->scList()->items().size() == 4u; }))
            << "the three corners were not remembered";
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        EXPECT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; }));
    });
}

TEST_F(RoadHeightEditor, TheToolbarsCeilingsButtonOpensTheEditor)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // An empty rectangle means that there is no such button; without the check below, the
        // click would go to a meaningless point.
        const QRect button = roadToolButton(d, doc, QStringLiteral("Ceilings"));
        ASSERT_FALSE(button.isEmpty()) << "no Ceilings button on the toolbar";
        d.clickAt(button.center());
        ASSERT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) && roadEditor(d, doc)->window() && roadEditor(d, doc)->window()->isVisible(); }))
            << "the height editor did not open";
        SCEditorController* editor = roadEditor(d, doc);
        // An empty plan: no room or wall to edit, an empty strip.
        EXPECT_TRUE(d.onMain([&] { return dynamic_cast<SCListEmpty*>(editor->scList()) != nullptr; }));
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        EXPECT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; }));
    });
}

TEST_F(RoadHeightEditor, TheRoomPopUpChoosesTheRoomTheStripEdits)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(roadHeightTwoRooms(d, doc)) << "the two rooms were not found";
        SCEditorController* editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr) << "the height editor did not open";
        const QPointer<QWidget> popUp = d.onMain([&]() -> QPointer<QWidget> { return editor->stubPopUp()->widget(); });
        // Gathered in one call on the main thread, so that the list cannot change between counting
        // the items and reading their titles.
        const QStringList titles = d.onMain([&] {
            QStringList list;
            for (qint64 i = 0; i < editor->stubPopUp()->numberOfItems(); ++i)
                list << editor->stubPopUp()->itemAtIndex(i)->title();
            return list;
        });
        ASSERT_EQ(titles.size(), 2) << titles.join(", ").toStdString();
        const QString first = d.popUpTitle(popUp);
        // The title not yet shown is picked, whichever of the two the editor opened with. Choosing
        // the current one would change nothing, and the wait below could not succeed.
        const QString other = titles[0] == first ? titles[1] : titles[0];
        SCEditingStub* before = d.onMain([&] { return editor->selectedSCEditingStub(); });
        ASSERT_TRUE(d.choosePopUpItem(popUp, other)) << "no " << other.toStdString() << " in " << titles.join(", ").toStdString();
        // Three things must hold together: a ceiling is being edited, it is another object than
        // before, and the strip's list belongs to it. The last one would catch a pop-up that
        // changes the selection while the strip goes on showing the first room.
        EXPECT_TRUE(d.waitUntil([&] {
            SCEditingStub* now = editor->selectedSCEditingStub();
            return dynamic_cast<EditingCeilingStub*>(now) && now != before && editor->scList()->owner() == now;
        })) << "the strip does not edit " << other.toStdString();
        EXPECT_EQ(d.popUpTitle(popUp), other);
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        EXPECT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; }));
    });
}

namespace {
float roadZoomFactor(RoadDriver& d, SCEditorController* editor)
{
    // Gives -1 when the editor has no scene or when the scene's camera state is of another kind; a
    // cast of a null state gives null as well and ends the same way.
    return d.onMain([&] {
        auto* state = editor->scene() ? dynamic_cast<CameraState*>(editor->scene()->cameraState()) : nullptr;
        return state ? state->zoomFactor() : -1.0f;
    });
}

bool roadRectsOverlap(const fw::Rect& a, const fw::Rect& b)
{
    // The comparisons are strict, so rectangles that merely touch do not overlap: one from x 0 to
    // 10 and one starting at 10 fail the test 10 < 10. Overlap needs both axes, so labels one
    // above the other may share their x range.
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}
}  // namespace

// The editor on a room with three corners chosen, as a person reads it: every height label drawn
// apart from the others, a click on the navigation cross's "+" brings the room nearer, and the
// whole use (open, edit, OK, Undo, Redo, open again, Cancel) writes nothing to the log.
TEST_F(RoadHeightEditor, TheLabelsOfAThreeCornerRoomStandApartThePlusZoomsAndTheLogStaysEmpty)
{
    // Made before drive so that it is listening from the start and can still be read at the road's
    // end.
    fw::LogCapture log;
    drive([&](RoadDriver& d) {
        std::vector<float> flat;
        MyDocument* doc = blankWithRoom(d, flat);
        ASSERT_NE(doc, nullptr) << "no room drawn";
        // Lines written while the document was opened and the room drawn are dropped; what counts
        // starts with the editor.
        log.clear();
        SCEditorController* editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr) << "the height editor did not open";
        ASSERT_TRUE(roadTypeThirdCorner(d, editor, QStringLiteral("3.5")));
        SCGLView* view = d.onMain([&] { return editor->scGLView(); });
        ASSERT_NE(view, nullptr);
        // The labels as the last frame drew them: four corners and the plane, none over another.
        std::vector<fw::Rect> labels;
        // The list is filled anew at every try, since labels appear with a drawn frame. The last
        // reading is kept for the checks below and for the failure's message.
        ASSERT_TRUE(d.waitUntil([&] {
            labels = d.onMain([&] { return view->drawnLabelRects(); });
            return labels.size() >= 4;
        })) << labels.size() << " labels drawn";
        const QImage shot = d.grabScreen();
        RoadDriver::saveShot(shot, QStringLiteral("RoadHeightEditor-labels"));
        const QRect viewOnScreen = d.screenRect(static_cast<fw::View*>(view));
        RoadDriver::saveShot(shot.copy(viewOnScreen), QStringLiteral("RoadHeightEditor-labels-view"));
        // Starting the inner loop at i + 1 compares each pair once and no label with itself: five
        // labels make 4 + 3 + 2 + 1 = 10 pairs.
        for (size_t i = 0; i < labels.size(); ++i) {
            // Label rectangles are in the view's own coordinates. They can be compared with one
            // another as they are, but have to be turned into screen points before they are held
            // against the view's place on the screen.
            const QPoint lo = roadHeightViewPointOnScreen(d, view, labels[i].origin);
            EXPECT_TRUE(viewOnScreen.contains(lo)) << "label " << i << " outside the view";
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(roadRectsOverlap(labels[i], labels[j]))
                    << "labels " << i << " and " << j << " at " << labels[i].origin.x << "," << labels[i].origin.y << " and "
                    << labels[j].origin.x << "," << labels[j].origin.y;
        }

        // The cross's "+": the upper half of its zoom bar, one click.
        const fw::Rect cross = d.onMain([&] {
            // The first area of the navigation panel is the cross. A missing panel or an empty one
            // gives a rectangle of zero width, which the assertion below reports instead of
            // clicking at random.
            GCNavPanel* panel = view->navPanel();
            return panel && !panel->areas().empty() ? panel->areas().front()->bounds() : fw::Rect();
        });
        ASSERT_GT(cross.size.width, 0) << "no navigation cross";
        // Both the factor and the picture are from before the click; the picture is cut from the
        // screenshot already taken for the labels.
        const float before = roadZoomFactor(d, editor);
        const QRect area = viewOnScreen.adjusted(0, 0, 0, 0);
        const QImage picture = shot.copy(area);
        d.clickAt(roadHeightViewPointOnScreen(d, view, fw::Point(cross.origin.x + 66, cross.origin.y + 62)));
        // A smaller factor means nearer. The drop must be more than 0.05, so that a mere rounding
        // difference does not pass for a zoom.
        EXPECT_TRUE(d.waitUntil([&] { return roadZoomFactor(d, editor) < before - 0.05f; }))
            << "a click on + left the zoom at " << roadZoomFactor(d, editor) << " from " << before;
        // The factor is a number in the camera's state; this second wait checks that the view was
        // also redrawn with it.
        EXPECT_TRUE(d.waitUntil([&] { return d.grabScreen().copy(area) != picture; })) << "the view did not change";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadHeightEditor-zoomed"));

        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->defaultButton(); })).center());
        ASSERT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; })) << "OK did not close the editor";
        // Chosen by the full title, so the step's name is part of the test: an Undo that would
        // take back something else does not match.
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Undo Change Sloped Ceiling")));
        EXPECT_TRUE(d.waitUntil([&] { return roadCeilingHeights(d, doc) == flat; })) << "Undo did not flatten the ceiling";
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Redo Change Sloped Ceiling")));
        // After the Undo the heights equalled the flat ones, so any difference now comes from the
        // Redo.
        EXPECT_TRUE(d.waitUntil([&] { return roadCeilingHeights(d, doc) != flat; })) << "Redo did not slope it again";
        editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr);
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        EXPECT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; }));
        // Looked at last, after the second editor has closed too, so lines written while closing
        // count as well. On failure the lines themselves are printed.
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
    });
}

// A free-standing wall chosen in the room pop-up is brought into view: its handles stand inside
// the 3D view, framed, and its labels (two ends and the whole wall) do not cover one another.
TEST_F(RoadHeightEditor, AFreeWallChosenInThePopUpIsFramedWithItsLabelsApart)
{
    drive([&](RoadDriver& d) {
        std::vector<float> flat;
        MyDocument* doc = blankWithRoom(d, flat);
        ASSERT_NE(doc, nullptr) << "no room drawn";
        // A wall of 3 m standing alone, 4 m right of the room.
        const fw::Point o = roadPlanOrigin(d, doc);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
        // A chain of two points 300 cm apart at the same height on the plan. It begins 400 cm
        // beyond the room's right side, so it shares no corner with the room and encloses nothing.
        roadClickChain(d, doc, {fw::Point(o.x + 900, o.y + 100), fw::Point(o.x + 1200, o.y + 100)});
        d.keyChord(QStringLiteral("Escape"));
        d.keyChord(QStringLiteral("Escape"));
        SCEditorController* editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr) << "the height editor did not open";
        const QPointer<QWidget> popUp = d.onMain([&]() -> QPointer<QWidget> { return editor->stubPopUp()->widget(); });
        // The room is in the same pop-up; the choice moves the editor from its ceiling to the
        // wall, and the type of the selected stub confirms this below.
        ASSERT_TRUE(d.choosePopUpItem(popUp, QStringLiteral("Wall 1"))) << "no free wall in the pop-up";
        ASSERT_TRUE(d.waitUntil([&] { return dynamic_cast<EditingFreeWallStub*>(editor->selectedSCEditingStub()) != nullptr; }))
            << "the free wall was not chosen";
        SCGLView* view = d.onMain([&] { return editor->scGLView(); });
        // The camera turns to the wall: every mark of it inside the view, away from its edges.
        std::vector<fw::Point> marks;
        const fw::Size size = d.onMain([&] { return view->bounds().size; });
        // Choosing the wall sets the camera moving, so the marks are read again at every try.
        // There must be three, the two ends and the whole wall, and each must keep more than 40
        // from every edge: in a view 600 wide, x has to lie between 40 and 560.
        ASSERT_TRUE(d.waitUntil([&] {
            marks = d.onMain([&] {
                std::vector<fw::Point> pts;
                for (const auto& m : view->marks())
                    pts.push_back(m->cinfo()->editorPt());
                return pts;
            });
            return marks.size() == 3 && std::all_of(marks.begin(), marks.end(), [&](fw::Point p) {
                       return p.x > 40 && p.y > 40 && p.x < size.width - 40 && p.y < size.height - 40;
                   });
        })) << "the free wall is not brought into view (" << marks.size() << " marks)";
        const QImage shot = d.grabScreen();
        const QRect viewOnScreen = d.screenRect(static_cast<fw::View*>(view));
        RoadDriver::saveShot(shot.copy(viewOnScreen), QStringLiteral("RoadHeightEditor-free-wall"));
        const std::vector<fw::Rect> labels = d.onMain([&] { return view->drawnLabelRects(); });
        // Without this lower bound the pairwise check below would pass on an empty list.
        EXPECT_GE(labels.size(), 2u) << "the wall's labels are not drawn";
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(roadRectsOverlap(labels[i], labels[j])) << "labels " << i << " and " << j;
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        EXPECT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; }));
    });
}

namespace {
// What a textured editor shows: the ground's checks in the view's lower left corner and the
// navigation cross's grey arms; white where a texture is missing.
void roadExpectHeightEditorTextured(RoadDriver& d, SCEditorController* editor, const char* when)
{
    // The last parameter names the occasion, "first" or "second", in the messages and in the saved
    // picture's name, so that the two runs stay apart.
    SCGLView* view = d.onMain([&] { return editor->scGLView(); });
    // An ASSERT here leaves this helper alone; the test that called it goes on, with the failure
    // recorded.
    ASSERT_NE(view, nullptr) << when;
    const QRect viewOnScreen = d.screenRect(static_cast<fw::View*>(view));
    const fw::Rect cross = d.onMain([&] {
        GCNavPanel* panel = view->navPanel();
        return panel && !panel->areas().empty() ? panel->areas().front()->bounds() : fw::Rect();
    });
    ASSERT_GT(cross.size.width, 0) << "no navigation cross " << when;
    const QPoint crossMiddle = roadHeightViewPointOnScreen(
        d, view, fw::Point(cross.origin.x + cross.size.width / 2, cross.origin.y + cross.size.height / 2));
    // Measured in fractions of the view, so it fits any size: for a view of 800 by 600 at the
    // screen's corner it starts at x 40, y 499 and is 100 by 60, which ends short of the view's
    // lower edge.
    const QRect ground(viewOnScreen.left() + viewOnScreen.width() / 20, viewOnScreen.bottom() - viewOnScreen.height() / 6,
                       viewOnScreen.width() / 8, viewOnScreen.height() / 10);
    // A patch of 12 by 12 pixels around the middle of the cross, small enough to stay on its arms.
    const QRect crossPatch(crossMiddle.x() - 6, crossMiddle.y() - 6, 12, 12);
    const QImage shot = d.grabScreen();
    RoadDriver::saveShot(shot.copy(viewOnScreen), QStringLiteral("RoadHeightEditor-textured-%1").arg(QString::fromLatin1(when)));
    // White is counted with a tolerance of 12, so that nearly white pixels count as well; a fifth
    // of the area may still be white.
    EXPECT_LT(roadpixels::shareOf(shot, ground, Qt::white, 12), 0.2) << "the ground is white " << when;
    // A ground of one flat colour would pass the white test whenever that colour is not white.
    // Asking for more than two colours requires a pattern.
    EXPECT_GT(roadpixels::colourCount(shot, ground), 2) << "the ground shows no checks " << when;
    EXPECT_LT(roadpixels::shareOf(shot, crossPatch, Qt::white, 12), 0.2) << "the navigation cross is white " << when;
}
}  // namespace

// Opened from the toolbar, closed, opened again from the menu: the second editor draws the ground
// and the navigation cross with their textures, as the first did.
TEST_F(RoadHeightEditor, AnEditorOpenedAfterAnotherClosedShowsItsTextures)
{
    drive([&](RoadDriver& d) {
        std::vector<float> flat;
        MyDocument* doc = blankWithRoom(d, flat);
        ASSERT_NE(doc, nullptr) << "no room drawn";
        d.clickAt(roadToolButton(d, doc, QStringLiteral("Ceilings")).center());
        ASSERT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) && roadEditor(d, doc)->window() && roadEditor(d, doc)->window()->isVisible(); }))
            << "the toolbar's Ceilings button opened no editor";
        SCEditorController* editor = roadEditor(d, doc);
        // The marks appear once the editor has set up its scene; taking the picture earlier could
        // catch a view not yet drawn.
        d.waitUntil([&] { return !d.onMain([&] { return editor->scGLView()->marks(); }).empty(); });
        roadExpectHeightEditorTextured(d, editor, "first");
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        // The first editor must be gone before the second is opened, as the test is about textures
        // used again after an editor has closed.
        ASSERT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; })) << "Cancel did not close the editor";

        editor = roadOpenHeightEditor(d, doc);
        ASSERT_NE(editor, nullptr) << "the menu opened no editor";
        d.waitUntil([&] { return !d.onMain([&] { return editor->scGLView()->marks(); }).empty(); });
        // The same measures as for the first editor, so a failure here alone points at the
        // reopening and not at the drawing in general.
        roadExpectHeightEditorTextured(d, editor, "second");
        d.clickAt(d.screenRect(d.onMain([&]() -> fw::View* { return editor->cancelButton(); })).center());
        EXPECT_TRUE(d.waitUntil([&] { return roadEditor(d, doc) == nullptr; }));
    });
}
