// A door's style chosen in the inspector, as a person chooses it: a room drawn, a door put into its
// wall, the door clicked, "Glazed" picked from the style's pop-up (the glass fields appear below
// it), and Edit ▸ Undo bringing the plain door and its empty group back.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Inspector/FieDependencyField.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Transactions/AccessorDoc.h"

namespace {

FieBase* shownEditor(MyDocument* doc, const char* key)
{
    InspectorFieldsView* list = doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr;
    if (!list)
        return nullptr;
    for (const auto& e : list->fieldEditors())
        if (e->key() == QLatin1String(key))
            return e.get();
    return nullptr;
}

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
