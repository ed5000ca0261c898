// A save killed at any point leaves at the destination either the old document or the new one, whole.
#include "DocumentFixture.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
int g_stopAtStep = -1;
int g_stepCount = 0;
int g_reportFd = -1;

void pauseAtStep(const char*)
{
    if (g_stepCount++ != g_stopAtStep)
        return;
    const char mark = 'x';
    [[maybe_unused]] const ssize_t n = ::write(g_reportFd, &mark, 1);
    for (;;)
        ::pause();
}

// Runs the save in a child; the child stops at the given step (or runs on when -1) and is killed
// when it reports the step, or after the delay. A child that reports nothing in time is killed and
// the save forked again: under AddressSanitizer a child forked while another thread of this
// process held the allocator's lock waits for it for ever. Whatever a killed child left must still
// be the old document or the new one, so the retry keeps the check.
void saveInChildAndKill(MyDocument& doc, const QString& destination, int stopAtStep, int delayMicroseconds)
{
    for (int attempt = 0;; ++attempt) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            g_stopAtStep = stopAtStep;
            g_reportFd = fds[1];
            TmpDirAccess::stepHook = &pauseAtStep;
            doc.saveToURL(destination);
            ::_exit(0);
        }
        ::close(fds[1]);
        bool reported = true;
        if (stopAtStep >= 0) {
            pollfd ready{fds[0], POLLIN, 0};
            char mark = 0;
            reported = ::poll(&ready, 1, 30000) == 1 && ::read(fds[0], &mark, 1) == 1;
        } else {
            ::usleep(useconds_t(delayMicroseconds));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        if (reported)
            return;
        ASSERT_LT(attempt, 2) << "the save never reached step " << stopAtStep;
    }
}

// The package at the path as a document, or an empty snapshot when it cannot be read whole.
PlanSnapshot readBack(const QString& package)
{
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    if (!read->readFromURL(package, MyDocument::DocumentType)) {
        read->close();
        return {};
    }
    const PlanSnapshot s = snapshot(*read);
    read->close();
    return s;
}
}  // namespace

TEST_F(DocumentTest, AKilledSaveLeavesTheOldOrTheNewDocument)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer cannot follow threads started in a forked child";
#endif
    fw::Ref<MyDocument> doc = makePlannedDocument();
    const QString package = path("Plan.domovia");
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    // Imported files make the copy of the package take a while.
    for (int i = 0; i < 40; ++i) {
        QFile f(doc->importTexturesPath() + QStringLiteral("/t%1.png").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(256 * 1024, char(i)));
    }
    const PlanSnapshot oldPlan = readBack(package);
    ASSERT_FALSE(oldPlan.lines.empty());
    // The new state: another floor.
    {
        AccessorDoc accessor(doc.get(), AccessorReason::EditCommand, true);
        doc->building()->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true);
    }
    const PlanSnapshot newPlan = snapshot(*doc);
    ASSERT_NE(newPlan.lines, oldPlan.lines);

    int sawOld = 0, sawNew = 0;
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const PlanSnapshot found = readBack(package);
        const bool isOld = found.lines == oldPlan.lines;
        const bool isNew = found.lines == newPlan.lines;
        EXPECT_TRUE(isOld || isNew);
        sawOld += isOld;
        sawNew += isNew;
        if (isNew) {  // the next round starts again from the old document
            ASSERT_TRUE(TmpDirAccess::moveBundleStructureFrom(path("old-copy.domovia"), package, nullptr));
        }
    };
    ASSERT_TRUE(TmpDirAccess::copyTree(package, path("old-copy.domovia")));

    // At every step the save announces: the copy, the archive, the material files, the swap, the clean-up.
    for (int step = 0; step < 6; ++step) {
        saveInChildAndKill(*doc, package, step, 0);
        check(("step " + std::to_string(step)).c_str());
    }
    // And at moments in between.
    for (int delay : {0, 300, 1500, 6000, 20000, 60000, 150000}) {
        saveInChildAndKill(*doc, package, -1, delay);
        check(("after " + std::to_string(delay) + " us").c_str());
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    // The document in this process never moved; its next save clears what the killed ones left.
    EXPECT_EQ(doc->fileURL(), package);
    ASSERT_TRUE(doc->saveToURL(package, &error));
    EXPECT_EQ(readBack(package).lines, newPlan.lines);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"old-copy.domovia", "Plan.domovia"}));
}
