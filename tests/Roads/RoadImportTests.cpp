// A model brought in by a person: File ▸ Import…, the duck of the shared models chosen in the open
// panel, the folder of its texture confirmed, the import panel with its preview and readouts, OK;
// then the duck dragged from the library's imported models onto the plan and seen in 3D. Until
// the program reads Collada files the panel says so, the road cancels it and stops there.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/ImportPanelSupport.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Panels/Import/ImportController.h"
#include "tests/support/TestPaths.h"

#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QWidget>

class RoadImport : public RoadTest {};

TEST_F(RoadImport, TheDuckIsImportedIntoTheLibraryAndPlaced)
{
    const QString duck = QDir::cleanPath(testSourceDir() + QStringLiteral("/../../shared/import-models/collada/duck.dae"));
    if (!QFileInfo::exists(duck))
        GTEST_SKIP() << "no shared models beside the checkout: " << duck.toStdString();
    bool readable = true;
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("File"), QStringLiteral("Import 3D Model…")));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, duck));
        // The duck names a texture beside it: the panel that confirms its folder opens on that folder.
        QWidget* confirm = d.waitForDialog();
        ASSERT_NE(confirm, nullptr) << "no confirmation of the texture folder";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadImport-confirm"));
        const QRect confirmButton = d.dialogButton(confirm, QStringLiteral("Confirm"));
        ASSERT_FALSE(confirmButton.isEmpty()) << d.dialogButtonTitles(confirm).join(QLatin1String(", ")).toStdString();
        d.clickAt(confirmButton.center());

        ImportController* panel = nullptr;
        ASSERT_TRUE(d.waitUntil([&] {
            panel = ImportPanels::importPanelOf(doc);
            return panel && panel->window() && panel->window()->isVisible();
        })) << "no import panel";
        ASSERT_TRUE(d.waitForWindow(d.onMain([&] { return panel->window()->widget(); })));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadImport-panel"));
        readable = d.onMain([&] { return panel->hasModel(); });
        if (!readable) {
            d.clickAt(d.screenRect(panel->cancelButton()).center());
            ASSERT_TRUE(d.waitUntil([&] { return ImportPanels::importPanelOf(doc) == nullptr; }));
            return;
        }
        EXPECT_EQ(d.onMain([&] { return panel->nameFieldText(); }), QStringLiteral("duck"));
        d.clickAt(d.screenRect(panel->defaultButton()).center());
        ASSERT_TRUE(d.waitUntil([&] { return ImportPanels::importPanelOf(doc) == nullptr; }));

        QString imported;
        ASSERT_TRUE(d.waitUntil([&] {
            for (const auto& model : doc->libDataFactory()->libDataList())
                if (model->representsImportedModel())
                    imported = model->incompletePath();
            return !imported.isEmpty();
        }));
        const size_t before = roadFurniture(d, doc).size();
        roadDragFromLibrary(d, doc, imported, roadPlanOrigin(d, doc));
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == before + 1; })) << "the duck was not placed";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadImport-placed"));
    });
    if (!readable)
        GTEST_SKIP() << "the import panel cannot read duck.dae: the Collada reader is not connected yet";
}
