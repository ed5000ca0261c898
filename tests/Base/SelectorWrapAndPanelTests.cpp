/*
 * Checks a wrapper that keeps a selector with its target and applies both to a control, and the
 * helpers that run an open panel with a folder and allowed file types. Running a panel blocks
 * until it is answered, so each panel test first schedules a timer that reads or answers the panel
 * from inside the modal loop.
 */
#include "Classes/Base/OpenPanelUtils.h"
#include "Classes/Base/SelectorWrap.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/SavePanel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>
#include <gtest/gtest.h>

namespace {

TEST(SelectorWrapTest, WiresControlsAndComparesBySelectorName)
{
    auto target = fw::make<fw::Object>();
    auto other = fw::make<fw::Object>();
    auto wrap = SelectorWrap::wrapWithSelector("showSCEditorPanel", target.get());
    EXPECT_EQ(wrap->selector(), fw::Selector("showSCEditorPanel"));
    EXPECT_EQ(wrap->target(), target.get());
    // The targets differ and the wraps are still equal: only the selector is compared. A null wrap
    // is never equal.
    EXPECT_TRUE(wrap->selectorIsEqualToSelectorInWrap(SelectorWrap::wrapWithSelector("showSCEditorPanel", other.get()).get()));
    EXPECT_FALSE(wrap->selectorIsEqualToSelectorInWrap(SelectorWrap::wrapWithSelector("flip:", target.get()).get()));
    EXPECT_FALSE(wrap->selectorIsEqualToSelectorInWrap(nullptr));

    auto button = fw::Button::buttonWithTitle("Edit", fw::Rect(0, 0, 80, 24));
    wrap->applyToControl(button.get());
    EXPECT_EQ(button->action(), fw::Selector("showSCEditorPanel"));
    EXPECT_EQ(button->target(), target.get());

    fw::LogCapture logs;
    // Calling the plain initialiser is reported in the log, because a wrap is meant to be made
    // with a selector.
    fw::make<SelectorWrap>()->init();
    EXPECT_TRUE(logs.contains("-[SelectorWrap init] - invalid initializer! ('SelectorWrap')"));
}

TEST(OpenPanelUtilsTest, FolderAndTypesReachThePanelTheNameDoesNot)
{
    EXPECT_FALSE(IsSystemOlderThan10_6());
    QTemporaryDir dir;
    for (const char* name : {"plan.dmv", "notes.txt"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto panel = fw::OpenPanel::openPanel();
    QString seenFolder, seenName;
    QStringList seenTypes;
    // Reads the settings while the panel is running, then accepts it with the file, which ends the
    // modal call. The lambda captures locals by reference, so it must fire before the test
    // returns.
    auto t = fw::Timer::timer(0.05, false, [&](fw::Timer*) {
        seenFolder = panel->directoryURL();
        seenTypes = panel->allowedFileTypes();
        seenName = panel->nameFieldStringValue();
        panel->ok({QDir(dir.path()).filePath("plan.dmv")});
    });
    // The timer is added for the modal panel mode, and before the blocking call; otherwise nothing
    // would answer the panel.
    fw::RunLoop::main().addTimer(t, fw::ModalPanelRunLoopMode);
    EXPECT_EQ(RunOpenPanelModalInDirectoryWithFile(panel.get(), dir.path(), "plan.dmv", {"dmv"}), fw::ModalResponseOK);
    EXPECT_EQ(seenFolder, dir.path());
    EXPECT_EQ(seenTypes, QStringList({"dmv"}));
    // The file name passed in does not appear in the panel's name field, while the folder and the
    // types do.
    EXPECT_TRUE(seenName.isEmpty());
    EXPECT_EQ(panel->URL(), QDir(dir.path()).filePath("plan.dmv"));

    auto cancel = fw::Timer::timer(0.05, false, [&](fw::Timer*) { panel->cancel(); });
    fw::RunLoop::main().addTimer(cancel, fw::ModalPanelRunLoopMode);
    // Run with types only: the new types replace the old ones, but the folder from the first run
    // stays.
    EXPECT_EQ(RunOpenPanelModalWithTypes(panel.get(), {"png"}), fw::ModalResponseCancel);
    EXPECT_EQ(panel->allowedFileTypes(), QStringList({"png"}));
    EXPECT_EQ(panel->directoryURL(), dir.path());  // untouched without a folder

    // Without a panel the call returns at once, as if the user had cancelled.
    EXPECT_EQ(_internalRunModal(nullptr, dir.path(), QString(), {}), fw::ModalResponseCancel);
}

}  // namespace
