// Before an update is installed the document controller closes every document, asking about each
// one with unsaved changes on its own panel.
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrefFramework.h"
#include "Classes/Application/PrefGroups.h"
#include "Classes/Application/UpdateController.h"
#include "UpdateSheetFramework.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs the controller's whole update pass with scripted answers. Each panel that appears adds its
// document to shown and takes the answer at the same index, so a test states in advance how many
// questions it expects and what is clicked on each.
class UpdateFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the other setup calls, so that whatever they write to the defaults goes to
        // the isolated store.
        fw::UserDefaults::useIsolatedStore();
        EnsureAllFactorySettingsExist();
        PConfig::ensurePConfigsExistInUserDefaults();
        ASSERT_TRUE(desktop.isValid());
        UpdateController::setDesktopFolderForTesting(desktop.path());
        controller.setInteractive(true);
        // Each panel is answered from the run loop, while the controller waits for it.
        controller.setUpdatePanelShownHandler([this](UpdateController* panel) {
            // The index is read before the push, so the first panel gets answers[0]. Both vectors
            // live for the whole test: a second install in the same test goes on counting where
            // the first stopped.
            const size_t turn = shown.size();
            shown.push_back(panel->document());
            ASSERT_LT(turn, answers.size());
            const std::function<void(UpdateController*)> answer = answers[turn];
            // The delayed click holds only a weak reference, so it does not prolong the panel's
            // life and does nothing if the panel is gone when the delay ends.
            fw::WeakRef<UpdateController> weak(panel);
            fw::RunLoop::main().performAfterDelay(0.01, [weak, answer] {
                if (const fw::Ref<UpdateController> p = weak.lock())
                    answer(p.get());
            });
        });
    }
    // The folder is a static setting that outlives the fixture. Without the reset, later tests
    // would point at a temporary folder that has been deleted.
    void TearDown() override { UpdateController::setDesktopFolderForTesting(QString()); }

    // Marks the document as changed and hands back the same pointer, so the call can be wrapped
    // around newDocument() inside an initializer.
    MyDocument* edited(MyDocument* d)
    {
        d->updateChangeCount(0);
        return d;
    }

    static void discard(UpdateController* p) { p->discardButton()->performClick(nullptr); }
    static void cancel(UpdateController* p) { p->cancelButton()->performClick(nullptr); }
    // The name is captured by value because the returned function runs later, from the run loop.
    // The text is typed before the click, since the save button is enabled only while the field
    // holds an acceptable name.
    static std::function<void(UpdateController*)> saveAs(const QString& name)
    {
        return [name](UpdateController* p) {
            p->fileNameField()->userTyped(name);
            p->saveButton()->performClick(nullptr);
        };
    }

    CountingFramework framework;
    // Declared after framework and therefore destroyed before it, so the seam does not keep a
    // pointer to a dead object.
    fw::Seam<IMakerFramework>::Scope scope{&framework};
    QTemporaryDir desktop;
    MyDocumentController controller;
    std::vector<std::function<void(UpdateController*)>> answers;
    // Plain pointers, used only to compare identity. The tests hold their own references to the
    // documents.
    std::vector<MyDocument*> shown;
};
}  // namespace

TEST_F(UpdateFlowTest, DocumentsWithoutChangesCloseWithoutAQuestion)
{
    // These references keep the documents alive after the controller has dropped them, so that
    // isClosed() can still be asked.
    const fw::Ref<MyDocument> a(controller.newDocument()), b(controller.newDocument());
    controller.prepareForUpdateInstall();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(a->isClosed());
    EXPECT_TRUE(b->isClosed());
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_FALSE(controller.installWasCancelled());
    EXPECT_EQ(framework.cancels, 0);
    // Nothing open: it returns at once.
    controller.prepareForUpdateInstall();
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpdateFlowTest, EachEditedDocumentIsAskedAboutInTurnBeforeTheInstall)
{
    const fw::Ref<MyDocument> first(edited(controller.newDocument()));
    const fw::Ref<MyDocument> clean(controller.newDocument());
    const fw::Ref<MyDocument> second(edited(controller.newDocument()));
    // Two answers for three documents: a panel for the unchanged one in the middle would reach
    // turn 2 and fail the bounds check in the handler.
    answers = {discard, saveAs("Plan")};
    controller.prepareForUpdateInstall();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], first.get());
    EXPECT_EQ(shown[1], second.get());
    for (const auto& d : {first, clean, second})
        EXPECT_TRUE(d->isClosed());
    // The typed name "Plan" gets the extension added, and the saved document is a folder, not a
    // single file.
    EXPECT_TRUE(QFileInfo(desktop.filePath("Plan.domovia")).isDir());
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_EQ(controller.updatePanel(), nullptr);
    EXPECT_FALSE(controller.installWasCancelled());
}

TEST_F(UpdateFlowTest, CancellingStopsThePassesAndTellsTheUpdateClient)
{
    const fw::Ref<MyDocument> first(edited(controller.newDocument()));
    const fw::Ref<MyDocument> second(edited(controller.newDocument()));
    // One answer for two edited documents: if the pass went on after the cancel, the second panel
    // would find no answer at index 1.
    answers = {cancel};
    controller.prepareForUpdateInstall();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(controller.installWasCancelled());
    EXPECT_EQ(framework.cancels, 1);
    // Both stay open with their changes; the next install asks again from the start.
    EXPECT_FALSE(first->isClosed());
    EXPECT_FALSE(second->isClosed());
    EXPECT_TRUE(first->isDocumentEdited());
    EXPECT_EQ(controller.documents().size(), 2u);
    // Appended, not assigned, because shown already has one entry. The second install uses
    // answers[1] and answers[2], which brings shown to 1 + 2 = 3.
    answers.push_back(discard);
    answers.push_back(discard);
    controller.prepareForUpdateInstall();
    EXPECT_FALSE(controller.installWasCancelled());
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(controller.documents().empty());
}

TEST_F(UpdateFlowTest, AFailedSaveKeepsTheDocumentAndCancelsTheInstall)
{
    // A desktop that is a plain file: nothing can be written below it.
    QFile blocker(desktop.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the folder chosen in SetUp; TearDown clears either one.
    UpdateController::setDesktopFolderForTesting(desktop.filePath("not-a-folder"));
    const fw::Ref<MyDocument> doc(edited(controller.newDocument()));
    answers = {saveAs("Plan")};
    controller.prepareForUpdateInstall();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(doc->isClosed());
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_TRUE(controller.installWasCancelled());
    EXPECT_EQ(framework.cancels, 1);
    // The alert about the failed save sits on the document's window.
    fw::Window* main = doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
    ASSERT_NE(main, nullptr);
    // Ends the sheet, if one is attached, so that it does not stay on the window when the test
    // finishes.
    if (fw::Window* alert = main->attachedSheet())
        main->endSheet(alert, 1000);
}
