#include "Platform/Core/ProcessorCheck.h"

#include <gtest/gtest.h>

TEST(ProcessorCheck, AVXNeedsTheProcessorAndTheOperatingSystem)
{
    const unsigned avx = 1u << 28, osxsave = 1u << 27;
    const struct {
        unsigned ecx;
        unsigned long long xcr0;
        bool usable;
    } cases[] = {
        {avx | osxsave, 0x7, true},
        {avx | osxsave | 0x1, 0xe7, true},  // other features and state bits do not matter
        {avx, 0x7, false},                  // the system does not save the vector state
        {osxsave, 0x7, false},              // no AVX
        {avx | osxsave, 0x3, false},        // the upper halves are not saved
        {avx | osxsave, 0x5, false},        // nor the SSE state
        {0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::avxUsable(c.ecx, c.xcr0), c.usable) << std::hex << c.ecx << " " << c.xcr0;
}

TEST(ProcessorCheck, ThisMachineRunsTheBuildAndOthersAreRefusedWithAMessage)
{
    // This executable's own initialisers ran, so the check passed at load.
    EXPECT_TRUE(fw::processorSupportsBuild());
    fw::requireProcessorSupportsBuild();  // returns
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(fw::refuseUnsupportedProcessor(), testing::ExitedWithCode(1),
                "this build needs a 64-bit processor with AVX vector instructions");
}
