// A whole session of normal use keeps the log quiet: every sample plan opened from the welcome
// window and closed, a room drawn and furnished, the 3D view turned in walk and focus mode, the
// print preview with both contents, both contents exported, the plan saved and closed. Every line
// the log holds must be one the road names below, with why it is expected.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"
#include "RoadWidgets.h"

#include "Classes/3D/View/BarGL.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

namespace {

// Lines a session may log, each with why it is normal (none yet: a line here is a decision).
struct RoadExpectedLine {
    QRegularExpression pattern;
    const char* why;
};

const std::vector<RoadExpectedLine>& roadExpectedLines()
{
    static const std::vector<RoadExpectedLine> lines = {};
    return lines;
}

// The log's lines no expected line names, each after the step of the road that logged it.
QStringList roadUnexpected(const QStringList& logged, const std::vector<std::pair<int, QString>>& steps)
{
    QStringList rest;
    for (int i = 0; i < logged.size(); ++i) {
        bool named = false;
        for (const RoadExpectedLine& e : roadExpectedLines())
            named = named || e.pattern.match(logged[i]).hasMatch();
        QString step = QStringLiteral("launch");
        for (const auto& [from, name] : steps)
            if (i >= from)
                step = name;
        if (!named)
            rest << step + QStringLiteral(": ") + logged[i];
    }
    return rest;
}


// The pop-up of the dialog that offers the item.
}  // namespace

class RoadQuietLog : public RoadTest {
protected:
    // A sample clicked in the welcome window's strip, its right arrow clicked until the sample shows;
    // the document once its window is on the screen.
    MyDocument* openSample(RoadDriver& d, int sample)
    {
        declineNewsletter(d);
        // The welcome window may show before its sheet has made the strip.
        StartupSheetList* list = nullptr;
        if (!d.waitUntil([&] {
                list = d.onMain([&] { return controller()->startupSheet() ? controller()->startupSheet()->list() : nullptr; });
                return list != nullptr;
            }))
            return nullptr;
        const QRect strip = d.screenRect(list);
        // The strip has settled when it stands where a click sent it and draws three samples: just
        // after a click on the arrow it may still stand where it was, with its target ahead.
        const auto first = [&] {
            int at = -1;
            d.waitUntil([&] {
                at = d.onMain([&] {
                    StartupSheetData* data = list->data();
                    const bool settled = data && data->currentPosition() == data->targetPosition() &&
                                         data->countOfSamplesToDraw() == 3;
                    return settled ? data->firstIndex() : -1;
                });
                return at >= 0;
            });
            return at;
        };
        for (int tries = 0; tries < 6 && first() + 2 < sample; ++tries)
            d.clickAt(strip.topLeft() + QPoint(819, 155));
        const int shown = first();
        if (shown < 0 || sample < shown || sample > shown + 2)
            return nullptr;
        const int before = documentCount();
        d.clickAt(strip.topLeft() + QPoint(177 + (sample - shown) * 261, 165));
        if (!d.waitUntil([&] { return documentCount() == before + 1; }))
            return nullptr;
        MyDocument* doc = document(before);
        return d.waitForWindow(documentWindow(doc)) ? doc : nullptr;
    }

    // Ctrl+W; an edited document's question answered with Don't Save.
    bool closeFront(RoadDriver& d, MyDocument* doc)
    {
        const QPointer<QWidget> window = documentWindow(doc);
        d.keyChord(QStringLiteral("Ctrl+W"));
        if (d.waitForWindowToClose(window, 5))
            return true;
        if (QWidget* question = d.visibleDialog())
            if (const QRect b = d.dialogButton(question, QStringLiteral("Don't Save")); !b.isEmpty())
                d.clickAt(b.center());
        return d.waitForWindowToClose(window);
    }

    int gapCount(RoadDriver& d, MyDocument* doc)
    {
        return d.onMain([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            fw::Array* gaps = doc->building()->selectedFloor()->getGaps(a);
            return gaps ? int(gaps->count()) : 0;
        });
    }

    // An opening put into a wall by its tool clicked at the plan point, the select tool taken again.
    bool putOpening(RoadDriver& d, MyDocument* doc, const char* tool, fw::Point at)
    {
        const int before = gapCount(d, doc);
        d.clickAt(roadToolButton(d, doc, QString::fromLatin1(tool)).center());
        const QPoint p = d.planPointToScreen(doc, at);
        d.moveTo(p + QPoint(4, 4));
        d.moveTo(p);
        d.clickAt(p);
        const bool put = d.waitUntil([&] { return gapCount(d, doc) == before + 1; });
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
        return put;
    }

    // A drag across the middle of the 3D view.
    void dragAcross3D(RoadDriver& d, const QRect& area)
    {
        const QPoint from(area.x() + area.width() / 3, area.y() + area.height() / 2);
        d.drag(from, from + QPoint(area.width() / 4, area.height() / 10), 12);
    }

    // The print or export sheet (Ctrl+P or Ctrl+E) with the content chosen; null when it did not come.
    QWidget* sheetWithContent(RoadDriver& d, const QString& chord, const QString& content)
    {
        d.keyChord(chord);
        QWidget* sheet = d.waitForDialog(15);
        if (!sheet)
            return nullptr;
        const QPointer<QWidget> popUp = d.onMain([&]() -> QPointer<QWidget> { return roadComboOffering(sheet, content); });
        if (!popUp)
            return nullptr;
        if (d.popUpTitle(popUp) != content && !d.choosePopUpItem(popUp, content))
            return nullptr;
        return d.waitUntil([&] { return d.popUpTitle(popUp) == content; }, 10) ? sheet : nullptr;
    }
};

TEST_F(RoadQuietLog, ASessionOfNormalUseLogsOnlyTheLinesItNames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    fw::LogCapture log;
    std::vector<std::pair<int, QString>> steps;
    const auto step = [&](const QString& name) { steps.emplace_back(int(log.lines().size()), name); };
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitForWindow(welcomeWindow()));

        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE(testing::Message() << "sample " << i);
            ASSERT_TRUE(d.waitForWindow(welcomeWindow()));
            step(QStringLiteral("sample %1").arg(i));
            MyDocument* doc = openSample(d, i - 1);
            ASSERT_NE(doc, nullptr) << "the sample did not open";
            const QRect plan = d.planAreaRect(doc);
            const QImage shot = d.waitForScreen([&](const QImage& s) { return roadpixels::colourCount(s, plan) > 8; });
            RoadDriver::saveShot(shot, QStringLiteral("RoadQuietLog-sample-%1").arg(i));
            ASSERT_TRUE(closeFront(d, doc));
        }

        ASSERT_TRUE(d.waitForWindow(welcomeWindow()));
        step(QStringLiteral("blank document"));
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        step(QStringLiteral("room"));
        roadDrawRoom(d, doc, o, 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";
        // A door in the upper wall by its tool (the window comes once the room's bulb was checked:
        // a window lights its room, which then has none).
        step(QStringLiteral("door"));
        ASSERT_TRUE(putOpening(d, doc, "DoorTool", fw::Point(o.x + 120, o.y)));
        step(QStringLiteral("furniture"));
        roadDragFromLibrary(d, doc, roadPiecePath(), fw::Point(o.x + 200, o.y + 150));
        ASSERT_TRUE(d.waitUntil([&] { return roadFurniture(d, doc).size() == 1; })) << "the piece was not placed";

        // Turned in walk mode, then around its focus.
        fw::View* view = d.onMain([&]() -> fw::View* { return doc->glController() ? doc->glController()->glView() : nullptr; });
        ASSERT_NE(view, nullptr) << "no 3D view";
        const QRect area = d.screenRect(view);
        step(QStringLiteral("walk"));
        dragAcross3D(d, area);
        step(QStringLiteral("click in 3D"));
        d.clickAt(area.center());
        const QPointer<QWidget> focus = d.onMain([&]() -> QPointer<QWidget> {
            fw::Window* w = view->window();
            auto* nav = roadFindView<NavSegments>(w ? w->contentView() : nullptr);
            QWidget* row = nav ? nav->controlWidget() : nullptr;
            QLayoutItem* item = row && row->layout() && row->layout()->count() == 3 ? row->layout()->itemAt(2) : nullptr;
            return item ? item->widget() : nullptr;
        });
        ASSERT_FALSE(d.screenRect(focus).isEmpty()) << "no focus button";
        step(QStringLiteral("focus"));
        d.clickAt(d.screenRect(focus).center());
        ASSERT_TRUE(d.waitUntil([&] { return doc->navMode() == 2; })) << "focus mode was not chosen";
        dragAcross3D(d, area);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadQuietLog-furnished"));

        // The print preview with each content, then cancelled.
        for (const QString& content : {QStringLiteral("Floor plan"), QStringLiteral("3D view")}) {
            SCOPED_TRACE(content.toStdString());
            step(QStringLiteral("print preview ") + content);
            QWidget* sheet = sheetWithContent(d, QStringLiteral("Ctrl+P"), content);
            ASSERT_NE(sheet, nullptr) << "no print sheet with the content";
            RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadQuietLog-print-%1").arg(content.left(2)));
            d.clickAt(d.dialogButton(sheet, QStringLiteral("Cancel")).center());
            ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() != sheet; }));
        }

        // Both contents exported as pictures beside the document.
        for (const QString& content : {QStringLiteral("Floor plan"), QStringLiteral("3D view")}) {
            SCOPED_TRACE(content.toStdString());
            step(QStringLiteral("export ") + content);
            QWidget* sheet = sheetWithContent(d, QStringLiteral("Ctrl+E"), content);
            ASSERT_NE(sheet, nullptr) << "no export sheet with the content";
            const QRect save = d.dialogButton(sheet, QStringLiteral("Save As…"));
            ASSERT_FALSE(save.isEmpty()) << d.dialogButtonTitles(sheet).join(QLatin1String(", ")).toStdString();
            d.clickAt(save.center());
            ASSERT_TRUE(d.waitUntil([&] { return qobject_cast<QFileDialog*>(d.visibleDialog()) != nullptr; }));
            const QString path = QDir(folder.path()).filePath(QStringLiteral("Export %1.png").arg(content.left(2)));
            ASSERT_TRUE(roadTypeIntoFilePanel(d, path));
            ASSERT_TRUE(d.waitUntil([&] { return QFileInfo(path).size() > 0 && !d.visibleDialog(); })) << "nothing exported";
            RoadDriver::saveShot(QImage(path), QStringLiteral("RoadQuietLog-export-%1").arg(content.left(2)));
        }

        step(QStringLiteral("save"));
        d.keyChord(QStringLiteral("Ctrl+S"));
        const QString saved = QDir(folder.path()).filePath(QStringLiteral("Quiet.domovia"));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, saved));
        ASSERT_TRUE(d.waitUntil([&] { return !documentEdited(doc) && QFileInfo(saved).isDir(); })) << "not saved";
        step(QStringLiteral("close"));
        ASSERT_TRUE(closeFront(d, doc));

        // Opened again through the open panel: in its folder the package is one file, chosen by a
        // double click.
        step(QStringLiteral("open"));
        ASSERT_TRUE(d.waitForWindow(welcomeWindow()));
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("File"), QStringLiteral("Open…")));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, folder.path() + QLatin1Char('/')));
        QWidget* panel = d.waitForDialog();
        ASSERT_TRUE(qobject_cast<QFileDialog*>(panel));
        // The package's row in the panel's list, double-clicked as a person chooses a file.
        const QRect row = d.onMain([&] {
            for (QAbstractItemView* list : panel->findChildren<QAbstractItemView*>())
                if (list->isVisible() && list->model())
                    for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r) {
                        const QModelIndex index = list->model()->index(r, 0, list->rootIndex());
                        if (index.data().toString() == QFileInfo(saved).fileName())
                            return QRect(list->viewport()->mapToGlobal(list->visualRect(index).topLeft()),
                                         list->visualRect(index).size());
                    }
            return QRect();
        });
        ASSERT_FALSE(row.isEmpty()) << "the panel does not list the package";
        // The name field's completer may still offer the folder's entries: a click on the list's
        // empty part puts it away, as a person's first click would.
        const QRect listArea = d.onMain([&] {
            for (QAbstractItemView* list : panel->findChildren<QAbstractItemView*>())
                if (list->isVisible() && list->viewport()->rect().contains(list->viewport()->mapFromGlobal(row.center())))
                    return QRect(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
            return QRect();
        });
        d.clickAt(QPoint(listArea.center().x(), listArea.bottom() - 10));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadQuietLog-open-panel"));
        d.doubleClickAt(row.center());
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; })) << "the package did not open";
        doc = document(0);
        ASSERT_TRUE(d.waitForWindow(documentWindow(doc)));
        EXPECT_TRUE(d.waitForWindowToClose(welcomeWindow())) << "the welcome window stays behind the document";
        EXPECT_EQ(roadWallBands(d, doc).size(), 4u);
        EXPECT_EQ(roadFurniture(d, doc).size(), 1u);
        // The room's bulb, placed while the document was read, hangs in the scene once it is there.
        EXPECT_TRUE(d.waitUntil([&] {
            Floor* floor = doc->building() ? doc->building()->selectedFloor() : nullptr;
            auto* map = floor ? dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get()) : nullptr;
            fw::Array* groups = floor ? floor->floorRefs().ceilingGroups.get() : nullptr;
            if (!map || !groups || groups->count() != 1)
                return false;
            const std::vector<void*> bulbs = map->bulbNodesForCeilingGroupUnique(groups->objectAtIndex(0).as<CeilingGroup>()->unique());
            return !bulbs.empty() && std::find(bulbs.begin(), bulbs.end(), nullptr) == bulbs.end();
        })) << "the room has no bulb";
        step(QStringLiteral("window"));
        ASSERT_TRUE(putOpening(d, doc, "WindowTool", fw::Point(o.x + 400, o.y + 150)));
        step(QStringLiteral("close again"));
        ASSERT_TRUE(closeFront(d, doc));
    });
    const QStringList rest = roadUnexpected(log.lines(), steps);
    EXPECT_TRUE(rest.isEmpty()) << rest.size() << " lines no one named:\n" << rest.join(QLatin1Char('\n')).toStdString();
}
