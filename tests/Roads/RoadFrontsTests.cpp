// A kitchen unit's fronts divided as a person divides them: the unit dragged from the library's
// kitchen, a front clicked in the inspector's drawing, "Top/Bottom" under the drawing (the
// drawing shows three fronts, the Edit menu names the step), one of the halves deleted with the
// Delete key, the divider between the two fronts dragged, and each step undone from the Edit menu.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Inspector/FieCompositeField.h"
#include "Classes/Model/Furniture.h"

#include <QtWidgets/QMenu>

namespace {

FieCompositeField* frontsField(MyDocument* doc) { return dynamic_cast<FieCompositeField*>(roadInspectorField(doc, "compositeString")); }

// The centre of a front on the screen, as the drawing shows it (its y runs upwards).
QPoint frontOnScreen(RoadDriver& d, MyDocument* doc, int index)
{
    return d.onMain([&] {
        CompositeEditor* editor = frontsField(doc)->editor();
        const fw::Rect r = editor->composite()->leaves().at(size_t(index))->rectInContentRect(editor->contentBounds());
        const QRect onScreen = d.screenRect(editor);
        return QPoint(onScreen.left() + int(r.origin.x + r.size.width / 2), onScreen.bottom() - int(r.origin.y + r.size.height / 2));
    });
}

// The Edit menu's first entry, the menu closed again.
QString undoTitle(RoadDriver& d)
{
    QMenu* edit = d.openMenu(QStringLiteral("Edit"));
    const QStringList titles = edit ? d.menuItemTitles(edit) : QStringList();
    d.keyChord(QStringLiteral("Escape"));
    return titles.value(0);
}

}  // namespace

class RoadFronts : public RoadTest {};

TEST_F(RoadFronts, AFrontIsSplitAHalfDeletedAndADividerDraggedEachOneStepUndoneFromTheEditMenu)
{
    const QString unit = QStringLiteral("Models:Kitchen/Kitchen_FrontsUnit.xml");
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(roadFurnishAndSelect(d, doc, QStringLiteral("Kitchen"), unit)) << "the kitchen unit was not placed and selected";
        ASSERT_TRUE(d.waitUntil([&] { return frontsField(doc) != nullptr; })) << "the inspector shows no fronts";
        Furniture* piece = d.onMain([&] { return frontsField(doc)->furniture(); });
        const auto fronts = [&] { return d.onMain([&] { return int(piece->getComposite()->leaves().size()); }); };
        const QRect drawing = d.screenRect(d.onMain([&]() -> fw::View* { return frontsField(doc)->editor(); }));
        const auto buttonRect = [&](int i) {
            return d.screenRect(d.onMain([&]() -> fw::View* {
                CompositeButtonBar* bar = frontsField(doc)->buttonBar();
                return i == 0 ? bar->splitHButton() : i == 1 ? bar->splitVButton() : bar->deleteButton();
            }));
        };
        const auto enabled = [&](int i) {
            return d.onMain([&] {
                CompositeButtonBar* bar = frontsField(doc)->buttonBar();
                fw::Button* b = i == 0 ? bar->splitHButton() : i == 1 ? bar->splitVButton() : bar->deleteButton();
                return b->isEnabled();
            });
        };
        ASSERT_EQ(fronts(), 2);
        // Under the drawing, the three buttons, off while no front is selected.
        for (int i = 0; i < 3; ++i) {
            const QRect b = buttonRect(i);
            EXPECT_GT(b.top(), drawing.bottom() - 2) << "button " << i << " is not under the drawing";
            EXPECT_FALSE(enabled(i)) << "button " << i;
        }

        // The first front selected and split top and bottom.
        const QPoint first = frontOnScreen(d, doc, 0);
        d.moveTo(first + QPoint(3, 3));
        d.clickAt(first);
        ASSERT_TRUE(d.waitUntil([&] { return enabled(0) && enabled(1) && enabled(2); })) << "a selected front enables no button";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFronts-selected"));
        const QImage selected = d.grab(drawing);
        d.clickAt(buttonRect(0).center());
        ASSERT_TRUE(d.waitUntil([&] { return fronts() == 3; })) << "Top/Bottom made no new front";
        const QImage three = d.waitForScreen([&](const QImage& s) { return s.copy(drawing) != selected; }).copy(drawing);
        EXPECT_NE(three, selected) << "the drawing does not show the split";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFronts-split"));
        const QString undoSplit = undoTitle(d);
        EXPECT_EQ(undoSplit, QStringLiteral("Undo Change Fronts"));

        // One half clicked and deleted with the Delete key: the other takes its place.
        const QPoint half = frontOnScreen(d, doc, 0);
        d.moveTo(half + QPoint(3, 3));
        d.clickAt(half);
        ASSERT_TRUE(d.waitUntil([&] { return enabled(2); }));
        d.keyChord(QStringLiteral("Delete"));
        ASSERT_TRUE(d.waitUntil([&] { return fronts() == 2; })) << "the Delete key deleted no front";
        EXPECT_TRUE(d.waitUntil([&] { return !enabled(0) && !enabled(1) && !enabled(2); })) << "the buttons speak of a deleted front";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFronts-deleted"));

        // Undo from the Edit menu brings the deleted half back, drawn.
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        const QString undoDelete = d.menuItemTitles(edit).value(0);
        EXPECT_EQ(undoDelete, QStringLiteral("Undo Change Fronts"));
        d.clickAt(d.menuItemRect(edit, undoDelete).center());
        ASSERT_TRUE(d.waitUntil([&] { return fronts() == 3; })) << "undo left the front deleted";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFronts-undone"));

        // Undone twice more: the two fronts as the unit came, the front that was split selected
        // again (drawn in the selection's colour, its buttons on), not its two halves.
        d.keyChord(QStringLiteral("Ctrl+Z"));
        ASSERT_TRUE(d.waitUntil([&] { return fronts() == 2; })) << "undo left the split";
        EXPECT_TRUE(d.waitUntil([&] {
            const auto sel = piece->getComposite()->selection();
            return sel.size() == 1 && sel.front() == piece->getComposite()->leaves().at(0);
        })) << "the undone split does not select the whole front";
        EXPECT_TRUE(d.waitUntil([&] { return enabled(0) && enabled(1) && enabled(2); })) << "the buttons do not speak of the selected front";
        const QImage undoneSplit = d.waitForScreen([&](const QImage& s) {
            const QColor a = s.pixelColor(frontOnScreen(d, doc, 0)), b = s.pixelColor(frontOnScreen(d, doc, 1));
            return a.blue() > a.red() + 20 && std::abs(b.blue() - b.red()) < 12;
        });
        const QColor chosen = undoneSplit.pixelColor(frontOnScreen(d, doc, 0)), other = undoneSplit.pixelColor(frontOnScreen(d, doc, 1));
        EXPECT_GT(chosen.blue(), chosen.red() + 20) << "the whole front is not drawn selected";
        EXPECT_LT(std::abs(other.blue() - other.red()), 12) << "the other front is drawn selected";
        RoadDriver::saveShot(undoneSplit, QStringLiteral("RoadFronts-split-undone"));

        // The divider between the two fronts dragged a fifth of the drawing to the right, one step.
        const auto widthOfFirst = [&] { return d.onMain([&] { return piece->getComposite()->leaves().at(0)->rect().size.width; }); };
        const double before = widthOfFirst();
        const QPoint a = frontOnScreen(d, doc, 0), b = frontOnScreen(d, doc, 1);
        ASSERT_EQ(a.y(), b.y()) << "the unit's two fronts do not stand side by side";
        const QPoint divider((a.x() + b.x()) / 2, a.y());
        const QImage beforeDrag = d.grab(drawing);
        d.moveTo(divider);
        d.drag(divider, divider + QPoint(drawing.width() / 5, 0), 10);
        ASSERT_TRUE(d.waitUntil([&] { return widthOfFirst() > before + 0.05; })) << "the divider did not move";
        const QImage dragged = d.waitForScreen([&](const QImage& s) { return s.copy(drawing) != beforeDrag; }).copy(drawing);
        EXPECT_NE(dragged, beforeDrag);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFronts-dragged"));
        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return std::abs(widthOfFirst() - before) < 1e-4; })) << "one undo did not take the drag back";
    });
}
