// The inspector beside the plan, as a person uses it: a room drawn with the wall tool, one wall
// clicked, its thickness dragged wider on the inspector's slider (the plan follows), and Edit ▸
// Undo giving the old thickness back; in a saved plan a thickness typed into the field and not
// confirmed, then Ctrl+W: the question about unsaved changes, Cancel, and the wall has the typed
// thickness; a thickness typed and not confirmed, then Ctrl+P: with the print sheet up the wall has
// it, Cancel keeps it, and Edit ▸ Undo names it and takes it back alone.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/Building.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Model/Wall.h"
#include "Classes/Base/Metrics.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <cmath>

namespace {

// The wall of the floor whose line runs through the point, or null.
Wall* wallThrough(MyDocument* doc, fw::Point p)
{
    Floor* floor = doc->building()->selectedFloor();
    for (const fw::Value& v : *floor->floorInternals().walls) {
        auto* w = v.as<Wall>();
        if (!w || w->isVirtualWall())
            continue;
        const fw::Point a = w->originNodeOrigin(), b = w->destinationNodeOrigin();
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double dist = std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / std::max(len, 1e-9);
        const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / std::max(len * len, 1e-9);
        if (dist < 5 && t > 0 && t < 1)
            return w;
    }
    return nullptr;
}

// A click on the top wall's outer half of a room drawn at o, 400 wide (inside, the room takes the
// click); the wall, once the inspector shows its thickness.
Wall* roadSelectTopWall(RoadDriver& d, MyDocument* doc, fw::Point o);

// The inspector's thickness slider, when the inspector shows one.
FieExactSlider* thicknessEditor(MyDocument* doc)
{
    InspectorFieldsView* list = doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr;
    if (!list)
        return nullptr;
    for (const auto& e : list->fieldEditors())
        if (e->key() == "lineWidth")
            return dynamic_cast<FieExactSlider*>(e.get());
    return nullptr;
}

Wall* roadSelectTopWall(RoadDriver& d, MyDocument* doc, fw::Point o)
{
    const fw::Point onTop(o.x + 200, o.y);
    Wall* wall = d.onMain([&] { return wallThrough(doc, onTop); });
    if (!wall)
        return nullptr;
    const float band = d.onMain([&] { return wall->lineWidth(); });
    const QPoint wallAt = d.planPointToScreen(doc, fw::Point(onTop.x, onTop.y - band / 3));
    d.moveTo(wallAt + QPoint(4, 4));
    d.clickAt(wallAt);
    return d.waitUntil([&] { return thicknessEditor(doc) != nullptr; }) ? wall : nullptr;
}

// Into the selected wall's thickness field, everything selected, its thickness plus more: no
// Return, the focus stays there. Answers the thickness typed; NaN when the inspector shows no field.
float roadTypeThicknessUnconfirmed(RoadDriver& d, MyDocument* doc, Wall* wall, float more)
{
    const QPointer<QWidget> field = d.onMain([&]() -> QPointer<QWidget> {
        FieExactSlider* e = thicknessEditor(doc);
        return e ? e->alertTextField()->controlWidget() : nullptr;
    });
    if (!field)
        return std::nanf("");
    const float before = d.onMain([&] { return wall->lineWidth(); });
    const float scale = d.onMain([&] { return Metrics::shared()->textFieldScale(); });
    const float typed = before + more;
    d.clickAt(d.screenRect(field).center());
    d.keyChord(QStringLiteral("Ctrl+A"));
    d.typeText(QString::number(typed / scale));
    d.settle();
    EXPECT_FLOAT_EQ(d.onMain([&] { return wall->lineWidth(); }), before) << "the typing is not confirmed yet";
    return typed;
}

}  // namespace

class RoadInspector : public RoadTest {};

TEST_F(RoadInspector, AThicknessTypedAndNotConfirmedIsInTheDocumentWhenItsWindowIsClosed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        Wall* wall = roadSelectTopWall(d, doc, o);
        ASSERT_NE(wall, nullptr) << "the inspector shows no thickness for the top wall";
        // Saved: only the typing below can make it edited.
        d.keyChord(QStringLiteral("Ctrl+S"));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, folder.filePath(QStringLiteral("Typed"))));
        ASSERT_TRUE(d.waitUntil([&] { return !documentEdited(doc); })) << "the plan was not saved";
        wall = roadSelectTopWall(d, doc, o);
        ASSERT_NE(wall, nullptr) << "the inspector shows no thickness for the top wall";
        const float typed = roadTypeThicknessUnconfirmed(d, doc, wall, 11);
        ASSERT_FALSE(std::isnan(typed)) << "the inspector shows no thickness field";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadInspector-thickness-typed"));

        d.keyChord(QStringLiteral("Ctrl+W"));
        QPointer<QWidget> question = d.waitForDialog();
        // Without a question the window closed with the document, its walls gone with it.
        ASSERT_NE(question, nullptr) << "closing asked nothing: the typed thickness was lost";
        d.clickAt(d.dialogButton(question, QStringLiteral("Cancel")).center());
        EXPECT_TRUE(d.waitForWindowToClose(question));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(wall->lineWidth() - typed) < 0.01f; }))
            << "the wall has " << d.onMain([&] { return wall->lineWidth(); }) << ", not the typed " << typed;
    });
}

TEST_F(RoadInspector, AWallsThicknessDraggedOnTheInspectorsSliderIsUndoneFromTheEditMenu)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        const fw::Point onTop(o.x + 200, o.y);
        Wall* wall = d.onMain([&] { return wallThrough(doc, onTop); });
        ASSERT_NE(wall, nullptr) << "the top wall was not drawn";

        // A click on the wall's outer half selects it (inside, the room takes the click); the
        // inspector shows its thickness.
        const float band = d.onMain([&] { return wall->lineWidth(); });
        const QPoint wallAt = d.planPointToScreen(doc, fw::Point(onTop.x, onTop.y - band / 3));
        d.moveTo(wallAt + QPoint(4, 4));
        d.clickAt(wallAt);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadInspector-wall-clicked"));
        ASSERT_TRUE(d.waitUntil([&] { return thicknessEditor(doc) != nullptr; })) << "the inspector shows no thickness";
        const float before = d.onMain([&] { return wall->lineWidth(); });
        const QImage planBefore = d.grab(d.planAreaRect(doc));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadInspector-wall-selected"));

        // The knob where the slider draws it, dragged a good way to the right.
        const QPointer<QWidget> sliderWidget = d.onMain([&]() -> QPointer<QWidget> {
            FieExactSlider* e = thicknessEditor(doc);
            return e ? e->slider()->controlWidget() : nullptr;
        });
        const QRect sliderRect = d.screenRect(sliderWidget);
        ASSERT_FALSE(sliderRect.isEmpty());
        const QRect handle = d.onMain([&] {
            auto* s = qobject_cast<QSlider*>(sliderWidget.data());
            QStyleOptionSlider opt;
            opt.initFrom(s);
            opt.orientation = s->orientation();
            opt.minimum = s->minimum();
            opt.maximum = s->maximum();
            opt.sliderPosition = s->sliderPosition();
            opt.sliderValue = s->value();
            opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
            return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
        });
        ASSERT_FALSE(handle.isEmpty());
        const QPoint from = sliderRect.topLeft() + handle.center();
        d.drag(from, from + QPoint(std::max(20, sliderRect.width() / 3), 0), 8);

        const float dragged = d.onMain([&] { return wall->lineWidth(); });
        EXPECT_GT(dragged, before + 5) << "the drag did not widen the wall";
        const QImage planAfter = d.waitForScreen([&](const QImage&) { return true; });
        RoadDriver::saveShot(planAfter, QStringLiteral("RoadInspector-wall-widened"));
        EXPECT_NE(d.grab(d.planAreaRect(doc)), planBefore) << "the plan does not show the wider wall";

        // Edit ▸ Undo: one step gives the old thickness back.
        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(wall->lineWidth() - before) < 0.01f; }))
            << "undo left the thickness at " << d.onMain([&] { return wall->lineWidth(); });
        EXPECT_TRUE(d.waitUntil([&] {
            FieExactSlider* e = thicknessEditor(doc);
            return e && std::fabs(float(e->slider()->doubleValue()) - before) < 0.01f;
        })) << "the inspector does not show the old thickness";
    });
}

TEST_F(RoadInspector, AThicknessTypedAndNotConfirmedIsItsOwnStepWhenThePrintSheetOpens)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        Wall* wall = roadSelectTopWall(d, doc, o);
        ASSERT_NE(wall, nullptr) << "the inspector shows no thickness for the top wall";
        const float before = d.onMain([&] { return wall->lineWidth(); });
        const float typed = roadTypeThicknessUnconfirmed(d, doc, wall, 9);
        ASSERT_FALSE(std::isnan(typed)) << "the inspector shows no thickness field";

        // File ▸ Print… takes the keys into its sheet: the typed thickness is in the wall first.
        d.keyChord(QStringLiteral("Ctrl+P"));
        QPointer<QWidget> sheet = d.waitForDialog();
        ASSERT_NE(sheet, nullptr) << "no print sheet came up";
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(wall->lineWidth() - typed) < 0.01f; }))
            << "with the sheet up the wall has " << d.onMain([&] { return wall->lineWidth(); }) << ", not the typed " << typed;
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadInspector-print-sheet-over-typed-thickness"));
        d.clickAt(d.dialogButton(sheet, QStringLiteral("Cancel")).center());
        EXPECT_TRUE(d.waitForWindowToClose(sheet));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(wall->lineWidth() - typed) < 0.01f; })) << "Cancel lost the typed thickness";

        // Edit ▸ Undo names the typed thickness and takes it back alone.
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        const QString undoItem = QStringLiteral("Undo Change Thickness");
        ASSERT_TRUE(d.menuItemTitles(edit).contains(undoItem)) << d.menuItemTitles(edit).join(", ").toStdString();
        d.clickAt(d.menuItemRect(edit, undoItem).center());
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(wall->lineWidth() - before) < 0.01f; }))
            << "undo left the thickness at " << d.onMain([&] { return wall->lineWidth(); });
    });
}
