// The panel that asks about unsaved changes before an update is installed.
#include "PrintFixture.h"

#include "Classes/Application/UpdateController.h"

#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {
// Drives a single panel directly, without the document controller. The two handlers set in
// showPanel() play the controller's part and count their calls, which tells the outcomes apart:
// save and discard give closed 1 and cancelled 0, while cancel and a failed save give 1 and 1.
class UpdateSheetTest : public PrintFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, because doc belongs to it and is
        // used in between.
        PrintFixture::SetUp();
        ASSERT_TRUE(desktop.isValid());
        UpdateController::setDesktopFolderForTesting(desktop.path());
        doc->updateChangeCount(0);
    }
    void TearDown() override
    {
        UpdateController::setDesktopFolderForTesting(QString());
        // The panel is still set only if its close handler has not run, as in tests that never
        // finish the dialog. Its window is then taken off the screen before the last reference
        // goes.
        if (panel && panel->window())
            panel->window()->orderOut(nullptr);
        panel = nullptr;
        PrintFixture::TearDown();
    }
    // Returns a plain pointer to the object owned by panel. Once a click has run the close
    // handler, that reference is cleared and the pointer must not be used again; call showPanel()
    // for a new one. The handlers are installed before the panel is loaded and shown, so no click
    // can come before them.
    UpdateController* showPanel()
    {
        panel = fw::make<UpdateController>();
        panel->initWithDocument(doc.get());
        panel->setCloseHandler([this](UpdateController* c) {
            ++closed;
            EXPECT_EQ(c, panel.get());
            panel = nullptr;  // the document controller lets go; the action keeps it alive
        });
        panel->setCancelInstallHandler([this] { ++cancelled; });
        panel->loadViewControllerNibContents();
        panel->embedd();
        return panel.get();
    }

    QTemporaryDir desktop;
    fw::Ref<UpdateController> panel;
    int closed = 0;
    int cancelled = 0;
};
}  // namespace

TEST_F(UpdateSheetTest, ANewDocumentNeedsASafeNameBeforeItCanBeSaved)
{
    ASSERT_TRUE(doc->hasTmpBundlePath());
    UpdateController* c = showPanel();
    ASSERT_NE(c->window(), nullptr);
    EXPECT_TRUE(c->window()->isVisible());
    EXPECT_FALSE(c->fileNameField()->isHidden());
    // The question names the document by the title of its main window.
    EXPECT_EQ(c->textField()->stringValue(),
              "'" + mainWindow()->title() + "' has unsaved changes. Save them before the update is installed?");
    EXPECT_FALSE(c->saveButton()->isEnabled());

    // The button follows the typed name; names that would leave the desktop folder do not count.
    const std::vector<std::pair<QString, bool>> cases = {
        {"P", true}, {"", false}, {"Plan", true}, {"..", false}, {"../Plan", false}, {".", false}, {"My Plan 2", true}};
    // The button starts disabled, and the order of the cases makes it flip at "P", "", "Plan",
    // ".." and "My Plan 2", so a button stuck in either state fails.
    for (const auto& [name, allowed] : cases) {
        c->fileNameField()->userTyped(name);
        EXPECT_EQ(c->doAllowSaveAs(), allowed) << name.toStdString();
        EXPECT_EQ(c->saveButton()->isEnabled(), allowed) << name.toStdString();
    }
}

TEST_F(UpdateSheetTest, SavingANewDocumentPutsItOnTheDesktopAndClosesIt)
{
    UpdateController* c = showPanel();
    c->fileNameField()->userTyped("Plan");
    c->saveButton()->performClick(nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(QFileInfo(desktop.filePath("Plan.domovia")).exists());
    EXPECT_TRUE(doc->isClosed());
    EXPECT_FALSE(doc->isDocumentEdited());
}

TEST_F(UpdateSheetTest, ADocumentSavedBeforeIsSavedInPlace)
{
    // A folder apart from the desktop, so that the empty desktop checked at the end proves the
    // save went to the document's own path.
    QTemporaryDir elsewhere;
    const QString own = elsewhere.filePath("Mine.domovia");
    ASSERT_TRUE(doc->saveToURL(own));
    ASSERT_FALSE(doc->hasTmpBundlePath());
    // Marked after the first save, so that there is a change for the panel to ask about.
    doc->updateChangeCount(0);
    const QDateTime before = QFileInfo(own).lastModified();

    UpdateController* c = showPanel();
    EXPECT_TRUE(c->fileNameField()->isHidden());
    EXPECT_TRUE(c->saveButton()->isEnabled());
    c->saveButton()->performClick(nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(doc->isClosed());
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(QDir(desktop.path()).isEmpty());
    // Equal times are accepted, because both saves can fall within one step of the file system's
    // clock.
    EXPECT_GE(QFileInfo(own).lastModified(), before);
}

TEST_F(UpdateSheetTest, ATakenNameIsNeverReplacedAndThePanelStays)
{
    // A saved document is a folder, so the taken name is one too. The file inside would be lost if
    // the save replaced or emptied it.
    QDir(desktop.path()).mkdir("Plan.domovia");
    QFile marker(desktop.filePath("Plan.domovia/keep.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("theirs");
    marker.close();

    UpdateController* c = showPanel();
    c->fileNameField()->userTyped("Plan");
    c->saveButton()->performClick(nullptr);
    // The close handler has not run, so c is still valid below, and the alert sits on the panel's
    // own window.
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(doc->isClosed());
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_TRUE(QFileInfo::exists(desktop.filePath("Plan.domovia/keep.txt")));
    fw::Window* alert = c->window()->attachedSheet();
    ASSERT_NE(alert, nullptr);
    c->window()->endSheet(alert, fw::AlertFirstButtonReturn);

    // Another name goes through.
    c->fileNameField()->userTyped("Plan 2");
    c->saveButton()->performClick(nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(QFileInfo::exists(desktop.filePath("Plan 2.domovia")));
    EXPECT_TRUE(doc->isClosed());
}

TEST_F(UpdateSheetTest, AFailedSaveKeepsTheChangesTellsTheUserAndStopsTheInstall)
{
    // A desktop that is a plain file: nothing can be written below it.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UpdateController::setDesktopFolderForTesting(dir.filePath("not-a-folder"));

    UpdateController* c = showPanel();
    c->fileNameField()->userTyped("Plan");
    // Must exist before the click, since the message is logged while the save runs.
    fw::LogCapture log;
    c->saveButton()->performClick(nullptr);
    EXPECT_TRUE(log.contains("couldn't save document"));
    // Unlike a taken name, a failed write ends the dialog and stops the install. The panel has
    // been let go by now, which is why the alert is looked up on the document's window and c is
    // not touched again.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(doc->isClosed());
    EXPECT_TRUE(doc->isDocumentEdited());
    fw::Window* alert = mainWindow()->attachedSheet();
    ASSERT_NE(alert, nullptr);
    mainWindow()->endSheet(alert, fw::AlertFirstButtonReturn);
}

TEST_F(UpdateSheetTest, DiscardClosesWithoutSavingAndCancelStopsTheInstall)
{
    UpdateController* c = showPanel();
    const fw::Ref<fw::Window> window(c->window());  // the panel lets its window go on close
    c->cancelButton()->performClick(nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(doc->isClosed());
    EXPECT_TRUE(doc->isDocumentEdited());

    // The first panel was released on cancel, so a new one is needed. The counters carry on:
    // closed goes from 1 to 2, and cancelled stays at 1 because discarding lets the install
    // proceed.
    c = showPanel();
    c->discardButton()->performClick(nullptr);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(doc->isClosed());
    EXPECT_TRUE(QDir(desktop.path()).isEmpty());
}

TEST_F(UpdateSheetTest, TheDocumentNoticesAreRefused)
{
    UpdateController* c = showPanel();
    fw::LogCapture log;
    AccessorDoc accessor(doc.get(), AccessorReason::Miscellaneous, true);
    c->documentWillClose(accessor);
    c->documentDidLoad(accessor);
    // One message for each of the two calls above.
    EXPECT_EQ(log.count("call forbidden!"), 2);
}
