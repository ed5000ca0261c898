// The building properties panel as a person uses it: Building ▸ Building Properties… from the menu
// bar, a new default wall thickness typed into its field, OK; Edit ▸ Undo gives the old thickness
// back and Redo the new one, and the walls drawn then have it.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MaterialEditorSupport.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/MaterialEditor/BuildingPropertiesController.h"

#include <QtWidgets/QWidget>

#include <cmath>

namespace {

float defaultWidth(MyDocument* doc) { return float(doc->building()->valueForKeyPath("properties.defaultWallWidth").toDouble()); }

// The text field of the panel's thickness slider, while the panel is open.
QPointer<QWidget> widthField(MyDocument* doc)
{
    auto* panel = dynamic_cast<BuildingPropertiesController*>(MaterialEditorSupport::openPanel(doc));
    if (!panel || !panel->inspectorView())
        return nullptr;
    for (const auto& e : panel->inspectorView()->fieldEditors())
        if (auto* slider = dynamic_cast<FieExactSlider*>(e.get()); slider && e->key() == "defaultWallWidth")
            return slider->alertTextField() ? slider->alertTextField()->controlWidget() : nullptr;
    return nullptr;
}

std::vector<float> wallWidths(MyDocument* doc)
{
    std::vector<float> widths;
    for (const fw::Value& v : *doc->building()->selectedFloor()->floorInternals().walls)
        if (auto* w = v.as<Wall>(); w && !w->isVirtualWall())
            widths.push_back(w->lineWidth());
    return widths;
}

}  // namespace

class RoadMaterialEditor : public RoadTest {};

TEST_F(RoadMaterialEditor, ADefaultWallThicknessTypedInTheBuildingPropertiesIsUndoneAndTheNewWallsHaveIt)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const float before = d.onMain([&] { return defaultWidth(doc); });
        ASSERT_GT(before, 0.0f);

        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Building Properties…")));
        QWidget* sheet = d.waitForDialog();
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        ASSERT_TRUE(d.waitUntil([&] { return widthField(doc) != nullptr; }));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialEditor-building-properties"));

        // The thickness in the window's unit (metres), typed over the old one.
        const QRect field = d.screenRect(d.onMain([&] { return widthField(doc); }));
        ASSERT_FALSE(field.isEmpty());
        d.clickAt(field.center());
        d.keyChord(QStringLiteral("Ctrl+A"));
        d.typeText(QStringLiteral("0.3"));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialEditor-typed"));
        EXPECT_EQ(d.onMain([&] { return defaultWidth(doc); }), before) << "the building changed before OK";
        // OK while the typing is still under way: the sheet takes what was typed.
        const QRect ok = d.dialogButton(sheet, QStringLiteral("OK"));
        ASSERT_FALSE(ok.isEmpty()) << d.dialogButtonTitles(sheet).join(", ").toStdString();
        d.clickAt(ok.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; })) << "OK left the sheet open";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialEditor-ok"));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(defaultWidth(doc) - 30.0f) < 0.01f; }))
            << "the thickness is " << d.onMain([&] { return defaultWidth(doc); });

        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Undo Change Building Properties")));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(defaultWidth(doc) - before) < 0.01f; })) << "undo left the thickness";
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Redo Change Building Properties")));
        EXPECT_TRUE(d.waitUntil([&] { return std::fabs(defaultWidth(doc) - 30.0f) < 0.01f; })) << "redo left the thickness";

        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return wallWidths(doc).size() >= 4; })) << "the room was not drawn";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialEditor-thick-walls"));
        for (float w : d.onMain([&] { return wallWidths(doc); }))
            EXPECT_NEAR(w, 30.0f, 0.01f);
    });
}
