// Helper programs started by a test process: their exit codes and a failed start come back as
// QProcess tells them, and threads started afterwards hand work on as before. Under
// ThreadSanitizer the test support starts them through the sanitizer's own fork
// (tests/support/TestMain.cpp): QProcess's own start, a child sharing the parent's memory, made
// the sanitizer follow no thread started later.
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

TEST(HelperProgram, AThreadStartedAfterAHelperHandsDataToAnOlderThread)
{
    std::mutex mutex;
    std::condition_variable condition;
    const std::vector<int>* handed = nullptr;
    long sum = -1;
    std::vector<int> data;
    std::thread writer([&] { data = {1, 2, 3, 4}; });
    writer.join();
    // Waits for work handed to it; it never meets the main thread on a lock after this.
    std::thread older([&] {
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait(lock, [&] { return handed != nullptr; });
        sum = std::accumulate(handed->begin(), handed->end(), 0L);
    });

    for (int exitCode : {0, 1}) {
        QProcess helper;
        helper.start(exitCode == 0 ? "true" : "false");
        ASSERT_TRUE(helper.waitForFinished(30000)) << exitCode;
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), exitCode);
    }
    QProcess missing;
    missing.start("/nonexistent/helper-program");
    EXPECT_FALSE(missing.waitForStarted(30000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart);

    // Data another thread wrote before the helpers ran, handed on by a thread started after them.
    std::thread younger([&] {
        std::lock_guard<std::mutex> lock(mutex);
        handed = &data;
        condition.notify_all();
    });
    younger.join();
    older.join();
    EXPECT_EQ(sum, 10);
}
