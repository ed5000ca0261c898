// A scanned plan laid under the floor: Building ▸ Background Editor…, the picture imported with
// Add Image…, moved by dragging it and turned by its handle on the editor's canvas (its Rotation
// field following the turn), OK; the plan shows it, and Edit ▸ Undo takes it away again.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "tests/Panels_Background/BgPngClaiming.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgCropPercentsController.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgPreview.h"

#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <array>
#include <cmath>

namespace {
struct RoadBgImage {
    int count = 0;
    fw::Point origin;
    fw::Size size;
    float rotation = 0;
    float crop[4] = {0, 0, 0, 0};  // left, right, top, bottom
};

// A scanned plan: white paper with a grid of black lines in its top left part (the part kept) and
// red lines everywhere else (the part cropped away).
QImage roadBgScan(int width, int height, QRect kept)
{
    QImage scan(width, height, QImage::Format_RGB32);
    scan.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x % 20 < 5 || y % 20 < 5)
                scan.setPixel(x, y, kept.contains(x, y) ? qRgb(0, 0, 0) : qRgb(230, 0, 0));
    return scan;
}

// Shares of dark and of red pixels in a screen rectangle.
struct RoadBgInk {
    double dark = 0, red = 0;
};
RoadBgInk roadBgInk(const QImage& shot, const QRect& r)
{
    RoadBgInk ink;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!shot.rect().contains(x, y))
                continue;
            const QColor c = shot.pixelColor(x, y);
            ++n;
            if (c.red() - c.green() > 50 && c.red() - c.blue() > 50)
                ink.red += 1;
            else if (c.red() < 170 && c.green() < 170 && c.blue() < 170 && std::abs(c.red() - c.green()) < 30)
                ink.dark += 1;
        }
    if (n) {
        ink.dark /= n;
        ink.red /= n;
    }
    return ink;
}
}  // namespace

class RoadBackgroundEditor : public RoadTest {
protected:
    static BgContainer* containerOf(MyDocument* doc) { return dynamic_cast<BgContainer*>(doc->bgContainer()); }
    RoadBgImage imageIn(RoadDriver& d, MyDocument* doc, bool editing)
    {
        return d.onMain([&] {
            RoadBgImage r;
            BackgroundEditorController* e = BackgroundEditorController::openEditorOfDocument(doc);
            BgContainer* c = editing ? (e ? e->editingContainer() : nullptr) : containerOf(doc);
            BgLayer* layer = c ? c->currentLayer() : nullptr;
            if (!layer || !layer->storedBgItems())
                return r;
            r.count = int(layer->storedBgItems()->count());
            if (auto* item = r.count ? layer->storedBgItems()->objectAtIndex(0).as<BgItem>() : nullptr) {
                r.origin = item->origin();
                r.size = item->size();
                r.rotation = item->rotation();
                r.crop[0] = item->cropPercentsLeft();
                r.crop[1] = item->cropPercentsRight();
                r.crop[2] = item->cropPercentsTop();
                r.crop[3] = item->cropPercentsBottom();
            }
            return r;
        });
    }
    // Whether a field of the editor shows the angle in whole degrees (not the start of a longer number).
    static bool rotationFieldShows(RoadDriver& d, BackgroundEditorController* editor, float degrees)
    {
        const QRegularExpression shown(QStringLiteral("^%1([^0-9]|$)").arg(std::lround(degrees)));
        return d.onMain([&] {
            QWidget* w = editor->window() ? editor->window()->widget() : nullptr;
            if (w)
                for (QLineEdit* e : w->findChildren<QLineEdit*>())
                    if (e->isVisible() && !e->isReadOnly() && shown.match(e->text()).hasMatch())
                        return true;
            return false;
        });
    }
    // Edit ▸ Undo …, clicked when the menu has it enabled.
    static bool chooseUndo(RoadDriver& d)
    {
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        if (!edit)
            return false;
        QString undoItem;
        for (const QString& t : d.menuItemTitles(edit))
            if (t.startsWith(QStringLiteral("Undo ")))
                undoItem = t;
        EXPECT_FALSE(undoItem.isEmpty()) << d.menuItemTitles(edit).join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(!undoItem.isEmpty() && d.menuItemEnabled(edit, undoItem)) << undoItem.toStdString();
        if (undoItem.isEmpty() || !d.menuItemEnabled(edit, undoItem))
            return false;
        d.clickAt(d.menuItemRect(edit, undoItem).center());
        return true;
    }
    // Building > Background Editor…: the editor once its window shows; null when none came.
    static BackgroundEditorController* openEditor(RoadDriver& d, MyDocument* doc)
    {
        if (!d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Background Editor…")) ||
            !d.waitUntil([&] { return d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc) != nullptr; }); }))
            return nullptr;
        BackgroundEditorController* editor = d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc); });
        return d.waitUntil([&] { return d.isShownOnScreen(d.onMain([&] { return editor->window()->widget(); })); }) ? editor : nullptr;
    }
    // Add Image… clicked and the file's path typed into the open panel; false when no panel came.
    static bool addImageFile(RoadDriver& d, BackgroundEditorController* editor, const QString& path)
    {
        d.clickAt(d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->addButton()); })).center());
        if (!d.waitForDialog(15))
            return false;
        d.typeText(path);
        d.keyChord(QStringLiteral("Return"));
        return true;
    }
    // A picture file whose header claims width × height pixels, chosen with Add Image… in a new
    // document's editor: the texts of the sheet that names it (its screenshot kept), its buttons,
    // and OK clicked; nothing came in, before or after. Empty texts when no sheet named it.
    struct Refusal {
        QString texts;
        QStringList buttons;
    };
    Refusal refusedByAddImage(const QString& name, quint32 width, quint32 height, const QString& shot)
    {
        QTemporaryDir folder;
        EXPECT_TRUE(folder.isValid());
        const QString picture = folder.filePath(name);
        QFile file(picture);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bgPngClaiming(width, height));
        file.close();
        EXPECT_EQ(QImageReader(picture).size(), QSize(int(width), int(height))) << "the header does not claim the size";
        Refusal refusal;
        drive([&](RoadDriver& d) {
            MyDocument* doc = openBlankDocument(d);
            ASSERT_NE(doc, nullptr);
            BackgroundEditorController* editor = openEditor(d, doc);
            ASSERT_NE(editor, nullptr) << "no background editor opened";
            ASSERT_TRUE(addImageFile(d, editor, picture)) << "no open panel";
            QWidget* alert = nullptr;
            ASSERT_TRUE(d.waitUntil([&] {
                alert = d.visibleDialog();
                return alert && d.dialogTexts(alert).join(QLatin1Char('\n')).contains(name);
            }, 15)) << "no sheet names the file";
            refusal.texts = d.dialogTexts(alert).join(QLatin1Char('\n'));
            refusal.buttons = d.dialogButtonTitles(alert);
            RoadDriver::saveShot(d.grabScreen(), shot);
            EXPECT_EQ(imageIn(d, doc, true).count, 0) << "the picture came in";
            ASSERT_FALSE(refusal.buttons.isEmpty());
            d.clickAt(d.dialogButton(alert, refusal.buttons.front()).center());
            EXPECT_TRUE(d.waitForWindowToClose(alert)) << "the sheet stayed";
            EXPECT_EQ(imageIn(d, doc, true).count, 0);
        });
        return refusal;
    }
    // Crop… of the selected image clicked: the crop sheet once it shows; null when there is no
    // button or no sheet came.
    static BgCropPercentsController* openCropSheet(RoadDriver& d, BackgroundEditorController* editor)
    {
        const QPointer<QWidget> cropButton = d.onMain([&]() -> QPointer<QWidget> {
            QWidget* w = editor->window() ? editor->window()->widget() : nullptr;
            if (w)
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->text() == QStringLiteral("Crop…"))
                        return b;
            return nullptr;
        });
        if (cropButton.isNull())
            return nullptr;
        d.clickAt(d.screenRect(cropButton).center());
        if (!d.waitUntil([&] { return d.onMain([&] { return editor->cropPercentsController() != nullptr; }); }))
            return nullptr;
        BgCropPercentsController* crop = d.onMain([&] { return editor->cropPercentsController(); });
        if (!d.waitUntil([&] { return d.isShownOnScreen(d.onMain([&] { return crop->window()->widget(); })); }))
            return nullptr;
        d.settle();
        return crop;
    }
    // A plan point of the editor's canvas on the screen.
    QPoint canvasPointToScreen(RoadDriver& d, MyDocument* doc, fw::Point p)
    {
        BgPreview* canvas = d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc)->preview(); });
        const QRect view = d.screenRect(canvas);
        const fw::Point v = d.onMain([&] { return canvas->modelPointToViewPoint(p); });
        return view.topLeft() + QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
    }
};

TEST_F(RoadBackgroundEditor, APlanPictureIsImportedMovedTurnedAndLaidUnderTheFloor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath("scan.png");
    QImage scan(400, 300, QImage::Format_RGB32);
    scan.fill(QColor(30, 60, 200));
    ASSERT_TRUE(scan.save(picture, "PNG"));

    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QColor paper = roadpixels::commonest(d.grabScreen(), d.planAreaRect(doc));

        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Background Editor…")));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc) != nullptr; }); }))
            << "no background editor opened";
        BackgroundEditorController* editor = d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc); });
        const QRect add = d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->addButton()); }));
        ASSERT_TRUE(d.waitUntil([&] { return d.isShownOnScreen(d.onMain([&] { return editor->window()->widget(); })); }));

        // Add Image… and the file chosen in the open panel.
        d.clickAt(add.center());
        QWidget* dialog = d.waitForDialog(15);
        ASSERT_NE(dialog, nullptr) << "no open panel";
        d.typeText(picture);
        d.keyChord(QStringLiteral("Return"));
        ASSERT_TRUE(d.waitUntil([&] { return imageIn(d, doc, true).count == 1; })) << "the picture did not come in";
        const RoadBgImage added = imageIn(d, doc, true);

        // Moved by dragging it on the canvas.
        const fw::Point centre(added.origin.x + added.size.width / 2, added.origin.y + added.size.height / 2);
        const fw::Point moveBy(120, 80);
        d.drag(canvasPointToScreen(d, doc, centre), canvasPointToScreen(d, doc, fw::Point(centre.x + moveBy.x, centre.y + moveBy.y)), 12);
        ASSERT_TRUE(d.waitUntil([&] {
            const RoadBgImage m = imageIn(d, doc, true);
            return std::hypot(m.origin.x - added.origin.x - moveBy.x, m.origin.y - added.origin.y - moveBy.y) < 15;
        })) << "not moved";
        const RoadBgImage moved = imageIn(d, doc, true);

        // Turned by its rotate handle above the top edge, dragged round the middle by about 40 degrees.
        const double zoom = d.onMain([&] { return double(editor->preview()->zoomFactor()); });
        const fw::Point middle(moved.origin.x + moved.size.width / 2, moved.origin.y + moved.size.height / 2);
        const double reach = moved.size.height / 2 + 23 / zoom;
        const fw::Point handle(middle.x, middle.y - reach);
        const double a = 40 * M_PI / 180;
        const fw::Point turnedTo(middle.x + reach * std::sin(a), middle.y - reach * std::cos(a));
        // Turned with the button held: while it is down the Rotation field shows the angle of the moment.
        d.moveTo(canvasPointToScreen(d, doc, handle));
        d.press();
        for (int step = 1; step <= 16; ++step) {
            const double b = a * step / 16;
            d.moveTo(canvasPointToScreen(d, doc, fw::Point(middle.x + reach * std::sin(b), middle.y - reach * std::cos(b))));
        }
        const float during = imageIn(d, doc, true).rotation;
        EXPECT_GT(during, 20) << "the handle did not turn the picture";
        EXPECT_TRUE(d.waitUntil([&] { return rotationFieldShows(d, editor, during); }, 10))
            << "the Rotation field does not follow the turn: " << during;
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadBackgroundEditor-turning"));
        d.release();
        ASSERT_TRUE(d.waitUntil([&] { return std::fabs(imageIn(d, doc, true).rotation - 40) < 6; }))
            << "turned to " << imageIn(d, doc, true).rotation;
        const float turned = imageIn(d, doc, true).rotation;
        EXPECT_EQ(turned, std::round(turned)) << "the turn snaps to whole degrees";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadBackgroundEditor-turned"));

        // OK: the plan shows it.
        const QRect ok = d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->defaultButton()); }));
        d.clickAt(ok.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc) == nullptr; }); }));
        const RoadBgImage laid = imageIn(d, doc, false);
        ASSERT_EQ(laid.count, 1);
        EXPECT_FLOAT_EQ(laid.rotation, turned);
        const fw::Point laidMiddle(laid.origin.x + laid.size.width / 2, laid.origin.y + laid.size.height / 2);
        const QPoint onPlan = d.planPointToScreen(doc, laidMiddle);
        const auto shows = [&](const QImage& s) {
            const QRect r(onPlan - QPoint(10, 10), QSize(20, 20));
            return roadpixels::shareOf(s, r, paper, 20) < 0.2;
        };
        const QImage shot = d.waitForScreen(shows, 15);
        RoadDriver::saveShot(shot, QStringLiteral("RoadBackgroundEditor-laid"));
        EXPECT_TRUE(shows(shot)) << "the plan does not show the picture";

        // Edit ▸ Undo takes it away as one step.
        ASSERT_TRUE(chooseUndo(d));
        EXPECT_TRUE(d.waitUntil([&] { return imageIn(d, doc, false).count == 0; })) << "undo left the picture";
        const QImage after = d.waitForScreen([&](const QImage& s) { return !shows(s); }, 15);
        EXPECT_FALSE(shows(after)) << "the plan still shows the picture";
    });
}

// The whole way with walls drawn first: the scan seen under the walls' hints in the editor, turned,
// cropped to its top left part in the crop sheet, OK; the plan shows only the part kept, Undo none.
TEST_F(RoadBackgroundEditor, AScanUnderTheWallsIsTurnedCroppedAndLaidUnderThePlan)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath("scanned-plan.png");
    const int scanW = 500, scanH = 400;
    // The black part reaches a little past the middle, where the crop drawn by hand ends.
    ASSERT_TRUE(roadBgScan(scanW, scanH, QRect(0, 0, scanW * 6 / 10, scanH * 6 / 10)).save(picture, "PNG"));

    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        const fw::Point roomCentre(o.x + 250, o.y + 200);
        roadDrawRoom(d, doc, o, 500, 400);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the walls were not drawn";
        const std::vector<fw::Rect> bands = roadWallBands(d, doc);
        d.keyChord(QStringLiteral("Escape"));
        const QRect around(d.planPointToScreen(doc, roomCentre) - QPoint(30, 30), QSize(60, 60));
        const RoadBgInk bare = roadBgInk(d.waitForScreen([](const QImage&) { return true; }), around);

        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Background Editor…")));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc) != nullptr; }); }));
        BackgroundEditorController* editor = d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc); });
        ASSERT_TRUE(d.waitUntil([&] { return d.isShownOnScreen(d.onMain([&] { return editor->window()->widget(); })); }));
        const QRect canvas = d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->preview()); }));

        // The walls' hints show on the empty canvas: a wall band differs from the canvas round it.
        const QImage hintsOnly = d.grabScreen();
        const fw::Rect top = bands.front();
        const QPoint onWall = canvasPointToScreen(d, doc, fw::Point(top.origin.x + top.size.width / 2, top.origin.y + top.size.height / 2));
        const QColor canvasPaper = roadpixels::commonest(hintsOnly, canvas);
        bool hinted = false;
        for (int dy = -3; dy <= 3 && !hinted; ++dy)
            for (int dx = -3; dx <= 3 && !hinted; ++dx)
                hinted = QColor(hintsOnly.pixel(onWall + QPoint(dx, dy))) != canvasPaper;
        EXPECT_TRUE(hinted) << "the editor does not show the walls as hints";

        const QRect add = d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->addButton()); }));
        d.clickAt(add.center());
        ASSERT_NE(d.waitForDialog(15), nullptr) << "no open panel";
        d.typeText(picture);
        d.keyChord(QStringLiteral("Return"));
        ASSERT_TRUE(d.waitUntil([&] { return imageIn(d, doc, true).count == 1; })) << "the scan did not come in";
        const RoadBgImage added = imageIn(d, doc, true);
        EXPECT_EQ(imageIn(d, doc, false).count, 0) << "the document has the picture before OK";

        // Dragged so that its middle lies in the middle of the room.
        const fw::Point mid(added.origin.x + added.size.width / 2, added.origin.y + added.size.height / 2);
        d.drag(canvasPointToScreen(d, doc, mid), canvasPointToScreen(d, doc, roomCentre), 12);
        ASSERT_TRUE(d.waitUntil([&] {
            const RoadBgImage m = imageIn(d, doc, true);
            return std::hypot(m.origin.x + m.size.width / 2 - roomCentre.x, m.origin.y + m.size.height / 2 - roomCentre.y) < 15;
        })) << "not moved under the room";
        const RoadBgImage placed = imageIn(d, doc, true);
        const fw::Point middle(placed.origin.x + placed.size.width / 2, placed.origin.y + placed.size.height / 2);

        // In the editor the scan shows under the hints, both its parts (black and red lines).
        const QImage under = d.waitForScreen([&](const QImage& s) {
            const RoadBgInk ink = roadBgInk(s, QRect(canvasPointToScreen(d, doc, middle) - QPoint(40, 40), QSize(80, 80)));
            return ink.dark > 0.05 && ink.red > 0.05;
        }, 10);
        RoadDriver::saveShot(under, QStringLiteral("RoadBackgroundEditor-scan-under-walls"));
        const RoadBgInk inEditor = roadBgInk(under, QRect(canvasPointToScreen(d, doc, middle) - QPoint(40, 40), QSize(80, 80)));
        EXPECT_GT(inEditor.dark, 0.05) << "the scan's black lines do not show in the editor";
        EXPECT_GT(inEditor.red, 0.05) << "the scan's red lines do not show in the editor";

        // Turned by about 30 degrees with its rotate handle.
        const double zoom = d.onMain([&] { return double(editor->preview()->zoomFactor()); });
        const double reach = placed.size.height / 2 + 23 / zoom;
        const double a = 30 * M_PI / 180;
        d.moveTo(canvasPointToScreen(d, doc, fw::Point(middle.x, middle.y - reach)));
        d.press();
        for (int step = 1; step <= 12; ++step) {
            const double b = a * step / 12;
            d.moveTo(canvasPointToScreen(d, doc, fw::Point(middle.x + reach * std::sin(b), middle.y - reach * std::cos(b))));
        }
        d.settle();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadBackgroundEditor-scan-turning"));
        d.release();
        ASSERT_TRUE(d.waitUntil([&] { return std::fabs(imageIn(d, doc, true).rotation - 30) < 6; }))
            << "turned to " << imageIn(d, doc, true).rotation;

        // Crop…: the inspector's button of the selected scan opens the crop sheet.
        BgCropPercentsController* crop = openCropSheet(d, editor);
        ASSERT_NE(crop, nullptr) << "no crop sheet for the selected scan";
        const QRect sheet = d.screenRect(d.onMain([&] { return static_cast<fw::View*>(crop->editor()); }));
        const fw::Rect e = d.onMain([&] { return crop->editor()->editableRect(); });
        ASSERT_GT(e.size.width, 50);
        const auto onSheet = [&](double x, double y) {
            return sheet.topLeft() + QPoint(int(std::lround(e.origin.x + x)), int(std::lround(e.origin.y + y)));
        };
        // The rectangle drawn from outside the picture's top left corner to its middle.
        d.drag(onSheet(-9, -9), onSheet(e.size.width / 2, e.size.height / 2), 12);
        ASSERT_TRUE(d.waitUntil([&] {
            return d.onMain([&] {
                EditingCropPercents* cp = crop->editingCropPercents();
                return std::fabs(cp->cropPercentsRight() - 0.5f) < 0.03f && std::fabs(cp->cropPercentsBottom() - 0.5f) < 0.03f &&
                       cp->cropPercentsLeft() < 0.01f && cp->cropPercentsTop() < 0.01f;
            });
        })) << "the rectangle drawn is not the crop";
        d.settle();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadBackgroundEditor-crop-sheet"));
        d.clickAt(d.screenRect(d.onMain([&] { return static_cast<fw::View*>(crop->defaultButton()); })).center());
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return editor->cropPercentsController() == nullptr; }); }))
            << "the crop sheet stayed";
        const RoadBgImage cropped = imageIn(d, doc, true);
        EXPECT_NEAR(cropped.crop[1], 0.5, 0.03);
        EXPECT_NEAR(cropped.crop[3], 0.5, 0.03);
        EXPECT_EQ(imageIn(d, doc, false).count, 0) << "the document has the scan before OK";

        // OK: the plan shows the part kept (black lines, no red) under the walls.
        d.clickAt(d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->defaultButton()); })).center());
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc) == nullptr; }); }));
        const RoadBgImage laid = imageIn(d, doc, false);
        ASSERT_EQ(laid.count, 1);
        EXPECT_NEAR(laid.crop[1], 0.5, 0.03);
        EXPECT_NEAR(laid.crop[3], 0.5, 0.03);
        const auto showsKept = [&](const QImage& s) {
            const RoadBgInk ink = roadBgInk(s, around);
            return ink.dark > bare.dark + 0.05 && ink.red < 0.005;
        };
        const QImage plan = d.waitForScreen(showsKept, 15);
        RoadDriver::saveShot(plan, QStringLiteral("RoadBackgroundEditor-plan-after-ok"));
        const RoadBgInk onPlan = roadBgInk(plan, around);
        EXPECT_GT(onPlan.dark, bare.dark + 0.05) << "the plan does not show the scan";
        EXPECT_LT(onPlan.red, 0.005) << "the plan shows the part cropped away";
        // The walls are drawn over it.
        EXPECT_NE(QColor(plan.pixel(d.planPointToScreen(doc, fw::Point(top.origin.x + top.size.width / 2, top.origin.y + top.size.height / 2)))),
                  roadpixels::commonest(plan, around))
            << "the walls are not drawn over the scan";

        // Edit ▸ Undo takes it away.
        ASSERT_TRUE(chooseUndo(d));
        EXPECT_TRUE(d.waitUntil([&] { return imageIn(d, doc, false).count == 0; })) << "undo left the scan";
        const QImage after = d.waitForScreen([&](const QImage& s) { return roadBgInk(s, around).dark < bare.dark + 0.01; }, 15);
        EXPECT_LT(roadBgInk(after, around).dark, bare.dark + 0.01) << "the plan still shows the scan";
    });
}

// A file whose picture is far too large to open, chosen with Add Image…: refused with an alert that
// names it, and nothing comes in.
TEST_F(RoadBackgroundEditor, AnImageTooLargeToOpenIsRefusedWithAnAlertNamingIt)
{
    const Refusal refusal = refusedByAddImage("huge-scan.png", 30000, 30000, QStringLiteral("RoadBackgroundEditor-too-large"));
    EXPECT_TRUE(refusal.texts.contains(QStringLiteral("too large"))) << refusal.texts.toStdString();
}

// A picture within the pixel cap whose decoding would take more than a plan image may (8191 × 8191
// pixels, over 500 MB), chosen with Add Image…: the sheet says the image is too large, with its
// size and the limit, as a drop on the plan says it; OK closes it and nothing came in.
TEST_F(RoadBackgroundEditor, AnImageTooLargeForThePlansBudgetIsRefusedWithASheetSayingWhy)
{
    const Refusal refusal = refusedByAddImage("deep-scan.png", 8191, 8191, QStringLiteral("RoadBackgroundEditor-over-budget"));
    EXPECT_TRUE(refusal.texts.contains(QStringLiteral("The image is too large to place in the plan."))) << refusal.texts.toStdString();
    EXPECT_TRUE(refusal.texts.contains(QString::fromUtf8("8191 × 8191 pixels"))) << refusal.texts.toStdString();
    EXPECT_TRUE(refusal.texts.contains(QStringLiteral("up to 128 MB"))) << refusal.texts.toStdString();
    EXPECT_EQ(refusal.buttons, QStringList({QStringLiteral("OK")}));
}

// A picture imported, with the log captured: the colour filter's segments each show their whole
// label; a crop rectangle begun inside the picture near its corner is a new rectangle; the crop
// sheet's OK and the editor's OK, Edit > Undo and Redo log nothing.
TEST_F(RoadBackgroundEditor, TheColourSegmentsReadWholeANewCropStartsInsideAndNothingIsLogged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath("scan.png");
    ASSERT_TRUE(roadBgScan(400, 300, QRect(0, 0, 400, 300)).save(picture, "PNG"));

    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        // The first key released in the process logs once that the document passes key-ups to no
        // 3D view (the application's, not the editor's): released here, before the log is taken.
        d.keyChord(QStringLiteral("Escape"));
        d.settle();
        fw::LogCapture log;
        const auto lines = [&] { return log.lines().join("\n").toStdString(); };
        BackgroundEditorController* editor = openEditor(d, doc);
        ASSERT_NE(editor, nullptr) << "no background editor opened";
        ASSERT_TRUE(addImageFile(d, editor, picture)) << "no open panel";
        ASSERT_TRUE(d.waitUntil([&] { return imageIn(d, doc, true).count == 1; })) << "the picture did not come in";
        d.settle();

        // Each segment is as wide as its label needs, whole inside the sheet's window.
        const QStringList names{"Colour", "Grey", "Red", "Blue", "Green", "Yellow"};
        struct Segment {
            QString text;
            int width = 0, needs = 0;
            QRect onScreen;
        };
        const std::vector<Segment> segments = d.onMain([&] {
            std::vector<Segment> out;
            QWidget* w = editor->window() ? editor->window()->widget() : nullptr;
            if (w)
                for (QToolButton* b : w->findChildren<QToolButton*>())
                    if (b->isVisible() && names.contains(b->text()))
                        out.push_back({b->text(), b->width(), b->sizeHint().width(), QRect(b->mapToGlobal(QPoint()), b->size())});
            return out;
        });
        ASSERT_EQ(segments.size(), size_t(names.size())) << "not every colour filter is a segment";
        const QRect window = d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->inspectorView()); }));
        for (const Segment& s : segments) {
            EXPECT_GE(s.width, s.needs) << s.text.toStdString() << " is cut";
            EXPECT_TRUE(window.contains(s.onScreen)) << s.text.toStdString() << " reaches out of the inspector";
        }
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadBackgroundEditor-segments"));
        EXPECT_TRUE(log.lines().isEmpty()) << "open, add:\n" << lines();
        log.clear();

        // Crop…: a rectangle drawn from just inside the picture's top left corner to its middle.
        BgCropPercentsController* crop = openCropSheet(d, editor);
        ASSERT_NE(crop, nullptr) << "no crop sheet";
        const QRect sheet = d.screenRect(d.onMain([&] { return static_cast<fw::View*>(crop->editor()); }));
        const fw::Rect e = d.onMain([&] { return crop->editor()->editableRect(); });
        const auto onSheet = [&](double x, double y) {
            return sheet.topLeft() + QPoint(int(std::lround(e.origin.x + x)), int(std::lround(e.origin.y + y)));
        };
        const double inset = 4;
        d.drag(onSheet(inset, inset), onSheet(e.size.width / 2, e.size.height / 2), 12);
        const auto values = [&] {
            return d.onMain([&] {
                EditingCropPercents* cp = crop->editingCropPercents();
                return std::array<float, 4>{cp->cropPercentsLeft(), cp->cropPercentsRight(), cp->cropPercentsTop(), cp->cropPercentsBottom()};
            });
        };
        EXPECT_TRUE(d.waitUntil([&] {
            const auto v = values();
            return std::fabs(v[1] - 0.5f) < 0.03f && std::fabs(v[3] - 0.5f) < 0.03f && v[0] < 0.04f && v[2] < 0.04f;
        })) << "not a new rectangle from the press: " << values()[0] << " " << values()[1] << " " << values()[2] << " " << values()[3];
        d.settle();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadBackgroundEditor-crop-from-inside"));
        d.clickAt(d.screenRect(d.onMain([&] { return static_cast<fw::View*>(crop->defaultButton()); })).center());
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return editor->cropPercentsController() == nullptr; }); }));
        EXPECT_TRUE(log.lines().isEmpty()) << "crop, crop OK:\n" << lines();
        log.clear();

        // The editor's OK, then Edit > Undo and Redo of its one step.
        d.clickAt(d.screenRect(d.onMain([&] { return static_cast<fw::View*>(editor->defaultButton()); })).center());
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return BackgroundEditorController::openEditorOfDocument(doc) == nullptr; }); }));
        ASSERT_TRUE(d.waitUntil([&] { return imageIn(d, doc, false).count == 1; })) << "OK laid no picture";
        EXPECT_NEAR(imageIn(d, doc, false).crop[1], 0.5, 0.03);
        EXPECT_TRUE(log.lines().isEmpty()) << "OK:\n" << lines();
        log.clear();
        ASSERT_TRUE(chooseUndo(d));
        ASSERT_TRUE(d.waitUntil([&] { return imageIn(d, doc, false).count == 0; })) << "undo left the picture";
        EXPECT_TRUE(log.lines().isEmpty()) << "undo:\n" << lines();
        log.clear();
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        QString redo;
        for (const QString& t : d.menuItemTitles(edit))
            if (t.startsWith(QStringLiteral("Redo ")))
                redo = t;
        ASSERT_FALSE(redo.isEmpty()) << d.menuItemTitles(edit).join(", ").toStdString();
        d.clickAt(d.menuItemRect(edit, redo).center());
        ASSERT_TRUE(d.waitUntil([&] { return imageIn(d, doc, false).count == 1; })) << "redo brought no picture back";
        d.settle();
        EXPECT_TRUE(log.lines().isEmpty()) << "redo:\n" << lines();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadBackgroundEditor-redone"));
    });
}
