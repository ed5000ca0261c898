// A model brought in by a person: File ▸ Import…, the duck of the shared models chosen in the open
// panel, the folder of its texture confirmed, the import panel with its preview and readouts, OK;
// then the duck dragged from the library's imported models onto the plan and seen in 3D. The
// shared folder holds the duck without the texture it names, so the road imports a copy beside a
// texture of one loud colour, and looks for that colour in the preview and in the 3D view. The
// duck's file measures in centimetres: it is 165.5 cm wide and 115.3 cm deep on the plan. A second
// road imports the duck as shared (untextured), then a copy naming a red and blue texture, whose
// material has the same name: the second duck shows its own colours in the library and in 3D.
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
#include "Classes/Materials/LibraryController.h"
#include "Classes/Panels/Import/ImportController.h"
#include "tests/support/TestPaths.h"

#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <cmath>
#include <functional>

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

// The shares of strong red and of strong blue pixels in the area.
std::pair<double, double> roadImportRedBlueShares(const QImage& image, const QRect& area)
{
    qint64 all = 0, red = 0, blue = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            ++all;
            if (qRed(p) > 110 && qGreen(p) * 2 < qRed(p) && qBlue(p) * 2 < qRed(p))
                ++red;
            if (qBlue(p) > 110 && qRed(p) * 2 < qBlue(p) && qGreen(p) * 2 < qBlue(p))
                ++blue;
        }
    return all ? std::pair<double, double>(double(red) / double(all), double(blue) / double(all)) : std::pair<double, double>();
}

// Whether the document's 3D view shows red and blue (the striped texture), waited for; the screen saved.
bool roadImportStripesIn3D(RoadDriver& d, MyDocument* doc, const QString& shot)
{
    fw::View* view = d.onMain([&]() -> fw::View* { return doc->glController() ? doc->glController()->glView() : nullptr; });
    if (!view)
        return false;
    const QRect area = d.screenRect(view);
    const auto seen = [&](const QImage& s) {
        const auto [red, blue] = roadImportRedBlueShares(s, area);
        return red > 0.001 && blue > 0.001;
    };
    const QImage screen = d.waitForScreen(seen);
    RoadDriver::saveShot(screen, shot);
    return seen(screen);
}

QString roadSharedDuck()
{
    return QDir::cleanPath(testSourceDir() + QStringLiteral("/../../shared/import-models/collada/duck.dae"));
}

// File ▸ Import… of the model, its texture folder confirmed when the program asks, the import
// panel's preview checked by `previewShows` (when given), OK; answers the library path of the
// model it added (empty on failure, with the test failed).
QString roadImportModel(RoadDriver& d, MyDocument* doc, const QString& model, bool asksForFolder, const QString& shot,
                        const std::function<bool(const QImage&, const QRect&)>& previewShows = {})
{
    QStringList before;
    d.onMain([&] {
        for (const auto& m : doc->libDataFactory()->libDataList())
            if (m->representsImportedModel())
                before << m->incompletePath();
        return 0;
    });
    EXPECT_TRUE(d.chooseMenuItem(QStringLiteral("File"), QStringLiteral("Import 3D Model…")));
    EXPECT_TRUE(roadTypeIntoFilePanel(d, model));
    if (asksForFolder) {
        // The model names a texture beside it: the panel that confirms its folder opens on that folder.
        QWidget* confirm = d.waitForDialog();
        EXPECT_NE(confirm, nullptr) << "no confirmation of the texture folder";
        if (!confirm)
            return {};
        RoadDriver::saveShot(d.grabScreen(), shot + QStringLiteral("-confirm"));
        const QRect confirmButton = d.dialogButton(confirm, QStringLiteral("Confirm"));
        EXPECT_FALSE(confirmButton.isEmpty()) << d.dialogButtonTitles(confirm).join(QLatin1String(", ")).toStdString();
        d.clickAt(confirmButton.center());
    }
    ImportController* panel = nullptr;
    const bool shown = d.waitUntil([&] {
        panel = ImportPanels::importPanelOf(doc);
        return panel && panel->window() && panel->window()->isVisible();
    });
    EXPECT_TRUE(shown) << "no import panel";
    if (!shown)
        return {};
    EXPECT_TRUE(d.waitForWindow(d.onMain([&] { return panel->window()->widget(); })));
    const bool readable = d.onMain([&] { return panel->hasModel(); });
    // The reader is connected: a model that does not read is a fault, not a skip.
    EXPECT_TRUE(readable) << "the import panel cannot read " << model.toStdString() << ": "
                          << d.onMain([&] { return panel->unimportableReason(); }).toStdString();
    if (readable && previewShows) {
        const QRect preview = d.screenRect(d.onMain([&]() -> fw::View* { return panel->glView(); }));
        EXPECT_FALSE(preview.isEmpty());
        const QImage s = d.waitForScreen([&](const QImage& i) { return previewShows(i, preview); });
        EXPECT_TRUE(previewShows(s, preview)) << "the preview shows the model without its texture";
    }
    RoadDriver::saveShot(d.grabScreen(), shot + QStringLiteral("-panel"));
    if (!readable) {
        d.clickAt(d.screenRect(panel->cancelButton()).center());
        d.waitUntil([&] { return ImportPanels::importPanelOf(doc) == nullptr; });
        return {};
    }
    d.clickAt(d.screenRect(panel->defaultButton()).center());
    EXPECT_TRUE(d.waitUntil([&] { return ImportPanels::importPanelOf(doc) == nullptr; }));
    QString added;
    EXPECT_TRUE(d.waitUntil([&] {
        for (const auto& m : doc->libDataFactory()->libDataList())
            if (m->representsImportedModel() && !before.contains(m->incompletePath()))
                added = m->incompletePath();
        return !added.isEmpty();
    })) << "nothing was added to the library";
    return added;
}

// Three metres in front of the eye, where the 3D view looks (heading 0 looks toward -y).
fw::Point roadImportInFrontOfTheEye(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
        if (!camera)
            return roadPlanOrigin(d, doc);
        const double heading = camera->cameraRotation() * M_PI / 180;
        const fw::Point eye = camera->centerPoint();
        return fw::Point(std::round(eye.x + 300 * std::sin(heading)), std::round(eye.y - 300 * std::cos(heading)));
    });
}
}  // namespace

TEST_F(RoadImport, TheDuckIsImportedIntoTheLibraryAndPlaced)
{
    const QString shared = roadSharedDuck();
    if (!QFileInfo::exists(shared))
        SKIP_WITHOUT_SHARED_DATA("no shared models beside the checkout: " << shared.toStdString());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString duck = folder.filePath(QStringLiteral("duck.dae"));
    ASSERT_TRUE(QFile::copy(shared, duck));
    // The name the duck's image gives; the image is known by its content (a PNG), as every texture is.
    QImage texture(64, 64, QImage::Format_RGB32);
    texture.fill(qRgb(255, 0, 255));
    ASSERT_TRUE(texture.save(folder.filePath(QStringLiteral("duckCM.tga")), "PNG"));
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QString imported = roadImportModel(d, doc, duck, true, QStringLiteral("RoadImport"), [](const QImage& s, const QRect& r) {
            return roadImportMagentaShare(s, r) > 0.02;
        });
        ASSERT_FALSE(imported.isEmpty());
        EXPECT_TRUE(imported.contains(QStringLiteral("duck")));
        const size_t before = roadFurniture(d, doc).size();
        roadDragFromLibrary(d, doc, imported, roadImportInFrontOfTheEye(d, doc));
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
}

// The shared duck (its texture absent: plain), then a copy naming a red and blue PNG beside it;
// both name their material "blinn3SG#blinn3". The second keeps its own material: its library
// thumbnail and the 3D view show red and blue.
TEST_F(RoadImport, ASecondModelShowsItsOwnTextureWhateverItsMaterialIsCalled)
{
    const QString shared = roadSharedDuck();
    if (!QFileInfo::exists(shared))
        SKIP_WITHOUT_SHARED_DATA("no shared models beside the checkout: " << shared.toStdString());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("plain")) && QDir(folder.path()).mkpath(QStringLiteral("striped")));
    const QString plain = folder.filePath(QStringLiteral("plain/duck.dae"));
    ASSERT_TRUE(QFile::copy(shared, plain));
    QFile source(shared);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    ASSERT_TRUE(text.contains("./duckCM.tga"));
    text.replace("./duckCM.tga", "./Stripes.PNG");  // the file is "stripes.png": matched in any case
    const QString striped = folder.filePath(QStringLiteral("striped/duck.dae"));
    QFile copy(striped);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    copy.close();
    QImage stripes(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            stripes.setPixel(x, y, (x / 8) % 2 ? qRgb(230, 0, 0) : qRgb(0, 0, 230));
    ASSERT_TRUE(stripes.save(folder.filePath(QStringLiteral("striped/stripes.png")), "PNG"));
    const auto redAndBlue = [](const QImage& s, const QRect& r) {
        const auto [red, blue] = roadImportRedBlueShares(s, r);
        return red > 0.01 && blue > 0.01;
    };
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // The shared duck names a texture that is not beside it: no folder to confirm.
        const QString first = roadImportModel(d, doc, plain, false, QStringLiteral("RoadImport-plain"));
        ASSERT_FALSE(first.isEmpty());
        const QString second = roadImportModel(d, doc, striped, true, QStringLiteral("RoadImport-striped"), redAndBlue);
        ASSERT_FALSE(second.isEmpty());
        EXPECT_NE(first, second);

        // The library's thumbnail of the second duck shows its stripes.
        ASSERT_TRUE(d.waitUntil([&] { return !roadLibraryCell(d, doc, second).isEmpty(); })) << "no library cell";
        const QRect cell = roadLibraryCell(d, doc, second);
        const QImage library = d.waitForScreen([&](const QImage& s) { return redAndBlue(s, cell); });
        RoadDriver::saveShot(library, QStringLiteral("RoadImport-striped-library"));
        EXPECT_TRUE(redAndBlue(library, cell)) << "the library thumbnail shows the duck without its texture";

        const size_t before = roadFurniture(d, doc).size();
        roadDragFromLibrary(d, doc, second, roadImportInFrontOfTheEye(d, doc));
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == before + 1; })) << "the duck was not placed";
        EXPECT_TRUE(roadImportStripesIn3D(d, doc, QStringLiteral("RoadImport-striped-placed")))
            << "the 3D view shows the second duck without its texture";

        // Saved, closed and opened again: the second duck keeps its colours in the library and in 3D.
        const QString saved = folder.filePath(QStringLiteral("Ducks.domovia"));
        d.keyChord(QStringLiteral("Ctrl+S"));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, saved));
        ASSERT_TRUE(d.waitUntil([&] { return !documentEdited(doc); })) << "the document was not saved";
        const QPointer<QWidget> window = documentWindow(doc);
        d.keyChord(QStringLiteral("Ctrl+W"));
        ASSERT_TRUE(d.waitForWindowToClose(window));
        ASSERT_TRUE(d.waitForWindow(welcomeWindow()));
        declineNewsletter(d);
        const int open = documentCount();
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("File"), QStringLiteral("Open…")));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, saved));
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == open + 1; })) << "the saved document did not open";
        MyDocument* again = document(open);
        ASSERT_TRUE(d.waitForWindow(documentWindow(again)));
        // The library's category pop-up, as a person chooses the imported models.
        const QPointer<QWidget> categories = d.onMain([&]() -> QWidget* {
            fw::PopUpButton* p = again->libraryController() ? again->libraryController()->popupButton() : nullptr;
            return p ? p->widget() : nullptr;
        });
        ASSERT_NE(categories, nullptr);
        if (d.popUpTitle(categories) != QStringLiteral("Imported")) {
            ASSERT_TRUE(d.choosePopUpItem(categories, QStringLiteral("Imported")));
        }
        ASSERT_TRUE(d.waitUntil([&] { return !roadLibraryCell(d, again, second).isEmpty(); })) << "no library cell after reopening";
        const QRect reopenedCell = roadLibraryCell(d, again, second);
        const QImage reopenedLibrary = d.waitForScreen([&](const QImage& i) { return redAndBlue(i, reopenedCell); });
        EXPECT_TRUE(redAndBlue(reopenedLibrary, reopenedCell)) << "after reopening, the thumbnail lost the texture";
        EXPECT_TRUE(roadImportStripesIn3D(d, again, QStringLiteral("RoadImport-striped-reopened")))
            << "after reopening, the 3D view shows the duck without its texture";
    });
}
