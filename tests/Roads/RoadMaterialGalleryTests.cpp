// The material gallery as a person uses it: Building ▸ Material Gallery opens it beside the plan, a
// wall is clicked, its material field in the inspector chosen, a material clicked in the gallery;
// the wall side takes it and the 3D view repaints; Edit ▸ Undo gives the old material back.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Inspector/FieMConfigEditor.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Classes/Model/Wall.h"

#include <cmath>

namespace {

Wall* topWallOf(MyDocument* doc, fw::Point o)
{
    Floor* floor = doc->building()->selectedFloor();
    for (const fw::Value& v : *floor->floorInternals().walls) {
        auto* w = v.as<Wall>();
        if (!w || w->isVirtualWall())
            continue;
        const fw::Point a = w->originNodeOrigin(), b = w->destinationNodeOrigin();
        if (std::fabs(a.y - o.y) < 5 && std::fabs(b.y - o.y) < 5)
            return w;
    }
    return nullptr;
}

// The inspector's first material field, when it shows one.
FieMConfigEditor* materialField(MyDocument* doc)
{
    InspectorFieldsView* list = doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr;
    for (const auto& e : list ? list->fieldEditors() : std::vector<fw::Ref<FieBase>>())
        if (auto* f = dynamic_cast<FieMConfigEditor*>(e.get()))
            return f;
    return nullptr;
}

VKPanelFacade* openGalleryOf(MyDocument* doc)
{
    VKPanelFacade* f = VKPanelFacade::existingForDocument(doc);
    return f && f->isOpen() ? f : nullptr;
}

}  // namespace

class RoadMaterialGallery : public RoadTest {};

TEST_F(RoadMaterialGallery, AMaterialClickedInTheGalleryRepaintsTheWallSideAndIsUndone)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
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
        const QPoint wallAt = d.planPointToScreen(doc, fw::Point(o.x + 200, o.y - band / 3));
        d.moveTo(wallAt + QPoint(4, 4));
        d.clickAt(wallAt);
        ASSERT_TRUE(d.waitUntil([&] { return materialField(doc) != nullptr; })) << "the inspector shows no material";
        const QRect field = d.onMain([&] { return d.screenRect(materialField(doc)); });
        const QString keyPath = d.onMain([&] { return materialField(doc)->keyPath(); });
        d.clickAt(field.center());
        const QString before = d.onMain([&] { return wall->valueForKeyPath(keyPath).toString(); });
        ASSERT_FALSE(before.isEmpty());

        // A cell of another material, clicked.
        const QRect cell = d.onMain([&] {
            VKPanelFacade* f = openGalleryOf(doc);
            MaterialGallery* g = f ? f->materialGallery() : nullptr;
            for (MaterialItem* item : g ? g->materialItems() : std::vector<MaterialItem*>())
                if (item->configID() != before) {
                    g->scrollToRevealItem(item);
                    return d.screenRect(item);
                }
            return QRect();
        });
        ASSERT_FALSE(cell.isEmpty()) << "the gallery shows no other material";
        const QImage screenBefore = d.grabScreen();
        d.moveTo(cell.center() + QPoint(3, 3));
        d.clickAt(cell.center());
        ASSERT_TRUE(d.waitUntil([&] { return wall->valueForKeyPath(keyPath).toString() != before; }))
            << "the wall side kept its material";
        const QString chosen = d.onMain([&] { return wall->valueForKeyPath(keyPath).toString(); });
        const QImage screenAfter = d.waitForScreen([&](const QImage& now) { return now != screenBefore; });
        RoadDriver::saveShot(screenAfter, QStringLiteral("RoadMaterialGallery-applied"));
        EXPECT_NE(screenAfter, screenBefore) << "nothing on the screen changed";

        // Edit ▸ Undo: one step gives the old material back.
        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return wall->valueForKeyPath(keyPath).toString() == before; }))
            << "undo left " << chosen.toStdString();
    });
}
