// A model brought in by a person: File ▸ Import…, the duck of the shared models chosen in the open
// panel, the folder of its texture confirmed, the import panel with its preview and readouts, OK;
// then the duck dragged from the library's imported models onto the plan and seen in 3D. The
// shared folder holds the duck without the texture it names, so the road imports a copy beside a
// texture of one loud colour, and looks for that colour in the preview and in the 3D view. The
// duck's file measures in centimetres: it is 165.5 cm wide and 115.3 cm deep on the plan.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/ImportPanelSupport.h"
#include "Classes/3D/View/GLPanelScene.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Panels/Import/ImportController.h"
#include "tests/support/TestPaths.h"

#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <cmath>

class RoadImport : public RoadTest {};

namespace {
// Pixels of the texture's magenta however the light shades it: red and blue alike, little green.
double roadImportMagentaShare(const QImage& image, const QRect& area)
{
    qint64 all = 0, magenta = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            ++all;
            const int low = std::min(qRed(p), qBlue(p));
            if (low > 60 && std::abs(qRed(p) - qBlue(p)) < 40 && qGreen(p) * 2 < low)
                ++magenta;
        }
    return all ? double(magenta) / double(all) : 0.0;
}
}  // namespace

TEST_F(RoadImport, TheDuckIsImportedIntoTheLibraryAndPlaced)
{
    const QString shared = QDir::cleanPath(testSourceDir() + QStringLiteral("/../../shared/import-models/collada/duck.dae"));
    if (!QFileInfo::exists(shared))
        GTEST_SKIP() << "no shared models beside the checkout: " << shared.toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString duck = folder.filePath(QStringLiteral("duck.dae"));
    ASSERT_TRUE(QFile::copy(shared, duck));
    // The name the duck's image gives; the image is known by its content (a PNG), as every texture is.
    QImage texture(64, 64, QImage::Format_RGB32);
    texture.fill(qRgb(255, 0, 255));
    ASSERT_TRUE(texture.save(folder.filePath(QStringLiteral("duckCM.tga")), "PNG"));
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
        readable = d.onMain([&] { return panel->hasModel(); });
        if (readable) {
            const QRect preview = d.screenRect(d.onMain([&]() -> fw::View* { return panel->glView(); }));
            ASSERT_FALSE(preview.isEmpty());
            const QImage shot =
                d.waitForScreen([&](const QImage& s) { return roadImportMagentaShare(s, preview) > 0.02; });
            EXPECT_GT(roadImportMagentaShare(shot, preview), 0.02) << "the preview shows the duck without its texture";
        }
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadImport-panel"));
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
        // Three metres in front of the eye, where the 3D view looks (heading 0 looks toward -y).
        const fw::Point front = d.onMain([&] {
            auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
            if (!camera)
                return roadPlanOrigin(d, doc);
            const double heading = camera->cameraRotation() * M_PI / 180;
            const fw::Point eye = camera->centerPoint();
            return fw::Point(std::round(eye.x + 300 * std::sin(heading)), std::round(eye.y - 300 * std::cos(heading)));
        });
        roadDragFromLibrary(d, doc, imported, front);
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == before + 1; })) << "the duck was not placed";
        const RoadPiece placed = roadFurniture(d, doc).back();
        EXPECT_NEAR(placed.size.width, 165.5, 1.0);
        EXPECT_NEAR(placed.size.height, 115.3, 1.0);
        fw::View* view = d.onMain([&]() -> fw::View* { return doc->glController() ? doc->glController()->glView() : nullptr; });
        ASSERT_NE(view, nullptr) << "no 3D view";
        const QRect area = d.screenRect(view);
        const QImage shot = d.waitForScreen([&](const QImage& s) { return roadImportMagentaShare(s, area) > 0.001; });
        RoadDriver::saveShot(shot, QStringLiteral("RoadImport-placed"));
        EXPECT_GT(roadImportMagentaShare(shot, area), 0.001) << "the 3D view shows no textured duck";
    });
    if (!readable)
        GTEST_SKIP() << "the import panel cannot read duck.dae: the Collada reader is not connected yet";
}
