// The material gallery as a person uses it: Building ▸ Material Gallery opens it beside the plan, a
// wall is clicked, its material field in the inspector chosen, a material clicked in the gallery;
// the wall side takes it and the 3D view repaints; Edit ▸ Undo gives the old material back. A room
// selected takes a Floors cell on its floor in the plan and the 3D view; the window closes by Escape,
// its mark and the menu item, leaves the toolbar free and lets the save panel take its clicks.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Inspector/FieMConfigEditor.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/UndoManager.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <cmath>

namespace {

// Picks the first real wall whose two end nodes both lie within 5 cm of the height o.y. For a room
// drawn from o at 400 × 300 that is the wall along its first edge: the opposite one lies 300 away,
// and a side wall has one end at o.y and the other at o.y + 300. Gives null when nothing matches,
// which the tests assert on.
Wall* topWallOf(MyDocument* doc, fw::Point o)
{
    Floor* floor = doc->building()->selectedFloor();
    for (const fw::Value& v : *floor->floorInternals().walls) {
        auto* w = v.as<Wall>();
        if (!w || w->isVirtualWall())
            continue;
        const fw::Point a = w->originNodeOrigin(), b = w->destinationNodeOrigin();
        // Both ends are tested because a side wall also starts at o.y; with one end tested, the
        // answer would hang on the order of the walls.
        if (std::fabs(a.y - o.y) < 5 && std::fabs(b.y - o.y) < 5)
            return w;
    }
    return nullptr;
}

// The inspector's first material field, when it shows one.
FieMConfigEditor* materialField(MyDocument* doc)
{
    InspectorFieldsView* list = doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr;
    // Without an inspector the loop runs over an empty temporary list, so the function falls
    // through to null. The pointer returned is a plain one and lives as long as the inspector
    // keeps that editor, so the tests ask for the field anew at each use and do not hold on to it.
    for (const auto& e : list ? list->fieldEditors() : std::vector<fw::Ref<FieBase>>())
        if (auto* f = dynamic_cast<FieMConfigEditor*>(e.get()))
            return f;
    return nullptr;
}

// A facade that exists but is closed counts as no gallery. Waiting for non-null therefore means
// waiting for the opening, and waiting for null means waiting for the closing.
VKPanelFacade* openGalleryOf(MyDocument* doc)
{
    VKPanelFacade* f = VKPanelFacade::existingForDocument(doc);
    return f && f->isOpen() ? f : nullptr;
}

}  // namespace

class RoadMaterialGallery : public RoadTest {};

// The test does not name the wall side itself: it asks the inspector's field for its key path and
// reads the wall through that path before the click, after it and after the undo. So it follows
// whichever side the click on the plan has picked.
TEST_F(RoadMaterialGallery, AMaterialClickedInTheGalleryRepaintsTheWallSideAndIsUndone)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        // An ASSERT returns from the function it stands in, here the script's lambda, so the steps
        // after a failed one are skipped. An EXPECT notes the failure and goes on.
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        Wall* wall = d.onMain([&] { return topWallOf(doc, o); });
        ASSERT_NE(wall, nullptr) << "the top wall was not drawn";

        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Material Gallery…")));
        ASSERT_TRUE(d.waitUntil([&] { return openGalleryOf(doc) != nullptr; })) << "no gallery opened";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialGallery-opened"));

        // The wall's outer half takes the click; the inspector shows its material field.
        const float band = d.onMain([&] { return wall->lineWidth(); });
        // Half-way along the 400 cm wall and a third of its thickness off the middle line. The
        // face lies at half the thickness, so the point stays within the wall: in one 30 cm thick
        // it is 10 cm off the line and 5 cm short of the face.
        const QPoint wallAt = d.planPointToScreen(doc, fw::Point(o.x + 200, o.y - band / 3));
        d.moveTo(wallAt + QPoint(4, 4));
        d.clickAt(wallAt);
        ASSERT_TRUE(d.waitUntil([&] { return materialField(doc) != nullptr; })) << "the inspector shows no material";
        const QRect field = d.onMain([&] { return d.screenRect(materialField(doc)); });
        // Read while the wall's field is known to be showing; the later steps use the wall and
        // this path and no longer need the inspector.
        const QString keyPath = d.onMain([&] { return materialField(doc)->keyPath(); });
        d.clickAt(field.center());
        const QString before = d.onMain([&] { return wall->valueForKeyPath(keyPath).toString(); });
        // An empty name would make any cell count as another material and would leave the undo
        // check without a real value to return to.
        ASSERT_FALSE(before.isEmpty());

        // A cell of another material, clicked.
        const QRect cell = d.onMain([&] {
            VKPanelFacade* f = openGalleryOf(doc);
            MaterialGallery* g = f ? f->materialGallery() : nullptr;
            for (MaterialItem* item : g ? g->materialItems() : std::vector<MaterialItem*>())
                if (item->configID() != before) {
                    // Scroll first, measure second: scrolling moves the cells, and a rectangle
                    // taken before it would send the click to a different one.
                    g->scrollToRevealItem(item);
                    return d.screenRect(item);
                }
            // No gallery, no cells, or one material alone all end here, and the empty rectangle
            // fails the assertion below before anything is clicked.
            return QRect();
        });
        ASSERT_FALSE(cell.isEmpty()) << "the gallery shows no other material";
        // Grabbed before the pointer goes to the cell, so that the repaint after the click has a
        // picture to differ from.
        const QImage screenBefore = d.grabScreen();
        d.moveTo(cell.center() + QPoint(3, 3));
        d.clickAt(cell.center());
        ASSERT_TRUE(d.waitUntil([&] { return wall->valueForKeyPath(keyPath).toString() != before; }))
            << "the wall side kept its material";
        // The lambda above handed out the cell's rectangle and not its material, so the name of
        // the new one is read back from the wall for the undo's message.
        const QString chosen = d.onMain([&] { return wall->valueForKeyPath(keyPath).toString(); });
        const QImage screenAfter = d.waitForScreen([&](const QImage& now) { return now != screenBefore; });
        RoadDriver::saveShot(screenAfter, QStringLiteral("RoadMaterialGallery-applied"));
        EXPECT_NE(screenAfter, screenBefore) << "nothing on the screen changed";

        // Edit ▸ Undo: one step gives the old material back.
        d.keyChord(QStringLiteral("Ctrl+Z"));
        // The old name itself must come back; a further change to some third material would not
        // pass.
        EXPECT_TRUE(d.waitUntil([&] { return wall->valueForKeyPath(keyPath).toString() == before; }))
            << "undo left " << chosen.toStdString();
    });
}

// ---------------------------------------------------------------------------
// The gallery on its own: a room selected, a cell clicked; its window closed and out of the way.

namespace {

// A room is represented by its Ceiling, which also carries the floor's material. The first of the
// selected floor is taken, which is enough because the tests that call this draw a single room.
// Null when there is no list, when it is empty or when its first entry is no Ceiling.
Ceiling* roomOf(MyDocument* doc)
{
    // The accessor lives for this call alone, while the Ceiling's pointer is kept by the tests and
    // later compared with the selected object.
    AccessorDoc read(doc, AccessorReason::AdHocRead, false);
    fw::Array* ceilings = doc->building()->selectedFloor()->getCeilings(read);
    return ceilings && ceilings->count() ? dynamic_cast<Ceiling*>(ceilings->values().front().toObject()) : nullptr;
}

QString floorMaterialOf(Ceiling* room)
{
    // The same kind of name as a gallery cell's configID, so the tests compare the two directly.
    // Without a room it is empty.
    return room ? room->stringForPropertyKey(QStringLiteral("mconfig_id_floorTexture")) : QString();
}

fw::View* glViewOf(MyDocument* doc) { return doc->glController() ? doc->glController()->glView() : nullptr; }

// The gallery's window, when it is open.
VKMaterialGalleryWindow* galleryWindowOf(MyDocument* doc)
{
    // Null for a closed gallery as well, since openGalleryOf has already filtered it; the closing
    // tests wait for that.
    VKPanelFacade* f = openGalleryOf(doc);
    return f ? f->materialGalleryWindow() : nullptr;
}

// The gallery open from Building ▸ Material Gallery, showing the category chosen in its pop-up.
VKPanelFacade* openGalleryOn(RoadDriver& d, MyDocument* doc, const QString& category)
{
    // The gallery must be closed when this is called: the same menu item closes an open one. A
    // helper that returns a value cannot use ASSERT, so each failed stage gives null and the test
    // asserts on the result.
    if (!d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Material Gallery…")))
        return nullptr;
    if (!d.waitUntil([&] { return openGalleryOf(doc) != nullptr; }))
        return nullptr;
    VKPanelFacade* f = openGalleryOf(doc);
    // The button's widget is fetched on the main thread and held in a QPointer, which turns null
    // should the widget be destroyed before the pop-up is used.
    const QPointer<QWidget> popUp =
        d.onMain([&] { return QPointer<QWidget>(f->materialGalleryController()->popupButton()->widget()); });
    if (!d.choosePopUpItem(popUp, category))
        return nullptr;
    // The callers read the cells as soon as they have the facade, so the category must have
    // changed by then; otherwise they could pick a cell of the category shown before.
    if (!d.waitUntil([&] { return f->materialGalleryController()->selectedCategory() == category; }))
        return nullptr;
    return f;
}

// A cell of the gallery other than the material given, in view.
MaterialItem* cellOtherThan(RoadDriver& d, VKPanelFacade* f, const QString& configID)
{
    // The return type is spelled out because the lambda returns both a MaterialItem pointer and
    // nullptr, from which the compiler cannot deduce one type. The first cell with a different
    // material wins and is scrolled into view, ready to be measured.
    return d.onMain([&]() -> MaterialItem* {
        MaterialGallery* g = f ? f->materialGallery() : nullptr;
        for (MaterialItem* item : g ? g->materialItems() : std::vector<MaterialItem*>())
            if (item->configID() != configID) {
                g->scrollToRevealItem(item);
                return item;
            }
        return nullptr;
    });
}

// A room of 4 × 3 m drawn round the eye of the 3D view, whichever way it looks; its corner.
fw::Point roomRoundTheEye(RoadDriver& d, MyDocument* doc)
{
    // The corner is the eye less half the room's size, rounded to whole centimetres: an eye at
    // (400, 400) gives (200, 250), and the room then reaches to (600, 550) with the eye in its
    // middle. The same (400, 400) stands in when the document has no camera.
    const fw::Point o = d.onMain([&] {
        auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
        const fw::Point eye = camera ? camera->centerPoint() : fw::Point(400, 400);
        return fw::Point(std::round(eye.x - 200), std::round(eye.y - 150));
    });
    roadDrawRoom(d, doc, o, 400, 300);
    return o;
}

// The close mark of the gallery's panel, on the screen.
QPoint closeMarkOf(RoadDriver& d, MyDocument* doc)
{
    // The mark's rectangle counts y upwards from the panel's bottom and the screen counts it
    // downwards, so y is taken off the window's height. With a window 400 high and a 16 × 16 mark
    // at (10, 380), c is (16, 386), and the point lies 16 right of and 14 below the window's top
    // left corner. It can be asked for while the gallery is open; afterwards it is a null point.
    return d.onMain([&] {
        VKMaterialGalleryWindow* w = galleryWindowOf(doc);
        auto* panel = w ? dynamic_cast<VKInspectorWindowContentView*>(w->myContentView()) : nullptr;
        if (!panel)
            return QPoint();
        const QRect at = d.screenRect(w);
        const fw::Rect mark = panel->disclosureWidgetRect();
        const fw::Point c(mark.origin.x + mark.size.width / 2 - 2, mark.origin.y + mark.size.height / 2 - 2);
        return QPoint(at.left() + int(c.x), at.top() + at.height() - int(c.y));
    });
}

}  // namespace

// The floor is checked three ways: by the room's stored material, by the plan's pixels and by the
// 3D view's pixels. Both pictures are compared with ones taken at the start with nothing selected,
// so the selection is cleared before the plan is compared, or its drawing would count as a change.
TEST_F(RoadMaterialGallery, AFloorsCellClickedPutsItsMaterialOnTheSelectedRoomsFloorAndUndoTakesItBack)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // The 3D view looks across the room's floor, a wall in the middle.
        const fw::Point o = roomRoundTheEye(d, doc);
        Ceiling* room = d.onMain([&] { return roomOf(doc); });
        ASSERT_NE(room, nullptr) << "no room was made";
        // The plan drawn with its materials.
        QPointer<QWidget> style = roadToolbarWidget(d, doc, QStringLiteral("Plan Style"));
        // The toolbar entry is looked up under a second name when the first finds nothing.
        if (!style)
            style = roadToolbarWidget(d, doc, QStringLiteral("STR_PERSPECTIVE_TBID"));
        ASSERT_NE(style, nullptr) << "no plan style pop-up on the toolbar";
        ASSERT_TRUE(d.choosePopUpItem(style, QStringLiteral("Materials")));
        // A strip of the floor from 30 to 150 across and 30 to 270 down in the 400 × 300 room,
        // which keeps the walls out of the comparison. The rectangle is normalized because its
        // corners come from plan points, and either may turn out to be the upper one on the
        // screen.
        const QRect planAt = d.onMain([&] {
            const QPoint a = d.planPointToScreen(doc, fw::Point(o.x + 30, o.y + 30));
            const QPoint b = d.planPointToScreen(doc, fw::Point(o.x + 150, o.y + 270));
            return QRect(a, b).normalized();
        });
        const QRect glAt = d.screenRect(glViewOf(doc));
        ASSERT_FALSE(glAt.isEmpty()) << "no 3D view";
        const QRect planArea = d.planAreaRect(doc);
        // A spot 30 pixels in from the plan's lower left corner, away from the room; a click there
        // clears the selection.
        const QPoint empty(planArea.left() + 30, planArea.bottom() - 30);
        // Nothing selected, the plan shows the room's floor as it is.
        d.clickAt(empty);
        d.settle();
        const QImage plan0 = d.grab(planAt), gl0 = d.grab(glAt);

        // The room selected by a click inside it.
        d.clickAt(d.planPointToScreen(doc, fw::Point(o.x + 90, o.y + 200)));
        // One object, and this very room: a click that caught a wall, or something besides the
        // room, does not pass.
        ASSERT_TRUE(d.waitUntil([&] {
            return d.onMain([&] {
                AccessorDoc read(doc, AccessorReason::AdHocRead, false);
                return read.newSelection && read.newSelection->count() == 1 &&
                       read.newSelection->objectAtIndex(0).toObject() == room;
            });
        })) << "the room is not selected";

        VKPanelFacade* f = openGalleryOn(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(f, nullptr) << "no gallery showing the floors";
        const QString before = d.onMain([&] { return floorMaterialOf(room); });
        // A floor that looks unlike the one it has: the last of the category.
        MaterialItem* cell = d.onMain([&]() -> MaterialItem* {
            const std::vector<MaterialItem*> cells = f->materialGallery()->materialItems();
            // Null for an empty category and also when the last cell is the floor the room already
            // has; the search for the first different cell then takes over.
            return cells.empty() || cells.back()->configID() == before ? nullptr : cells.back();
        });
        if (!cell)
            cell = cellOtherThan(d, f, before);
        ASSERT_NE(cell, nullptr) << "the gallery shows no other floor";
        // Needed for the last cell, which has not been scrolled to yet; its rectangle is measured
        // after this.
        d.onMain([&] { f->materialGallery()->scrollToRevealItem(cell); });
        const QString chosen = d.onMain([&] { return cell->configID(); });
        const QRect cellAt = d.screenRect(cell);
        d.moveTo(cellAt.center() + QPoint(3, 3));
        d.clickAt(cellAt.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return floorMaterialOf(room); }) == chosen; }))
            << "the room's floor kept " << before.toStdString();
        // The eye stands in the room: the floor takes the lower rows of the 3D view.
        const QImage gl1 = d.waitForScreen([&](const QImage&) { return roadpixels::changedShare(d.grab(glAt), gl0) > 0.002; });
        RoadDriver::saveShot(gl1, QStringLiteral("RoadMaterialGallery-floor-applied"));
        EXPECT_GT(roadpixels::changedShare(d.grab(glAt), gl0), 0.002) << "the 3D view shows the old floor";
        d.clickAt(empty);
        const QImage plan1 = d.waitForScreen([&](const QImage&) { return roadpixels::changedShare(d.grab(planAt), plan0) > 0.2; });
        RoadDriver::saveShot(plan1, QStringLiteral("RoadMaterialGallery-floor-applied-plan"));
        EXPECT_GT(roadpixels::changedShare(d.grab(planAt), plan0), 0.2) << "the plan shows the old floor";

        // One step, named in the Edit menu; undoing it brings the old floor back.
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        const QStringList items = d.menuItemTitles(edit);
        d.keyChord(QStringLiteral("Escape"));
        // value(0) gives an empty string when no title matches, and the next check fails on it.
        // "Undo " has five characters, so a longer title means that the step has a name.
        const QString undo = items.filter(QStringLiteral("Undo")).value(0);
        EXPECT_TRUE(undo.startsWith(QStringLiteral("Undo ")) && undo.size() > 5) << undo.toStdString();
        // A text key or a missing translation showing through in the menu would also be longer
        // than five characters, so it is ruled out separately.
        EXPECT_FALSE(undo.contains(QStringLiteral("STR_")) || undo.contains(QStringLiteral("NOT LOCALIZED")))
            << undo.toStdString();
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), undo));
        EXPECT_TRUE(d.waitUntil([&] { return d.onMain([&] { return floorMaterialOf(room); }) == before; }))
            << "undo left " << chosen.toStdString();
        d.clickAt(empty);
        const QImage back = d.waitForScreen([&](const QImage&) { return roadpixels::changedShare(d.grab(planAt), plan0) < 0.02; });
        RoadDriver::saveShot(back, QStringLiteral("RoadMaterialGallery-floor-undone"));
        EXPECT_LT(roadpixels::changedShare(d.grab(planAt), plan0), 0.02) << "the plan does not show the old floor again";
        // The limits for the way back, 0.02 and 0.001, lie below those for the change, 0.2 and
        // 0.002, so no picture passes as both changed and restored. The gallery is still open here
        // and was not when gl0 was taken, so it has to stand clear of the 3D view.
        EXPECT_LT(roadpixels::changedShare(d.grab(glAt), gl0), 0.001) << "the 3D view does not show the old floor again";
    });
}

TEST_F(RoadMaterialGallery, TheGalleryClosesByEscapeByItsMarkAndByTheMenuItemAndLeavesTheToolbarFree)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // Each way has a name for the messages and screenshots and a closing action. The actions
        // refer to the script's own variables, which outlive the loop that runs them.
        struct Way {
            const char* what;
            std::function<void()> close;
        } ways[] = {
            {"Escape", [&] {
                 // The focus in the gallery: a click on its panel's background.
                 const QRect at = d.screenRect(galleryWindowOf(doc));
                 d.clickAt(QPoint(at.left() + 12, at.bottom() - 10));
                 d.keyChord(QStringLiteral("Escape"));
             }},
            {"the close mark", [&] { d.clickAt(closeMarkOf(d, doc)); }},
            {"the menu item again", [&] { d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Material Gallery…")); }},
        };
        for (const Way& way : ways) {
            // This opens the gallery provided that the way before has closed it; with the gallery
            // still open, the same item would close it and the wait below would fail.
            ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Material Gallery…")));
            ASSERT_TRUE(d.waitUntil([&] { return galleryWindowOf(doc) != nullptr; })) << way.what;
            // Once the gallery is closed galleryWindowOf gives null, so the widget is remembered
            // now for the check that it has left the screen. The QPointer does not dangle if
            // closing destroys it.
            const QPointer<QWidget> shown = d.onMain([&] { return QPointer<QWidget>(galleryWindowOf(doc)->widget()); });
            ASSERT_TRUE(d.waitForWindow(shown)) << way.what;
            // Opening, it leaves the toolbar's buttons free.
            const QRect gallery = d.screenRect(galleryWindowOf(doc));
            for (const char* tool : {"WallTool", "VirtualWallTool", "DoorTool", "WindowTool"}) {
                const QRect button = roadToolButton(d, doc, QString::fromLatin1(tool));
                // A null rectangle intersects nothing, so a button missing from the toolbar would
                // slip through the overlap check; this one reports it.
                EXPECT_FALSE(button.isEmpty()) << "no " << tool << " tool on the toolbar";
                EXPECT_FALSE(gallery.intersects(button)) << way.what << ": the gallery covers the " << tool << " tool";
            }
            RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialGallery-before-%1").arg(QString::fromLatin1(way.what)));
            way.close();
            // Two separate things are checked: that the facade no longer counts as open, and that
            // the window itself is gone from the screen.
            EXPECT_TRUE(d.waitUntil([&] { return galleryWindowOf(doc) == nullptr; })) << way.what << " left it open";
            EXPECT_TRUE(d.waitForWindowToClose(shown)) << way.what << " left the window on the screen";
        }
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialGallery-closed"));
    });
}

TEST_F(RoadMaterialGallery, TheQuitQuestionsCancelAndTheSavePanelsSaveTakeClicksWhileTheGalleryIsOpen)
{
    // Declared outside the script, so the folder is still there until the script has ended and is
    // removed after it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // The room makes the document an edited one; without a change there would be nothing for
        // quitting to ask about.
        roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 400, 300);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Material Gallery…")));
        ASSERT_TRUE(d.waitUntil([&] { return galleryWindowOf(doc) != nullptr; }));
        d.settle();

        // The quit question comes above the gallery: its Cancel takes the click.
        d.keyChord(QStringLiteral("Ctrl+Q"));
        QWidget* question = d.waitForDialog();
        ASSERT_NE(question, nullptr) << "quitting with an edited document asked nothing";
        const QRect cancel = d.dialogButton(question, QStringLiteral("Cancel"));
        ASSERT_FALSE(cancel.isEmpty()) << d.dialogButtonTitles(question).join(QLatin1String(", ")).toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialGallery-quit-question"));
        d.moveTo(cancel.center());
        d.clickAt(cancel.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; })) << "the click on Cancel did not reach it";
        ASSERT_FALSE(programEnded()) << "Cancel ended the program";

        d.keyChord(QStringLiteral("Ctrl+S"));
        QWidget* panel = d.waitForDialog();
        ASSERT_NE(panel, nullptr) << "no save panel";
        const QPointer<QLineEdit> name = d.onMain([&] {
            auto* files = qobject_cast<QFileDialog*>(panel);
            // "fileNameEdit" is the object name of the name field inside Qt's own file dialog.
            // With any other kind of dialog the pointer stays null and the wait for the typed text
            // fails.
            return QPointer<QLineEdit>(files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr);
        });
        // A full path, so the file goes into the temporary folder whichever folder the panel
        // shows.
        const QString path = folder.filePath(QStringLiteral("Gallery open"));
        d.clickAt(d.screenRect(QPointer<QWidget>(name.data())).center());
        d.keyChord(QStringLiteral("Ctrl+A"));
        d.typeText(path);
        // Save is clicked once the whole path has arrived; a click before that would save under a
        // part of it.
        ASSERT_TRUE(d.waitUntil([&] { return name && name->text() == path; })) << "the name field took no text";
        const QRect save = d.dialogButton(panel, QStringLiteral("Save"));
        ASSERT_FALSE(save.isEmpty()) << d.dialogButtonTitles(panel).join(QLatin1String(", ")).toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialGallery-save-panel"));
        d.moveTo(save.center());
        d.clickAt(save.center());
        EXPECT_TRUE(d.waitUntil([&] { return !documentEdited(doc); })) << "the click on Save did not save";
        // The save may add an extension, so the bare name, the name with .dmv or any entry at all
        // in the folder, which started empty, will do.
        EXPECT_TRUE(QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".dmv")) ||
                    !QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
            << "nothing was written";
    });
}

namespace {
// The sides of the floor's walls, each as "<wall unique> <side key> <material>".
QStringList wallSidesOf(MyDocument* doc)
{
    // Two entries for each real wall, left before right, in the order of the floor's list. Lists
    // taken before and after a drop can so be compared position by position, and the material at
    // the end of an entry can be searched for with a space before it.
    QStringList sides;
    for (const fw::Value& v : *doc->building()->selectedFloor()->floorInternals().walls)
        if (auto* w = v.as<Wall>(); w && !w->isVirtualWall())
            for (const char* key : {"mconfig_id_leftTexture", "mconfig_id_rightTexture"})
                sides << w->unique() + QLatin1Char(' ') + QString::fromLatin1(key) + QLatin1Char(' ') +
                             w->stringForPropertyKey(QString::fromLatin1(key));
    return sides;
}
}  // namespace

TEST_F(RoadMaterialGallery, ACellDraggedOntoAWallInThe3DViewPutsItsMaterialOnThatSideAndUndoTakesItBack)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        (void)roomRoundTheEye(d, doc);
        VKPanelFacade* f = openGalleryOn(d, doc, QStringLiteral("Walls"));
        ASSERT_NE(f, nullptr) << "no gallery showing the wall materials";
        const QStringList before = d.onMain([&] { return wallSidesOf(doc); });
        // Four walls with two sides each. A different count would mean that the room is not the
        // plain one the comparison relies on.
        ASSERT_EQ(before.size(), 8) << before.join(QLatin1String(", ")).toStdString();
        // A material no side has yet.
        MaterialItem* cell = d.onMain([&]() -> MaterialItem* {
            // The material must be new to every side: the wait after the drop looks for its name
            // anywhere in the list and would otherwise be met before anything had changed.
            for (MaterialItem* item : f->materialGallery()->materialItems())
                if (before.filter(QLatin1Char(' ') + item->configID(), Qt::CaseSensitive).isEmpty()) {
                    f->materialGallery()->scrollToRevealItem(item);
                    return item;
                }
            return nullptr;
        });
        ASSERT_NE(cell, nullptr) << "every wall material is on a side already";
        const QString chosen = d.onMain([&] { return cell->configID(); });
        const QRect glAt = d.screenRect(glViewOf(doc));
        ASSERT_FALSE(glAt.isEmpty()) << "no 3D view";
        d.settle();
        // Taken with the gallery already open, so that its window does not count as a change in
        // the later comparisons.
        const QImage gl0 = d.grab(glAt);

        // The drop lands a sixth of the view's height above its middle, 100 pixels in a view 600
        // high. The eye stands inside the room, so a wall is there to take it.
        d.drag(d.screenRect(cell).center(), glAt.center() - QPoint(0, glAt.height() / 6), 16);
        ASSERT_TRUE(d.waitUntil([&] {
            return !d.onMain([&] { return wallSidesOf(doc); }).filter(QLatin1Char(' ') + chosen).isEmpty();
        })) << "no wall side took the material";
        const QStringList after = d.onMain([&] { return wallSidesOf(doc); });
        int changed = 0;
        for (int i = 0; i < int(after.size()); ++i)
            changed += after[i] != before[i] ? 1 : 0;
        // One side of one wall: neither the back of that wall nor the three others may take the
        // material. The loop relies on a drop adding and removing no walls, so both lists have
        // eight entries.
        EXPECT_EQ(changed, 1) << "the drop changed " << changed << " sides: " << after.join(QLatin1String(", ")).toStdString();
        const QImage shot = d.waitForScreen([&](const QImage&) { return roadpixels::changedShare(d.grab(glAt), gl0) > 0.2; });
        RoadDriver::saveShot(shot, QStringLiteral("RoadMaterialGallery-wall-dropped"));
        // The limit is a hundred times that of the floor test, because the wall faces the eye and
        // fills far more of the view.
        EXPECT_GT(roadpixels::changedShare(d.grab(glAt), gl0), 0.2) << "the 3D view shows the old wall";

        d.keyChord(QStringLiteral("Ctrl+Z"));
        // The whole list is compared, so the undo must restore the changed side and leave the
        // other seven alone.
        EXPECT_TRUE(d.waitUntil([&] { return d.onMain([&] { return wallSidesOf(doc); }) == before; }))
            << "undo left " << d.onMain([&] { return wallSidesOf(doc); }).join(QLatin1String(", ")).toStdString();
        const QImage back = d.waitForScreen([&](const QImage&) { return roadpixels::changedShare(d.grab(glAt), gl0) < 0.01; });
        RoadDriver::saveShot(back, QStringLiteral("RoadMaterialGallery-wall-undone"));
        EXPECT_LT(roadpixels::changedShare(d.grab(glAt), gl0), 0.01) << "the 3D view does not show the old wall again";
    });
}

TEST_F(RoadMaterialGallery, ACellDraggedOntoARoomInThePlanPutsItsMaterialOnItsFloorAndADropBesideItIsRefused)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        Ceiling* room = d.onMain([&] { return roomOf(doc); });
        ASSERT_NE(room, nullptr) << "no room was made";
        QPointer<QWidget> style = roadToolbarWidget(d, doc, QStringLiteral("Plan Style"));
        ASSERT_NE(style, nullptr) << "no plan style pop-up on the toolbar";
        ASSERT_TRUE(d.choosePopUpItem(style, QStringLiteral("Materials")));
        VKPanelFacade* f = openGalleryOn(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(f, nullptr) << "no gallery showing the floors";
        const QString before = d.onMain([&] { return floorMaterialOf(room); });
        MaterialItem* cell = cellOtherThan(d, f, before);
        ASSERT_NE(cell, nullptr) << "the gallery shows no other floor";
        const QString chosen = d.onMain([&] { return cell->configID(); });
        // The title of the step that Undo would take back, or an empty string when there is none.
        // A new step shows up as a different title, also when there was nothing to undo before.
        const auto undoTitle = [&] {
            return d.onMain([&] {
                fw::UndoManager* m = doc->undoFacadeObject() ? doc->undoFacadeObject()->currentUndoManager() : nullptr;
                return m && m->canUndo() ? m->undoMenuItemTitle() : QString();
            });
        };

        // Beside the room nothing takes a material: the drop changes nothing and adds no step.
        const QString stepBefore = undoTitle();
        const QRect planArea = d.planAreaRect(doc);
        d.drag(d.screenRect(cell).center(), QPoint(planArea.left() + 40, planArea.bottom() - 40), 16);
        // The expected outcome is that nothing happens, so there is no condition to wait for;
        // settling gives a wrong change the time to show itself before the checks.
        d.settle();
        EXPECT_EQ(d.onMain([&] { return floorMaterialOf(room); }), before) << "a drop beside the room changed its floor";
        EXPECT_EQ(undoTitle(), stepBefore) << "a refused drop left an undo step";

        const QRect planAt = d.onMain([&] {
            const QPoint a = d.planPointToScreen(doc, fw::Point(o.x + 40, o.y + 40));
            const QPoint b = d.planPointToScreen(doc, fw::Point(o.x + 160, o.y + 260));
            return QRect(a, b).normalized();
        });
        // Taken after the refused drop and with the gallery open, so what differs later comes from
        // the second drop.
        const QImage plan0 = d.grab(planAt);
        // The same cell as in the refused drop, so the place makes the difference and not the
        // material. The point (100, 150) lies inside the strip that is compared.
        d.drag(d.screenRect(cell).center(), d.planPointToScreen(doc, fw::Point(o.x + 100, o.y + 150)), 16);
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return floorMaterialOf(room); }) == chosen; }))
            << "the room's floor kept " << before.toStdString();
        const QImage shot = d.waitForScreen([&](const QImage&) { return roadpixels::changedShare(d.grab(planAt), plan0) > 0.2; });
        RoadDriver::saveShot(shot, QStringLiteral("RoadMaterialGallery-plan-dropped"));
        EXPECT_GT(roadpixels::changedShare(d.grab(planAt), plan0), 0.2) << "the plan shows the old floor";
        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return d.onMain([&] { return floorMaterialOf(room); }) == before; }))
            << "undo left " << chosen.toStdString();
    });
}

TEST_F(RoadMaterialGallery, TheSwatchPopOverOfAMaterialFieldClosesByEscapeAndByItsMark)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        Wall* wall = d.onMain([&] { return topWallOf(doc, o); });
        ASSERT_NE(wall, nullptr) << "the top wall was not drawn";
        const float band = d.onMain([&] { return wall->lineWidth(); });
        const QPoint wallAt = d.planPointToScreen(doc, fw::Point(o.x + 200, o.y - band / 3));
        d.clickAt(wallAt);
        ASSERT_TRUE(d.waitUntil([&] { return materialField(doc) != nullptr; })) << "the inspector shows no material";
        for (const char* way : {"Escape", "the close mark"}) {
            // Measured anew on each pass. The second pass needs the field still showing, so
            // closing the pop-over by Escape must leave the wall selected.
            const QRect field = d.onMain([&] { return d.screenRect(materialField(doc)); });
            d.clickAt(field.center());
            // No menu item is used here: the click on the field itself brings up the gallery's
            // window, and galleryWindowOf sees it like one opened from the menu.
            ASSERT_TRUE(d.waitUntil([&] { return galleryWindowOf(doc) != nullptr; })) << way << ": no pop-over";
            const QPointer<QWidget> shown = d.onMain([&] { return QPointer<QWidget>(galleryWindowOf(doc)->widget()); });
            ASSERT_TRUE(d.waitForWindow(shown)) << way;
            RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialGallery-pop-over-%1").arg(QString::fromLatin1(way)));
            // Wrapped in QLatin1String to compare the characters; == on two plain C strings would
            // compare their addresses.
            if (QLatin1String(way) == QLatin1String("Escape")) {
                d.keyChord(QStringLiteral("Escape"));
            } else {
                // The mark's place is worked out before the click, while the window is still there
                // to be measured.
                d.clickAt(closeMarkOf(d, doc));
            }
            EXPECT_TRUE(d.waitUntil([&] { return galleryWindowOf(doc) == nullptr; })) << way << " left the pop-over open";
            EXPECT_TRUE(d.waitForWindowToClose(shown)) << way << " left the pop-over on the screen";
        }
    });
}
