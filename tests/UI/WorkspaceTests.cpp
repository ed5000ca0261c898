// Opening a file with the desktop's default program: what the opener is asked, and every way it
// can fail told to the caller, at once or when the opener ends.
#include "tests/support/FakeOpener.h"

#include "Platform/UI/Workspace.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

struct Opening {
    bool failed = false;
    QString reason;
    std::function<void(const QString&)> handler()
    {
        return [this](const QString& r) {
            failed = true;
            reason = r;
        };
    }
};

}  // namespace

TEST(Workspace, AFileGoesToTheDesktopsOpenerWhichMayFindNoProgramForIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plan 2D.png");
    QFile(file).open(QIODevice::WriteOnly);
    const struct {
        int exitCode;
        bool fails;
        const char* reason;
    } cases[] = {{0, false, ""}, {3, true, "No application"}, {4, true, "could not open it"}};
    for (const auto& c : cases) {
        FakeOpener opener(c.exitCode);
        Opening opening;
        fw::Workspace::openFile(file, opening.handler());
        // The opener answers when it ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opener.opened().size() == 1; }, 5000)) << c.exitCode;
        EXPECT_EQ(opener.opened(), QStringList{file});
        if (c.fails)
            EXPECT_TRUE(QTest::qWaitFor([&] { return opening.failed; }, 5000)) << c.exitCode;
        else
            QTest::qWait(200);
        EXPECT_EQ(opening.failed, c.fails) << c.exitCode;
        EXPECT_TRUE(opening.reason.contains(QLatin1String(c.reason))) << opening.reason.toStdString();
    }
}

TEST(Workspace, AMissingFileOrAMissingOpenerFailsAtOnce)
{
    QTemporaryDir dir;
    {
        FakeOpener opener(0);
        Opening opening;
        fw::Workspace::openFile(dir.filePath("gone.pdf"), opening.handler());
        EXPECT_TRUE(opening.failed);
        EXPECT_TRUE(opener.opened().isEmpty());
    }
    // No xdg-open and no program Qt knows to ask (this PATH has none).
    const QString file = dir.filePath("guide.pdf");
    QFile(file).open(QIODevice::WriteOnly);
    FakeOpener none(std::nullopt);
    Opening opening;
    fw::Workspace::openFile(file, opening.handler());
    EXPECT_TRUE(opening.failed);
    EXPECT_FALSE(opening.reason.isEmpty());
}
