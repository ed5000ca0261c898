// The 3D view's extras as a person meets them: the print sheet's preview of the plan and of the 3D
// view, both exported as PNG and PDF files; the share menu handing the picture to the desktop's
// opener (a recording stand-in for xdg-open on the PATH, as a desktop would have its own); clicks in
// the 3D view on a room's floor and ceiling, a stair's flight and a kitchen front that select their
// items in the plan; the camera symbol dragged on the plan, which moves the view.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/PrintPreview.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Stair.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include <cmath>

namespace {

// The pop-up of the dialog that offers the item.

// Pixels clearly darker than the paper: the plan's walls and lines.
double extras3DDarkShare(const QImage& image, const QRect& area)
{
    qint64 all = 0, dark = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            ++all;
            dark += qGray(image.pixel(x, y)) < 110;
        }
    return all ? double(dark) / double(all) : 0.0;
}

// Pixels of the wooden floor: warm, clearly redder than blue (the plaster walls are grey).
double extras3DWoodShare(const QImage& image, const QRect& area)
{
    qint64 all = 0, wood = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            ++all;
            wood += qRed(p) > qBlue(p) + 35;
        }
    return all ? double(wood) / double(all) : 0.0;
}

// The share of pixels that differ clearly (by more than 60 in the sum of the channels).
double extras3DChangedShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            changed += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60;
        }
    return double(changed) / double(qint64(a.width()) * a.height());
}

// The middle of the pixels that differ clearly between two pictures of one area (null when none).
QPoint extras3DChangedMiddle(const QImage& a, const QImage& b)
{
    qint64 n = 0, sx = 0, sy = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60)
                ++n, sx += x, sy += y;
        }
    return n ? QPoint(int(sx / n), int(sy / n)) : QPoint();
}

}  // namespace

class Road3DExtras : public RoadTest {
protected:
    // The print or export sheet (Ctrl+P or Ctrl+E) with the content chosen; null when it did not come.
    QWidget* sheetWithContent(RoadDriver& d, const QString& chord, const QString& content)
    {
        QWidget* sheet = d.visibleDialog();
        if (!sheet) {
            d.keyChord(chord);
            sheet = d.waitForDialog(15);
        }
        if (!sheet)
            return nullptr;
        return choose(d, sheet, content) ? sheet : nullptr;
    }
    // The sheet's pop-up that offers the item, set to it by mouse.
    bool choose(RoadDriver& d, QWidget* sheet, const QString& item)
    {
        const QPointer<QWidget> popUp = d.onMain([&]() -> QPointer<QWidget> { return roadComboOffering(sheet, item); });
        if (!popUp)
            return false;
        if (d.popUpTitle(popUp) != item && !d.choosePopUpItem(popUp, item))
            return false;
        return d.waitUntil([&] { return d.popUpTitle(popUp) == item; }, 10);
    }
    QRect previewRect(RoadDriver& d)
    {
        fw::View* preview = d.onMain([&]() -> fw::View* {
            PrintController* c = PrintController::controllerForDocument(doc);
            return c ? c->preview() : nullptr;
        });
        return preview ? d.screenRect(preview) : QRect();
    }
    // Save As… in the export sheet, the path typed into the save panel; whether a file came.
    bool exportTo(RoadDriver& d, QWidget* sheet, const QString& path)
    {
        const QRect save = d.dialogButton(sheet, QStringLiteral("Save As…"));
        if (save.isEmpty())
            return false;
        d.clickAt(save.center());
        if (!d.waitUntil([&] { return qobject_cast<QFileDialog*>(d.visibleDialog()) != nullptr; }))
            return false;
        if (!roadTypeIntoFilePanel(d, path))
            return false;
        return d.waitUntil([&] { return QFileInfo(path).size() > 0 && !d.visibleDialog(); }, 60);
    }
    // A room of w × h cm with the camera in its middle.
    fw::Point roomRoundTheEye(RoadDriver& d, double w, double h)
    {
        const fw::Point eye = roadRoomRoundTheEye(d, doc, w, h);
        EXPECT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";
        return eye;
    }
    // The point the given distance in front of the eye, along its heading (heading 0 looks toward -y).
    fw::Point inFront(RoadDriver& d, double distance)
    {
        const fw::Point eye = roadCameraCenter(d, doc);
        const double heading = roadCameraTurn(d, doc) * M_PI / 180;
        return fw::Point(std::round(eye.x + distance * std::sin(heading)), std::round(eye.y - distance * std::cos(heading)));
    }
    // The one selected item's class, as the program names it (empty unless exactly one).
    QString selectedClass(RoadDriver& d)
    {
        return d.onMain([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            if (!a.newSelection || a.newSelection->count() != 1)
                return QString();
            fw::Object* o = a.newSelection->objectAtIndex(0).toObject();
            return o ? o->className() : QString();
        });
    }
    float tilt(RoadDriver& d)
    {
        return d.onMain([&] {
            auto* c = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
            return c ? c->rotationX() : 0.0f;
        });
    }
    // Vertical drags across the 3D view, as a person looks up or down, until the camera's tilt is
    // within two degrees of the given one; answers whether it got there.
    bool lookTo(RoadDriver& d, const QRect& area, float degrees)
    {
        double perPixel = 0;
        for (int step = 0; step < 8; ++step) {
            roadWaitForStillCamera(d, doc);
            const float now = tilt(d);
            if (std::fabs(now - degrees) < 2)
                return true;
            const int dy = perPixel == 0 ? (degrees < now ? 60 : -60)
                                         : int(std::clamp((degrees - now) / perPixel, -double(area.height() / 3), double(area.height() / 3)));
            const QPoint from(area.left() + area.width() / 3, area.center().y());
            d.drag(from, from + QPoint(0, dy), 10);
            roadWaitForStillCamera(d, doc);
            const float after = tilt(d);
            if (dy != 0 && std::fabs(after - now) > 0.2f)
                perPixel = double(after - now) / dy;
        }
        return std::fabs(tilt(d) - degrees) < 2;
    }
    int stairCount(RoadDriver& d)
    {
        return d.onMain([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            fw::Array* items = doc->building()->selectedFloor()->getFurnitures(a);
            int n = 0;
            for (qint64 i = 0; items && i < items->count(); ++i)
                n += items->objectAtIndex(i).as<Stair>() != nullptr;
            return n;
        });
    }
    // The 3D view once it keeps still: two pictures a moment apart agree.
    QImage settled3D(RoadDriver& d, const QRect& area)
    {
        roadWaitForStillCamera(d, doc);
        QImage last = d.grab(area);
        d.waitForScreen([&](const QImage& s) {
            const QImage now = s.copy(area);
            const bool same = now == last;
            last = now;
            return same;
        }, 20);
        return last;
    }
    MyDocument* doc = nullptr;
};

// Ctrl+P: the preview shows the plan's room on white paper, then the 3D picture; the print dialog
// comes up and is cancelled. Ctrl+E: the plan and the 3D view saved as PNG pictures that show them,
// and the plan as a PDF document.
TEST_F(Road3DExtras, ThePlanAndThe3DViewArePreviewedAndExportedAsPNGAndPDF)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        roomRoundTheEye(d, 500, 400);
        // Looking down a little: the 3D view shows the far wall over the wooden floor.
        const QRect area = roadView3DRect(d, doc);
        ASSERT_TRUE(lookTo(d, area, -20)) << "the camera does not look down: " << tilt(d);
        d.keyChord(QStringLiteral("Escape"));

        QWidget* sheet = sheetWithContent(d, QStringLiteral("Ctrl+P"), QStringLiteral("Floor plan"));
        ASSERT_NE(sheet, nullptr) << "no print sheet with the plan";
        const QRect preview = previewRect(d);
        ASSERT_FALSE(preview.isEmpty()) << "the sheet has no preview";
        // White paper with the room's walls drawn dark on it.
        const QImage plan = d.waitForScreen([&](const QImage& s) {
            return roadpixels::shareOf(s, preview, Qt::white, 8) > 0.2 && extras3DDarkShare(s, preview) > 0.003;
        });
        RoadDriver::saveShot(plan, QStringLiteral("Road3DExtras-print-plan"));
        EXPECT_GT(roadpixels::shareOf(plan, preview, Qt::white, 8), 0.2) << "no paper in the preview";
        EXPECT_GT(extras3DDarkShare(plan, preview), 0.003) << "the preview shows no walls";
        ASSERT_TRUE(choose(d, sheet, QStringLiteral("3D view")));
        const QImage threeD = d.waitForScreen([&](const QImage& s) {
            return extras3DChangedShare(s.copy(preview), plan.copy(preview)) > 0.1 && roadpixels::colourCount(s, preview) > 200;
        });
        RoadDriver::saveShot(threeD, QStringLiteral("Road3DExtras-print-3D"));
        EXPECT_GT(extras3DChangedShare(threeD.copy(preview), plan.copy(preview)), 0.1) << "the preview still shows the plan";
        EXPECT_GT(roadpixels::colourCount(threeD, preview), 200) << "the preview shows no 3D picture";
        // Print opens the system's print dialog.
        const QRect print = d.dialogButton(sheet, QStringLiteral("Print"));
        ASSERT_FALSE(print.isEmpty()) << d.dialogButtonTitles(sheet).join(QLatin1String(", ")).toStdString();
        d.clickAt(print.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() && d.visibleDialog() != sheet; })) << "no print dialog came up";
        QWidget* printDialog = d.visibleDialog();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("Road3DExtras-print-dialog"));
        const QRect cancel = d.dialogButton(printDialog, QStringLiteral("Cancel"));
        ASSERT_FALSE(cancel.isEmpty()) << d.dialogButtonTitles(printDialog).join(QLatin1String(", ")).toStdString();
        d.clickAt(cancel.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; })) << "the print dialog stayed";

        // The plan as a PNG picture: white paper with the walls on it.
        const QString planPNG = folder.filePath(QStringLiteral("Plan.png"));
        sheet = sheetWithContent(d, QStringLiteral("Ctrl+E"), QStringLiteral("Floor plan"));
        ASSERT_NE(sheet, nullptr) << "no export sheet";
        ASSERT_TRUE(choose(d, sheet, QStringLiteral("PNG picture")));
        ASSERT_TRUE(exportTo(d, sheet, planPNG)) << "no PNG written";
        const QImage planImage(planPNG);
        ASSERT_FALSE(planImage.isNull()) << "the PNG does not read";
        RoadDriver::saveShot(planImage, QStringLiteral("Road3DExtras-export-plan"));
        EXPECT_GT(extras3DDarkShare(planImage, planImage.rect()), 0.003) << "the exported plan shows no walls";
        EXPECT_GT(roadpixels::shareOf(planImage, planImage.rect(), Qt::white, 8), 0.3) << "the exported plan has no paper";

        // The 3D view as a PNG picture: many colours, no one filling it.
        const QString viewPNG = folder.filePath(QStringLiteral("View.png"));
        sheet = sheetWithContent(d, QStringLiteral("Ctrl+E"), QStringLiteral("3D view"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(choose(d, sheet, QStringLiteral("PNG picture")));
        ASSERT_TRUE(exportTo(d, sheet, viewPNG)) << "no PNG written";
        const QImage viewImage(viewPNG);
        ASSERT_FALSE(viewImage.isNull());
        RoadDriver::saveShot(viewImage, QStringLiteral("Road3DExtras-export-3D"));
        EXPECT_GT(extras3DWoodShare(viewImage, viewImage.rect()), 0.1) << "the exported 3D picture shows no floor";
        EXPECT_LT(extras3DWoodShare(viewImage, viewImage.rect()), 0.9) << "the exported 3D picture shows no wall";

        // The plan as a PDF document.
        const QString planPDF = folder.filePath(QStringLiteral("Plan.pdf"));
        sheet = sheetWithContent(d, QStringLiteral("Ctrl+E"), QStringLiteral("Floor plan"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(choose(d, sheet, QStringLiteral("PDF document")));
        ASSERT_TRUE(exportTo(d, sheet, planPDF)) << "no PDF written";
        QFile pdf(planPDF);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.left(16).toStdString();
        EXPECT_GT(bytes.size(), 500);
        // Its page as a person's viewer shows it (where the poppler tools are installed).
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (!pdftoppm.isEmpty()) {
            const QString page = folder.filePath(QStringLiteral("page"));
            EXPECT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                   QStringLiteral("-singlefile"), planPDF, page}), 0);
            const QImage pageImage(page + QStringLiteral(".png"));
            ASSERT_FALSE(pageImage.isNull()) << "the PDF's page does not render";
            RoadDriver::saveShot(pageImage, QStringLiteral("Road3DExtras-export-pdf-page"));
            EXPECT_GT(roadpixels::shareOf(pageImage, pageImage.rect(), Qt::white, 8), 0.3);
            EXPECT_GT(extras3DDarkShare(pageImage, pageImage.rect()), 0.001) << "the PDF's page shows no walls";
        }
    });
}

// The share pull-down: "Open Picture of the Plan" hands the plan's picture to the desktop's opener,
// "Show Picture of the 3D View in File Manager" the folder that holds the 3D picture. The opener here
// is a stand-in on the PATH that notes what it was given, as a desktop's xdg-open would open it.
TEST_F(Road3DExtras, TheShareMenuHandsThePictureOrItsFolderToTheDesktop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString opened = folder.filePath(QStringLiteral("opened.txt"));
    const QString opener = folder.filePath(QStringLiteral("xdg-open"));
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
    }
    ASSERT_TRUE(QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder.path().toLocal8Bit() + ':' + path);
    const auto openedPaths = [&] {
        QFile f(opened);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    };
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        roomRoundTheEye(d, 500, 400);
        ASSERT_TRUE(lookTo(d, roadView3DRect(d, doc), -20)) << "the camera does not look down: " << tilt(d);
        d.keyChord(QStringLiteral("Escape"));
        const QPointer<QWidget> share = roadToolbarWidget(d, doc, QStringLiteral("Share"));
        ASSERT_NE(share, nullptr) << "no Share pull-down on the toolbar";

        ASSERT_TRUE(d.choosePopUpItem(share, QStringLiteral("Open Picture of the Plan")));
        ASSERT_TRUE(d.waitUntil([&] { return openedPaths().size() == 1; })) << "nothing was handed to the opener";
        EXPECT_EQ(d.visibleDialog(), nullptr) << "an alert came up";
        const QString picture = openedPaths().at(0);
        EXPECT_TRUE(picture.endsWith(QStringLiteral(" 2D.png"))) << picture.toStdString();
        const QImage image(picture);
        ASSERT_FALSE(image.isNull()) << "the opener was given no picture: " << picture.toStdString();
        RoadDriver::saveShot(image, QStringLiteral("Road3DExtras-shared-plan"));
        EXPECT_GT(extras3DDarkShare(image, image.rect()), 0.003) << "the picture shows no walls";

        ASSERT_TRUE(d.choosePopUpItem(share, QStringLiteral("Show Picture of the 3D View in File Manager")));
        ASSERT_TRUE(d.waitUntil([&] { return openedPaths().size() == 2; })) << "nothing was handed to the file manager";
        EXPECT_EQ(d.visibleDialog(), nullptr) << "an alert came up";
        const QString shown = openedPaths().at(1);
        EXPECT_TRUE(QFileInfo(shown).isDir()) << shown.toStdString();
        const QStringList pictures = QDir(shown).entryList({QStringLiteral("* 3D.png")}, QDir::Files);
        ASSERT_EQ(pictures.size(), 1) << "the folder holds no 3D picture";
        const QImage view(QDir(shown).filePath(pictures.at(0)));
        RoadDriver::saveShot(view, QStringLiteral("Road3DExtras-shared-3D"));
        EXPECT_GT(extras3DWoodShare(view, view.rect()), 0.1) << "the 3D picture shows no floor";
        EXPECT_LT(extras3DWoodShare(view, view.rect()), 0.9) << "the 3D picture shows no wall";
    });
    qputenv("PATH", path);
}

// Clicks in the 3D view: the room's floor, its ceiling, a stair's flight and a kitchen unit's front
// each select their item, which the plan then draws as selected.
TEST_F(Road3DExtras, ClicksOnAFloorACeilingAStairsFlightAndAFrontSelectTheirItems)
{
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        roomRoundTheEye(d, 700, 600);
        const QRect area = roadView3DRect(d, doc);
        ASSERT_FALSE(area.isEmpty()) << "no 3D view";
        const QRect plan = d.planAreaRect(doc);
        const auto clickAndSee = [&](QPoint at, const char* what, const std::function<bool(const QString&)>& is) {
            SCOPED_TRACE(what);
            // A click on the plan's empty paper selects nothing.
            d.clickAt(plan.topLeft() + QPoint(20, 20));
            ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 0; }, 10)) << "the paper's click kept the selection";
            const QImage before = d.grab(plan);
            d.clickAt(at);
            EXPECT_TRUE(d.waitUntil([&] { return is(selectedClass(d)); }, 15)) << "selected: " << selectedClass(d).toStdString();
            const QImage shot = d.waitForScreen([&](const QImage& s) { return s.copy(plan) != before; }, 15);
            RoadDriver::saveShot(shot, QStringLiteral("Road3DExtras-clicked-") + QString::fromLatin1(what));
            EXPECT_NE(shot.copy(plan), before) << "the plan shows no selection";
        };
        // Looking up: the ceiling fills the middle of the view; looking down, the floor.
        const auto isRoom = [](const QString& c) { return c == QLatin1String("Ceiling"); };
        ASSERT_TRUE(lookTo(d, area, 40)) << "the camera does not look up: " << tilt(d);
        settled3D(d, area);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("Road3DExtras-looking-up"));
        clickAndSee(area.center(), "ceiling", isRoom);
        ASSERT_TRUE(lookTo(d, area, -40)) << "the camera does not look down: " << tilt(d);
        settled3D(d, area);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("Road3DExtras-looking-down"));
        clickAndSee(area.center(), "floor", isRoom);

        // A stair put two metres in front of the eye with its tool: its flight is clicked where it
        // shows in the view.
        d.keyChord(QStringLiteral("Escape"));
        QImage without = settled3D(d, area);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("StairTool")).center());
        ASSERT_EQ(stairCount(d), 0);
        const QPoint stairAt = d.planPointToScreen(doc, inFront(d, 150));
        d.moveTo(stairAt + QPoint(4, 4));
        d.moveTo(stairAt);
        d.clickAt(stairAt);
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
        d.keyChord(QStringLiteral("Escape"));
        QImage with = settled3D(d, area);
        ASSERT_TRUE(d.waitUntil([&] { return stairCount(d) == 1; })) << "no stair was put";
        QPoint flight = extras3DChangedMiddle(with, without);
        ASSERT_FALSE(flight.isNull()) << "the stair does not show in the 3D view";
        clickAndSee(area.topLeft() + flight, "stair", [](const QString& c) { return c.contains(QLatin1String("Stair")); });
        // Taken back, so that the front stands alone.
        d.keyChord(QStringLiteral("Ctrl+Z"));
        ASSERT_TRUE(d.waitUntil([&] { return stairCount(d) == 0; })) << "the stair stayed";

        // A kitchen unit with fronts dragged from the library in front of the eye.
        const QPointer<QWidget> categories = d.onMain([&]() -> QPointer<QWidget> {
            LibraryController* library = doc->libraryController();
            return library && library->popupButton() ? library->popupButton()->controlWidget() : nullptr;
        });
        ASSERT_TRUE(categories && d.choosePopUpItem(categories, QStringLiteral("Kitchen")));
        without = settled3D(d, area);
        roadDragFromLibrary(d, doc, QStringLiteral("Models:Kitchen/Kitchen_FrontsUnit.xml"), inFront(d, 180));
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == 1; })) << "the kitchen unit was not placed";
        d.keyChord(QStringLiteral("Escape"));
        with = settled3D(d, area);
        const QPoint front = extras3DChangedMiddle(with, without);
        ASSERT_FALSE(front.isNull()) << "the unit does not show in the 3D view";
        clickAndSee(area.topLeft() + front, "front", [](const QString& c) { return c.contains(QLatin1String("Furniture")) || c.contains(QLatin1String("Composite")); });
    });
}

// The camera symbol dragged on the plan: the symbol stands where it was dropped, and the 3D view
// shows the room from there.
TEST_F(Road3DExtras, TheCameraSymbolDraggedOnThePlanMovesTheView)
{
    drive([&](RoadDriver& d) {
        doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point eye = roomRoundTheEye(d, 600, 500);
        d.keyChord(QStringLiteral("Escape"));
        const QRect area = roadView3DRect(d, doc);
        ASSERT_FALSE(area.isEmpty());
        const QRect plan = d.planAreaRect(doc);
        const QImage viewBefore = settled3D(d, area);
        const QImage planBefore = d.grab(plan);
        const fw::Point to(eye.x + 150, eye.y + 150);
        d.drag(d.planPointToScreen(doc, eye), d.planPointToScreen(doc, to), 16);
        ASSERT_TRUE(d.waitUntil([&] {
            const fw::Point c = roadCameraCenter(d, doc);
            return std::hypot(c.x - to.x, c.y - to.y) < 30;
        })) << "the camera did not move";
        const QImage viewAfter = settled3D(d, area);
        const QImage shot = d.grabScreen();
        RoadDriver::saveShot(shot, QStringLiteral("Road3DExtras-camera-moved"));
        EXPECT_GT(extras3DChangedShare(viewAfter, viewBefore), 0.05) << "the 3D view shows the same picture";
        // The symbol left its old place on the plan and stands at the new one.
        const QPoint was = d.planPointToScreen(doc, eye) - plan.topLeft();
        const QPoint now = d.planPointToScreen(doc, to) - plan.topLeft();
        const QRect around(-12, -12, 24, 24);
        const QImage planAfter = shot.copy(plan);
        EXPECT_GT(extras3DChangedShare(planAfter.copy(around.translated(was)), planBefore.copy(around.translated(was))), 0.05)
            << "the symbol is still drawn where it was";
        EXPECT_GT(extras3DChangedShare(planAfter.copy(around.translated(now)), planBefore.copy(around.translated(now))), 0.05)
            << "no symbol where it was dropped";
    });
}
