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
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Panels/MaterialEditor/MatEditorController.h"

#include "Platform/Core/Log.h"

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

namespace {
MaterialGallery* materialEditorGalleryOf(MyDocument* doc)
{
    VKPanelFacade* f = VKPanelFacade::existingForDocument(doc);
    return f && f->isOpen() ? f->materialGallery() : nullptr;
}

// The first exact slider's text field of the material editor, while it is open, and its key.
std::pair<QPointer<QWidget>, QString> materialSliderField(MyDocument* doc)
{
    auto* panel = dynamic_cast<MatEditorController*>(MaterialEditorSupport::openPanel(doc));
    if (!panel || !panel->inspectorView())
        return {};
    for (const auto& e : panel->inspectorView()->fieldEditors())
        if (auto* slider = dynamic_cast<FieExactSlider*>(e.get()); slider && slider->alertTextField())
            return {slider->alertTextField()->controlWidget(), e->key()};
    return {};
}
}  // namespace

// The material editor as a person uses it, with the log captured: a gallery cell's edit button opens
// it, a value typed into its first slider's field, OK; Edit ▸ Undo and Redo; the editor opened again
// and cancelled. Nothing of this writes to the log.
TEST_F(RoadMaterialEditor, AMaterialEditedFromTheGalleryIsUndoneAndRedoneAndTheLogStaysEmpty)
{
    fw::LogCapture log;
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // A room, so that the materials are in use in the plan and the 3D view.
        roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return wallWidths(doc).size() >= 4; })) << "the room was not drawn";
        d.keyChord(QStringLiteral("Escape"));
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Material Gallery…")));
        ASSERT_TRUE(d.waitUntil([&] { return materialEditorGalleryOf(doc) != nullptr; })) << "no gallery opened";
        log.clear();
        // The first cell: hovered, its edit button shows at its upper left.
        MConfig* config = nullptr;
        const QRect cell = d.onMain([&] {
            MaterialGallery* g = materialEditorGalleryOf(doc);
            std::vector<MaterialItem*> items = g ? g->materialItems() : std::vector<MaterialItem*>();
            if (items.empty())
                return QRect();
            g->scrollToRevealItem(items.front());
            config = items.front()->config();
            return d.screenRect(items.front());
        });
        ASSERT_FALSE(cell.isEmpty()) << "the gallery shows no material";
        const auto openEditor = [&] {
            d.moveTo(cell.center());
            d.moveTo(QPoint(cell.left() + 12, cell.top() + 14));
            d.clickAt(QPoint(cell.left() + 12, cell.top() + 14));
            return d.waitForDialog();
        };
        QWidget* sheet = openEditor();
        ASSERT_NE(sheet, nullptr) << "the edit button opened no sheet";
        ASSERT_TRUE(d.waitUntil([&] { return materialSliderField(doc).first != nullptr; })) << "the editor shows no slider";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadMaterialEditor-material-editor"));
        const auto [fieldWidget, key] = d.onMain([&] { return materialSliderField(doc); });
        const QString keyPath = QStringLiteral("properties.") + key;
        const fw::Value before = d.onMain([&] { return config->valueForKeyPath(keyPath); });
        d.clickAt(d.screenRect(fieldWidget).center());
        d.keyChord(QStringLiteral("Ctrl+A"));
        d.typeText(QStringLiteral("37"));
        d.keyChord(QStringLiteral("Tab"));
        const QRect ok = d.dialogButton(sheet, QStringLiteral("OK"));
        ASSERT_FALSE(ok.isEmpty()) << d.dialogButtonTitles(sheet).join(", ").toStdString();
        d.clickAt(ok.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; })) << "OK left the sheet open";
        ASSERT_TRUE(d.waitUntil([&] { return !(d.onMain([&] { return config->valueForKeyPath(keyPath); }) == before); }))
            << key.toStdString() << " did not change";
        const fw::Value edited = d.onMain([&] { return config->valueForKeyPath(keyPath); });
        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return d.onMain([&] { return config->valueForKeyPath(keyPath); }) == before; }))
            << "undo left " << key.toStdString();
        d.keyChord(QStringLiteral("Ctrl+Shift+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return d.onMain([&] { return config->valueForKeyPath(keyPath); }) == edited; }))
            << "redo did not give the edit back";
        sheet = openEditor();
        ASSERT_NE(sheet, nullptr);
        const QRect cancel = d.dialogButton(sheet, QStringLiteral("Cancel"));
        ASSERT_FALSE(cancel.isEmpty());
        d.clickAt(cancel.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; })) << "Cancel left the sheet open";
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
    });
}
