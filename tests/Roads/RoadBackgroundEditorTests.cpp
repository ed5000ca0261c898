// A scanned plan laid under the floor: Building ▸ Background Editor…, the picture imported with
// Add Image…, moved by dragging it and turned by its handle on the editor's canvas (its Rotation
// field following the turn), OK; the plan shows it, and Edit ▸ Undo takes it away again.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgPreview.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <cmath>

namespace {
struct RoadBgImage {
    int count = 0;
    fw::Point origin;
    fw::Size size;
    float rotation = 0;
};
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
        EXPECT_EQ(imageIn(d, doc, false).count, 0) << "the document has the picture before OK";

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
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        QString undoItem;
        for (const QString& t : d.menuItemTitles(edit))
            if (t.startsWith(QStringLiteral("Undo ")))
                undoItem = t;
        ASSERT_FALSE(undoItem.isEmpty()) << d.menuItemTitles(edit).join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(d.menuItemEnabled(edit, undoItem)) << undoItem.toStdString();
        d.clickAt(d.menuItemRect(edit, undoItem).center());
        EXPECT_TRUE(d.waitUntil([&] { return imageIn(d, doc, false).count == 0; })) << "undo left the picture";
        const QImage after = d.waitForScreen([&](const QImage& s) { return !shows(s); }, 15);
        EXPECT_FALSE(shows(after)) << "the plan still shows the picture";
    });
}
