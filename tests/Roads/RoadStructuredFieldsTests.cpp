// A door's style chosen in the inspector, as a person chooses it: a room drawn, a door put into its
// wall, the door clicked, "Glazed" picked from the style's pop-up (the glass fields appear below
// it), and Edit ▸ Undo bringing the plain door and its empty group back; a kitchen unit with fronts
// dragged from the library's kitchen, one of its fronts clicked in the inspector's drawing of it,
// "Glass Front" chosen from its group's submenu of the component pop-up, and Edit ▸ Undo.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Inspector/FieCompositeField.h"
#include "Classes/Inspector/FieDependencyField.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorDoc.h"

namespace {

FieBase* shownEditor(MyDocument* doc, const char* key) { return roadInspectorField(doc, key); }

// The keys of the fields the door's style group shows.
QStringList groupKeys(MyDocument* doc)
{
    QStringList keys;
    if (auto* group = dynamic_cast<FieDependencyField*>(shownEditor(doc, "styleFields")))
        for (const auto& e : group->subcontrols())
            keys << e->key();
    return keys;
}

Door* theDoor(MyDocument* doc)
{
    AccessorDoc a(doc, AccessorReason::AdHocRead, false);
    fw::Array* items = doc->building()->selectedFloor()->getItems(a);
    for (qint64 i = 0; items && i < items->count(); ++i)
        if (auto* door = dynamic_cast<Door*>(items->objectAtIndex(i).toObject()))
            return door;
    return nullptr;
}

// The composite field's cells' component pop-up, when the inspector shows one.
FieCEPathPopup* roadComponentPopUp(MyDocument* doc)
{
    auto* field = dynamic_cast<FieCompositeField*>(shownEditor(doc, "compositeString"));
    if (!field || !field->subInspector())
        return nullptr;
    for (const auto& e : field->subInspector()->fieldEditors())
        if (auto* p = dynamic_cast<FieCEPathPopup*>(e.get()))
            return p;
    return nullptr;
}

}  // namespace

class RoadStructuredFields : public RoadTest {};

TEST_F(RoadStructuredFields, ADoorsStyleChosenInItsPopUpShowsTheStylesFieldsAndIsUndoneFromTheEditMenu)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 500, 400);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DoorTool")).center());
        const QPoint doorAt = d.planPointToScreen(doc, fw::Point(o.x + 250, o.y));
        d.moveTo(doorAt + QPoint(4, 4));
        d.moveTo(doorAt);
        d.clickAt(doorAt);
        ASSERT_TRUE(d.waitUntil([&] { return theDoor(doc) != nullptr; })) << "no door in the wall";
        Door* door = d.onMain([&] { return theDoor(doc); });

        // The drag tool, then a click on the door: the inspector shows its style.
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
        d.moveTo(doorAt + QPoint(3, 3));
        d.clickAt(doorAt);
        ASSERT_TRUE(d.waitUntil([&] { return dynamic_cast<FieEnumN*>(shownEditor(doc, "style")) != nullptr; }))
            << "the inspector shows no style for the door";
        const QPointer<QWidget> popUp = d.onMain([&]() -> QPointer<QWidget> {
            auto* style = dynamic_cast<FieEnumN*>(shownEditor(doc, "style"));
            return style ? style->button()->controlWidget() : nullptr;
        });
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(d.popUpTitle(popUp), QStringLiteral("Plain"));
        EXPECT_TRUE(d.onMain([&] { return groupKeys(doc).isEmpty(); })) << "the plain style has fields";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadStructuredFields-door-plain"));

        ASSERT_TRUE(d.choosePopUpItem(popUp, QStringLiteral("Glazed")));
        EXPECT_TRUE(d.waitUntil([&] {
            return groupKeys(doc) == QStringList({"styleTopic", "glassHeight", "glassType"});
        })) << "the glazed style's fields: " << d.onMain([&] { return groupKeys(doc).join(","); }).toStdString();
        EXPECT_FLOAT_EQ(d.onMain([&] { return door->properties()->objectForKey("style").toFloat(); }), 2);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadStructuredFields-door-glazed"));

        // Edit ▸ Undo: the plain door, its group empty again.
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Undo Change Style")))
            << "no Undo of the style in the Edit menu";
        EXPECT_TRUE(d.waitUntil([&] { return door->properties()->objectForKey("style").toFloat() == 0; }));
        EXPECT_TRUE(d.waitUntil([&] {
            auto* style = dynamic_cast<FieEnumN*>(shownEditor(doc, "style"));
            return style && style->button()->indexOfSelectedItem() == 0 && groupKeys(doc).isEmpty();
        })) << "the inspector does not show the plain style";
    });
}

TEST_F(RoadStructuredFields, AKitchenFrontTakesGlassFromItsGroupsSubmenuAndIsUndoneFromTheEditMenu)
{
    const QString unit = QStringLiteral("Models:Kitchen/Kitchen_FrontsUnit.xml");
    const QString door = QStringLiteral("Models:Kitchen/Components/Front_Door.xml");
    const QString glass = QStringLiteral("Models:Kitchen/Components/Front_Glass.xml");
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // The unit clicked with the drag tool: the inspector draws its fronts.
        ASSERT_TRUE(roadFurnishAndSelect(d, doc, QStringLiteral("Kitchen"), unit)) << "the kitchen unit was not placed and selected";
        ASSERT_TRUE(d.waitUntil([&] { return shownEditor(doc, "compositeString") != nullptr; }))
            << "the inspector shows no fronts for the unit";
        Furniture* piece = d.onMain([&] { return dynamic_cast<FieCompositeField*>(shownEditor(doc, "compositeString"))->furniture(); });
        ASSERT_NE(piece, nullptr);
        const auto firstCell = [&] { return piece->getComposite()->leaves().at(0); };
        ASSERT_EQ(d.onMain([&] { return firstCell()->incompletePath(); }), door);

        // A click in the middle of the first front as the drawing shows it (its y runs upwards).
        const QPoint cellAt = d.onMain([&] {
            auto* field = dynamic_cast<FieCompositeField*>(shownEditor(doc, "compositeString"));
            CompositeEditor* editor = field->editor();
            const fw::Rect r = firstCell()->rectInContentRect(editor->contentBounds());
            const QRect onScreen = d.screenRect(editor);
            return QPoint(onScreen.left() + int(r.origin.x + r.size.width / 2),
                          onScreen.bottom() - int(r.origin.y + r.size.height / 2));
        });
        d.moveTo(cellAt + QPoint(3, 3));
        d.clickAt(cellAt);
        ASSERT_TRUE(d.waitUntil([&] { return roadComponentPopUp(doc) != nullptr; })) << "the front's component does not show";
        EXPECT_EQ(d.onMain([&] { return roadComponentPopUp(doc)->button()->currentTitle(); }), QStringLiteral("Door Front"));

        // The pop-up's menu: a submenu per group, the glass front in the fronts' one.
        d.clickAt(d.screenRect(d.onMain([&] { return static_cast<fw::View*>(roadComponentPopUp(doc)->button()); })).center());
        QMenu* groups = nullptr;
        ASSERT_TRUE(d.waitUntil([&] { return (groups = d.openPopupMenu()) != nullptr; })) << "the component pop-up opened no menu";
        const QStringList groupTitles = d.menuItemTitles(groups);
        ASSERT_EQ(groupTitles.size(), 1) << groupTitles.join(",").toStdString();
        QMenu* fronts = d.openSubmenu(groups, groupTitles.front());
        ASSERT_NE(fronts, nullptr) << "no submenu of the fronts";
        EXPECT_EQ(d.menuItemTitles(fronts), QStringList({"Door Front", "Drawer Fronts", "Glass Front", "Open Shelf"}));
        EXPECT_TRUE(d.menuItemChecked(fronts, QStringLiteral("Door Front"))) << "the front's own component is not marked";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadStructuredFields-kitchen-components"));
        d.clickAt(d.menuItemRect(fronts, QStringLiteral("Glass Front")).center());
        EXPECT_TRUE(d.waitUntil([&] { return firstCell()->incompletePath() == glass; })) << "the front is not glass";
        EXPECT_TRUE(d.waitUntil([&] {
            FieCEPathPopup* p = roadComponentPopUp(doc);
            return p && p->button()->currentTitle() == QStringLiteral("Glass Front");
        })) << "the pop-up does not show the glass front";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadStructuredFields-kitchen-glass"));

        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return piece->getComposite()->leaves().at(0)->incompletePath() == door; }))
            << "undo left the glass front";
    });
}
