#include "integration/GuardedStep.h"

#include "core/Win32.h"
#include "session/InstallLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Failures()
{
    return std::string(FailureSummary().Data(), FailureSummary().Length());
}

// Out of line, so that the compiler cannot see which address is read.
[[gnu::noinline]] int ReadThrough(volatile int* pointer)
{
    return *pointer;
}

TEST(GuardedStep, CompletedStepAddsNothing)
{
    ClearFailureSummary();
    int runs = 0;
    auto step = [&runs] { ++runs; };
    EXPECT_TRUE(RunGuarded(step, "Crash in step.\r\n"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Failures(), "");
}

TEST(GuardedStep, FaultAbandonsTheStepWithItsTextAndTheNextStepRuns)
{
    ClearFailureSummary();
    bool after = false;
    auto faulting = [&after] {
        ReadThrough(nullptr);
        after = true;
    };
    EXPECT_FALSE(RunGuarded(faulting, "Crash while pinning to taskbar.\r\n"));
    EXPECT_FALSE(after);

    auto nested = [] {
        auto inner = [] { ReadThrough(reinterpret_cast<volatile int*>(16)); };
        RunGuarded(inner, "inner\r\n");
    };
    EXPECT_TRUE(RunGuarded(nested, "outer\r\n"));
    EXPECT_EQ(Failures(), "Crash while pinning to taskbar.\r\ninner\r\n");
}

// IsBadReadPtr catches the access violation of its probe in a handler of
// its own: the guard leaves it to that handler.
TEST(GuardedStep, FaultHandledInsideTheStepIsNotTheGuards)
{
    ClearFailureSummary();
    bool finished = false;
    auto probing = [&finished] {
        EXPECT_TRUE(IsBadReadPtr(nullptr, 4));
        finished = true;
    };
    EXPECT_TRUE(RunGuarded(probing, "Crash in step.\r\n"));
    EXPECT_TRUE(finished);
    EXPECT_EQ(Failures(), "");
}

}  // namespace
