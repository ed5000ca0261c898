#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <gtest/gtest.h>

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual QString greet(const QString& who) = 0;
    static IGreeter& absent();
};

struct AbsentGreeter : IGreeter {
    QString greet(const QString&) override
    {
        fw::logMissing("IGreeter::greet");
        return {};
    }
};

IGreeter& IGreeter::absent()
{
    static AbsentGreeter a;
    return a;
}
FW_SEAM_NAME(IGreeter);

struct Greeter : IGreeter {
    QString greet(const QString& who) override { return "hello " + who; }
};

}  // namespace

TEST(Seam, DefaultLogsOnceAndAnswersNeutral)
{
    // Without this reset, an earlier test that already logged the same message would leave the
    // capture empty.
    fw::resetLogOnce();
    fw::LogCapture capture;
    EXPECT_FALSE(fw::Seam<IGreeter>::connected());
    EXPECT_EQ(fw::Seam<IGreeter>::get().greet("a"), QString());
    EXPECT_EQ(fw::Seam<IGreeter>::get().greet("b"), QString());
    EXPECT_EQ(capture.lines(), QStringList{"IGreeter::greet - not connected"});
}

TEST(Seam, ScopeInstallsAndRestores)
{
    Greeter outer, inner;
    fw::Seam<IGreeter>::Scope a(&outer);
    {
        fw::Seam<IGreeter>::Scope b(&inner);
        EXPECT_EQ(&fw::Seam<IGreeter>::get(), &inner);
    }
    EXPECT_EQ(&fw::Seam<IGreeter>::get(), &outer);
    EXPECT_EQ(fw::Seam<IGreeter>::get().greet("you"), "hello you");
}

TEST(Seam, ListedWithConnectionState)
{
    auto find = [] {
        for (const fw::SeamInfo& s : fw::seams())
            if (s.name == "IGreeter")
                return int(s.connected);
        return -1;
    };
    // 0 means listed but not connected; -1 would mean the name is not in the list.
    EXPECT_EQ(find(), 0);
    Greeter g;
    fw::Seam<IGreeter>::Scope scope(&g);
    EXPECT_EQ(find(), 1);
}

TEST(LogOnce, OncePerKeyUntilReset)
{
    fw::resetLogOnce();
    fw::LogCapture capture;
    fw::logOnce("k", "first");
    fw::logOnce("k", "second");
    fw::logOnce("other", "third");
    fw::resetLogOnce();
    fw::logOnce("k", "fourth");
    EXPECT_EQ(capture.lines(), (QStringList{"first", "third", "fourth"}));
}
