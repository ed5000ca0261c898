// Edits that are not saved yet, and what happens to them when the window closes or the program
// quits: the title's mark, the question on the window's sheet and each of its three answers; the
// program's question about every edited document when it quits.
#include "RoadFixture.h"
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <functional>

namespace {

// The title as the window shows it, "*" standing for the edit mark.
bool roadTitleMarked(const QString& title)
{
    // The mark counts wherever it stands in the title, so no document name used here may hold an
    // asterisk itself; "Before 2.domovia" and "Typed 1.domovia" do not.
    return title.contains(QLatin1Char('*'));
}

// Ctrl+W on an edited document's window: the question that comes up (null when none).
QWidget* roadCloseQuestion(RoadDriver& d)
{
    d.keyChord(QStringLiteral("Ctrl+W"));
    return d.waitForDialog();
}

}  // namespace

// Both helpers work through keys and panels like a person does and report failure by their return
// value (null or false), so the test can stop with its own message instead of going on with a
// document that is not there.
class RoadCloseQuestion : public RoadTest {
protected:
    // A new untitled document: Blank Document on the welcome window, else File ▸ New by its key.
    MyDocument* newDocument(RoadDriver& d)
    {
        // The welcome window comes back once the last document closed.
        if (documentCount() == 0)
            return openBlankDocument(d);
        // The new document is expected at the end of the list, so the count before the key is also
        // its index: with one document open, the wait is for a count of 2 and document(1) is the
        // new one.
        const int before = documentCount();
        d.keyChord(QStringLiteral("Ctrl+N"));
        if (!d.waitUntil([&] { return documentCount() == before + 1; }))
            return nullptr;
        MyDocument* doc = document(before);
        // The document is handed out only once its window is up, because the keys and clicks that
        // follow need that window.
        return d.waitForWindow(documentWindow(doc)) ? doc : nullptr;
    }

    // Saves the document by Ctrl+S into path through the save panel; whether it is clean after.
    bool saveAs(RoadDriver& d, MyDocument* doc, const QString& path)
    {
        d.keyChord(QStringLiteral("Ctrl+S"));
        // The panel comes first: if typing the path fails, the result is false at once, without
        // waiting for a document that cannot become clean.
        return roadTypeIntoFilePanel(d, path) && d.waitUntil([&] { return !documentEdited(doc); });
    }
};

TEST_F(RoadCloseQuestion, EveryKindOfEditMarksTheTitleAndClosingAsksWhatToDoWithIt)
{
    // One folder serves all rows and outlives the whole drive, since packages written in it are
    // opened again; its destructor removes it with its contents.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A failed ASSERT_ returns from this lambda and so drops all the remaining rows, while a
    // failed EXPECT_ lets the current row go on.
    drive([&](RoadDriver& d) {
        // One edit with its check and its answer. Without a before step the document stays
        // untitled and has no path. holdsEdit runs on the edited document, again after Cancel, and
        // on the reopened package, so it must judge by the document passed to it and not by
        // anything remembered from the edit.
        struct Row {
            const char* what;
            // What stands in the document, saved, before the edit (may be empty).
            std::function<void(MyDocument*)> before;
            std::function<void(MyDocument*)> edit;
            // What the model holds after the edit (and after reopening a saved one).
            std::function<bool(MyDocument*)> holdsEdit;
            // Used both as the exact title of the button to click and to choose what is expected
            // on disk, so a new row must spell one of these two titles to the letter.
            const char* finalAnswer;  // after Cancel first: "Don't Save" or "Save"
        };
        const auto room = [&](MyDocument* doc) {
            const fw::Point o = roadPlanOrigin(d, doc);
            roadDrawRoom(d, doc, o, 400, 300);
            d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; });
        };
        // n is captured by value because the returned lambda outlives this call; d may be a
        // reference, as it lives as long as the drive.
        const auto wallCount = [&](size_t n) { return [&, n](MyDocument* doc) { return roadWallBands(d, doc).size() == n; }; };
        const auto zoomIndex = [&](MyDocument* doc) {
            return d.onMain([&] { return doc->valueForKeyPath(QStringLiteral("properties.zoomIndex")).toInt(); });
        };
        // The index a new document is expected to start with. One step in must give 4, and since
        // that row answers "Save", the reopened package must give 4 too: the zoom counts as an
        // edit and is stored.
        const qint64 defaultZoom = 3;
        // Together the rows cover untitled and already saved documents, each with both answers.
        // Every row gets a new document, so they share nothing but the folder and the name
        // counter.
        const std::vector<Row> rows = {
            {"a room drawn", nullptr, room, wallCount(4), "Save"},
            {"a room drawn and discarded", nullptr, room, wallCount(4), "Don't Save"},
            {"the plan zoomed in by its key", room, [&](MyDocument*) { d.keyChord(QStringLiteral("Ctrl++")); },
             [&](MyDocument* doc) { return zoomIndex(doc) == defaultZoom + 1; }, "Save"},
            {"a wall drawn beside a saved room", room,
             [&](MyDocument* doc) {
                 const fw::Point o = roadPlanOrigin(d, doc);
                 d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
                 // The chain's last click on the room's corner ends it.
                 roadClickChain(d, doc, {fw::Point(o.x + 400, o.y + 300), fw::Point(o.x + 400, o.y + 450), fw::Point(o.x + 250, o.y + 450), fw::Point(o.x + 250, o.y + 300)});
             },
             [&](MyDocument* doc) { return roadWallBands(d, doc).size() > 4; }, "Don't Save"},
            {"a door put into a saved room", room,
             [&](MyDocument* doc) {
                 const fw::Point o = roadPlanOrigin(d, doc);
                 d.clickAt(roadToolButton(d, doc, QStringLiteral("DoorTool")).center());
                 const QPoint p = d.planPointToScreen(doc, fw::Point(o.x + 200, o.y));
                 // Coming from 4 pixels away makes sure the plan gets a real mouse move onto the
                 // spot before the press, wherever the pointer stood.
                 d.moveTo(p + QPoint(4, 4));
                 d.moveTo(p);
                 d.clickAt(p);
             },
             [&](MyDocument* doc) { return roadDoorCount(d, doc) == 1; }, "Save"},
            {"a sofa dragged from the library into a saved room", room,
             [&](MyDocument* doc) {
                 const fw::Point o = roadPlanOrigin(d, doc);
                 roadDragFromLibrary(d, doc, roadPiecePath(), fw::Point(o.x + 200, o.y + 150));
             },
             [&](MyDocument* doc) { return roadFurniture(d, doc).size() == 1; }, "Don't Save"},
            {"a saved sofa moved", [&](MyDocument* doc) {
                 room(doc);
                 const fw::Point o = roadPlanOrigin(d, doc);
                 roadDragFromLibrary(d, doc, roadPiecePath(), fw::Point(o.x + 200, o.y + 150));
                 // The sofa has to be in the model before the first save; the move then takes it
                 // with at(0), which needs a piece in the list.
                 d.waitUntil([&] { return roadFurniture(d, doc).size() == 1; });
             },
             [&](MyDocument* doc) {
                 const fw::Point c = roadFurniture(d, doc).at(0).centre;
                 d.keyChord(QStringLiteral("Escape"));
                 d.drag(d.planPointToScreen(doc, c), d.planPointToScreen(doc, fw::Point(c.x + 100, c.y + 50)), 12);
             },
             [&](MyDocument* doc) {
                 const auto f = roadFurniture(d, doc);
                 const fw::Point o = roadPlanOrigin(d, doc);
                 // The sofa was dropped at x 200 and dragged 100 to the right, so 250 lies
                 // halfway: the check allows for some snapping but fails for a sofa that stayed.
                 // Measuring from the plan's origin keeps it valid in the reopened document.
                 return f.size() == 1 && f[0].centre.x > o.x + 250;
             },
             "Save"},
        };
        // Numbers both kinds of file name, so no row meets a file of an earlier one: the first row
        // types "Typed 1", the second writes nothing, the third saves "Before 2".
        int saved = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            MyDocument* doc = newDocument(d);
            ASSERT_NE(doc, nullptr) << d.visibleWindowTitles().join(QLatin1String(", ")).toStdString();
            // A QPointer turns null if closing deletes the window, so the wait for it to close
            // never works with a dangling pointer. The plain doc pointer must not be used after
            // that close.
            const QPointer<QWidget> window = documentWindow(doc);
            QString path;
            if (row.before) {
                row.before(doc);
                path = QDir(folder.path()).filePath(QStringLiteral("Before %1.domovia").arg(++saved));
                ASSERT_TRUE(saveAs(d, doc, path)) << "the first state was not saved";
                EXPECT_TRUE(QFileInfo(path).isDir());
                EXPECT_TRUE(d.waitUntil([&] { return !roadTitleMarked(d.xWindowTitle(window)); })) << d.xWindowTitle(window).toStdString();
            }
            // Checked for untitled and saved documents alike, before the edit; a mark that was
            // there from the start would make the later check pass for nothing.
            EXPECT_FALSE(roadTitleMarked(d.xWindowTitle(window))) << d.xWindowTitle(window).toStdString();
            row.edit(doc);
            ASSERT_TRUE(d.waitUntil([&] { return row.holdsEdit(doc); })) << "the edit did not land in the model";

            // What a person sees: the mark in the title, then the question when closing.
            EXPECT_TRUE(d.waitUntil([&] { return roadTitleMarked(d.xWindowTitle(window)); }))
                << "no edit mark in " << d.xWindowTitle(window).toStdString();
            EXPECT_TRUE(documentEdited(doc));
            QWidget* question = roadCloseQuestion(d);
            ASSERT_NE(question, nullptr) << "closing an edited document asked nothing";
            const QStringList buttons = d.dialogButtonTitles(question);
            EXPECT_TRUE(buttons.contains(QStringLiteral("Save")) && buttons.contains(QStringLiteral("Don't Save")) &&
                        buttons.contains(QStringLiteral("Cancel")))
                << buttons.join(QLatin1String(", ")).toStdString();
            // row is a reference into rows, so comparing addresses finds the first row and the
            // picture is taken once.
            if (&row == &rows.front())
                RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadCloseQuestion-question"));

            // Cancel: the window stays, with its edit.
            d.clickAt(d.dialogButton(question, QStringLiteral("Cancel")).center());
            EXPECT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; })) << "the question stayed";
            EXPECT_TRUE(d.isShownOnScreen(window)) << "Cancel closed the window";
            EXPECT_TRUE(documentEdited(doc));
            EXPECT_TRUE(row.holdsEdit(doc)) << "Cancel lost the edit";

            // Then the final answer.
            question = roadCloseQuestion(d);
            ASSERT_NE(question, nullptr);
            const QString answer = QString::fromLatin1(row.finalAnswer);
            // A package is a folder but counts as one entry here. Saving an untitled document must
            // add exactly one; saving over an existing package or discarding must add none.
            const int filesBefore = QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
            d.clickAt(d.dialogButton(question, answer).center());
            // Must be settled before the save panel's branch gives path a value, because the entry
            // count below still depends on it.
            const bool untitled = path.isEmpty();
            if (answer == QLatin1String("Save") && untitled) {
                path = QDir(folder.path()).filePath(QStringLiteral("Typed %1.domovia").arg(++saved));
                ASSERT_TRUE(roadTypeIntoFilePanel(d, path)) << "no save panel for an untitled document";
            }
            EXPECT_TRUE(d.waitForWindowToClose(window)) << "the window stayed after " << row.finalAnswer;
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                      filesBefore + (untitled && answer == QLatin1String("Save") ? 1 : 0));
            const QString written = path;
            // Only an untitled document answered with "Don't Save" gets here without a path; there
            // is no package to reopen.
            if (written.isEmpty())
                continue;

            // The package on disk holds what it should: the edit when saved, else the state before.
            ASSERT_TRUE(QFileInfo(written).isDir()) << written.toStdString();
            const int open = documentCount();
            d.keyChord(QStringLiteral("Ctrl+O"));
            ASSERT_TRUE(roadTypeIntoFilePanel(d, written)) << "no open panel";
            ASSERT_TRUE(d.waitUntil([&] { return documentCount() == open + 1; })) << "the package did not open";
            MyDocument* back = document(open);
            ASSERT_TRUE(d.waitForWindow(documentWindow(back)));
            // This checks both directions: after "Don't Save" the edit must be absent. For the
            // wall row, the reopened room has to be back at 4 bands, which makes holdsEdit false.
            EXPECT_EQ(row.holdsEdit(back), answer == QLatin1String("Save")) << "the package does not hold what was answered";
            // Opening alone must not count as an edit, otherwise Ctrl+W below would bring up the
            // question and the document count would not drop.
            EXPECT_FALSE(documentEdited(back));
            d.keyChord(QStringLiteral("Ctrl+W"));
            EXPECT_TRUE(d.waitUntil([&] { return documentCount() == open; }));
        }
        EXPECT_FALSE(programEnded());
    });
}

class RoadQuitQuestion : public RoadTest {};

TEST_F(RoadQuitQuestion, QuittingWithTwoEditedDocumentsAsksAndCancelKeepsBoth)
{
    drive([&](RoadDriver& d) {
        std::vector<MyDocument*> docs;
        for (int i = 0; i < 2; ++i) {
            MyDocument* doc = i == 0 ? openBlankDocument(d) : nullptr;
            if (i == 1) {
                d.keyChord(QStringLiteral("Ctrl+N"));
                ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 2; }));
                doc = document(1);
                ASSERT_TRUE(d.waitForWindow(documentWindow(doc)));
            }
            ASSERT_NE(doc, nullptr);
            roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 300 + 100 * i, 300);
            ASSERT_TRUE(d.waitUntil([&] { return documentEdited(doc) && roadWallBands(d, doc).size() == 4; }));
            docs.push_back(doc);
        }
        const auto titles = [&] {
            // Titles are read anew at each call, so the wait below sees them change.
            return QStringList{d.xWindowTitle(documentWindow(docs[0])), d.xWindowTitle(documentWindow(docs[1]))};
        };
        EXPECT_TRUE(d.waitUntil([&] { return roadTitleMarked(titles()[0]) && roadTitleMarked(titles()[1]); }))
            << titles().join(QLatin1String(" | ")).toStdString();

        // Ctrl+Q asks; Cancel keeps both windows, both edited.
        d.keyChord(QStringLiteral("Ctrl+Q"));
        QWidget* question = d.waitForDialog();
        ASSERT_NE(question, nullptr) << "quitting with edited documents asked nothing";
        EXPECT_TRUE(d.dialogButtonTitles(question).contains(QStringLiteral("Cancel")));
        d.clickAt(d.dialogButton(question, QStringLiteral("Cancel")).center());
        EXPECT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; }));
        EXPECT_FALSE(programEnded()) << "Cancel ended the program";
        EXPECT_EQ(documentCount(), 2);
        for (MyDocument* doc : docs) {
            EXPECT_TRUE(d.isShownOnScreen(documentWindow(doc)));
            EXPECT_TRUE(documentEdited(doc));
            EXPECT_EQ(roadWallBands(d, doc).size(), 4u);
        }

        // Quit again and discard the changes: the program ends.
        d.keyChord(QStringLiteral("Ctrl+Q"));
        question = d.waitForDialog();
        ASSERT_NE(question, nullptr) << "the second quit asked nothing";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadQuitQuestion-question"));
        // The number in the text shows that one question speaks for both edited documents.
        EXPECT_TRUE(d.dialogTexts(question).join(QLatin1Char(' ')).contains(QStringLiteral("2 documents")))
            << d.dialogTexts(question).join(QLatin1String(" | ")).toStdString();
        const QRect discard = d.dialogButton(question, QStringLiteral("Discard Changes"));
        // An empty rectangle means there is no such button; stopping here avoids a click at a
        // meaningless place.
        ASSERT_FALSE(discard.isEmpty()) << d.dialogButtonTitles(question).join(QLatin1String(", ")).toStdString();
        d.clickAt(discard.center());
        EXPECT_TRUE(d.waitUntil([&] { return programEnded(); })) << "the program kept running";
        EXPECT_TRUE(d.visibleWindowTitles().isEmpty()) << d.visibleWindowTitles().join(QLatin1String(", ")).toStdString();
    });
}
