// No key of a string table, no placeholder and no "NOT LOCALIZED" reaches the screen: the texts of
// the widgets a person sees are read while the camera, a wall and a stair are selected, after a
// stair's floor span is raised (the Edit menu's undo item), and while the library's context menu
// is open.
#include "RoadFixture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Stair.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <functional>

namespace {
// The texts on the screen now: labels, buttons, fields, pop-ups, open menus and window titles of
// the widgets shown.
QStringList roadScreenTexts()
{
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        texts << top->windowTitle();
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                texts << l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                texts << b->text() << b->toolTip();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                texts << e->text() << e->placeholderText();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                texts << c->currentText();
        }
        if (auto* menu = qobject_cast<QMenu*>(top))
            for (QAction* a : menu->actions())
                texts << a->text();
    }
    texts.removeAll(QString());
    return texts;
}

// The texts that read as a key ("STR_ITEM_ROTATION_X"), a placeholder ("%@", "%1", "%i") or a
// missing text ("NOT LOCALIZED >> … <<").
QStringList roadRawTexts(const QStringList& texts)
{
    static const QRegularExpression raw(QStringLiteral(
        "\\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\\b|NOT LOCALIZED|%@|%[0-9]|%[-+ 0-9.]*[difsu]\\b"));
    QStringList found;
    for (const QString& t : texts)
        if (raw.match(t).hasMatch())
            found << t;
    return found;
}
}  // namespace

class RoadRawKeys : public RoadTest {
protected:
    int selectionCount(RoadDriver& d)
    {
        return d.onMain([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            return a.newSelection ? int(a.newSelection->count()) : 0;
        });
    }
    fw::Object* selected(RoadDriver& d)
    {
        return d.onMain([&]() -> fw::Object* {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            return a.newSelection && a.newSelection->count() == 1 ? a.newSelection->objectAtIndex(0).toObject() : nullptr;
        });
    }
    // The screen read; a raw text found is a failure named by what was shown.
    void scan(RoadDriver& d, const char* shown)
    {
        d.settle();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadRawKeys-%1").arg(QString::fromLatin1(shown)));
        const QStringList texts = d.onMain([] { return roadScreenTexts(); });
        EXPECT_GT(texts.size(), 5) << shown << ": the screen shows hardly any text";
        const QStringList raw = roadRawTexts(texts);
        EXPECT_TRUE(raw.isEmpty()) << shown << ": " << raw.join(QLatin1String(" | ")).toStdString();
    }
    MyDocument* doc = nullptr;
};

TEST(RoadRawKeysScan, TheScanFindsKeysPlaceholdersAndMissingTexts)
{
    EXPECT_EQ(roadRawTexts({"STR_ITEM_ROTATION_X", "Undo Change STR_CONTAINED_IN_LEVELS", "NOT LOCALIZED >> Import <<",
                            "Floor %i", "Move %@", "Rotation", "3D View", "Library & Inspector", "Width 4.50 m", "100 %"}),
              (QStringList{"STR_ITEM_ROTATION_X", "Undo Change STR_CONTAINED_IN_LEVELS", "NOT LOCALIZED >> Import <<",
                           "Floor %i", "Move %@"}));
}

TEST_F(RoadRawKeys, NoKeyOrPlaceholderShowsForTheCameraAWallAStairAndTheLibrarysMenu)
{
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // A second storey, so that a stair can reach it; then back to the ground floor.
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Duplicate Current Floor")));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return int(doc->building()->floors()->count()); }) == 2; }));
        if (d.popUpTitle(floors) != QStringLiteral("Ground floor"))
            ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Ground floor")));
        ASSERT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors) == QStringLiteral("Ground floor"); }));
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 500, 400);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";
        d.keyChord(QStringLiteral("Escape"));

        // The camera, clicked on the plan.
        const fw::Point eye = d.onMain([&] {
            auto* c = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
            return c ? c->centerPoint() : fw::Point();
        });
        d.clickAt(d.planPointToScreen(doc, eye));
        ASSERT_TRUE(d.waitUntil([&] { return dynamic_cast<CameraRep*>(selected(d)) != nullptr; }, 15)) << "the camera was not selected";
        scan(d, "camera");

        // A wall: the room's top wall clicked in its middle.
        const std::vector<fw::Rect> walls = roadWallBands(d, doc);
        fw::Rect top = walls.front();
        for (const fw::Rect& w : walls)
            if (w.origin.y < top.origin.y)
                top = w;
        d.clickAt(d.planPointToScreen(doc, fw::Point(top.midX(), top.midY())));
        ASSERT_TRUE(d.waitUntil([&] { return selectionCount(d) == 1 && !dynamic_cast<CameraRep*>(selected(d)); }, 15));
        scan(d, "wall");

        // A stair put in the room with its tool, then its floor span raised in the inspector.
        d.clickAt(roadToolButton(d, doc, QStringLiteral("StairTool")).center());
        const QPoint at = d.planPointToScreen(doc, fw::Point(o.x + 250, o.y + 200));
        d.moveTo(at + QPoint(4, 4));
        d.moveTo(at);
        d.clickAt(at);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
        ASSERT_TRUE(d.waitUntil([&] {
            d.clickAt(at);
            return dynamic_cast<Stair*>(selected(d)) != nullptr;
        }, 15)) << "no stair selected";
        scan(d, "stair");
        const QRect plus = d.onMain([&] {
            return roadShownWidgetRect<QAbstractButton>([](QAbstractButton* b) { return b->text() == QLatin1String("+"); });
        });
        ASSERT_FALSE(plus.isEmpty()) << "the stair's inspector shows no + for its floor span";
        d.clickAt(plus.center());
        d.settle();
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        const QStringList items = d.menuItemTitles(edit);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadRawKeys-edit-menu"));
        EXPECT_TRUE(items.contains(QStringLiteral("Undo Change Floors Spanned"))) << items.join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(roadRawTexts(items).isEmpty()) << items.join(QLatin1String(" | ")).toStdString();
        d.keyChord(QStringLiteral("Escape"));

        // The library's context menu on its background.
        fw::View* library = d.onMain([&]() -> fw::View* {
            return roadFindView<LibraryBackground>(doc->mainWindowController()->window()->contentView());
        });
        ASSERT_NE(library, nullptr);
        const QRect pane = d.screenRect(library);
        d.clickAt(QPoint(pane.center().x(), pane.bottom() - 120), Qt::RightButton);
        QMenu* menu = d.openPopupMenu();
        ASSERT_NE(menu, nullptr) << "no context menu";
        EXPECT_TRUE(d.menuItemTitles(menu).contains(QStringLiteral("Open Library in Own Window")))
            << d.menuItemTitles(menu).join(QLatin1String(" | ")).toStdString();
        scan(d, "library-menu");
        d.keyChord(QStringLiteral("Escape"));
    });
}
