/*
 * Makes steps fault on purpose inside RunGuarded and checks that the fault ends only that step.
 * The call returns true for a step that finishes and false for one that faults, and the thread
 * must be able to go on and guard again.
 */
#include "integration/CrashGuard.h"

#include "core/Win32.h"

#include <intrin.h>

#include <gtest/gtest.h>

namespace {

// Both the pointer and its target are volatile, so the compiler has to perform the load and the
// faulting store.
volatile int* volatile nowhere = nullptr;

void Fault(void*) { *nowhere = 1; }

BOOL CALLBACK FaultInCallback(LPWSTR)
{
    Fault(nullptr);
    return TRUE;
}

// On 32-bit Windows fs:[0] holds the head of the thread's exception handler chain. An equal value
// before and after shows that no handler stayed linked.
unsigned long FrameChain() { return __readfsdword(0); }

TEST(CrashGuard, StepThatReturnsIsReported)
{
    int calls = 0;
    auto step = [&] { ++calls; };
    EXPECT_TRUE(RunGuarded(step));
    EXPECT_EQ(calls, 1);
}

TEST(CrashGuard, AccessViolationEndsOnlyTheStep)
{
    const unsigned long chain = FrameChain();
    EXPECT_FALSE(RunGuarded(Fault, nullptr));
    EXPECT_EQ(FrameChain(), chain);
    // The next fault is caught the same way.
    EXPECT_FALSE(RunGuarded(Fault, nullptr));
    int calls = 0;
    auto step = [&] { ++calls; };
    EXPECT_TRUE(RunGuarded(step));
    EXPECT_EQ(calls, 1);
}

TEST(CrashGuard, DivisionByZeroIsCaught)
{
    // Being volatile keeps the division until run time.
    volatile int zero = 0;
    int result = 0;
    auto step = [&] { result = 10 / zero; };
    EXPECT_FALSE(RunGuarded(step));
}

TEST(CrashGuard, FaultInsideACallbackOfTheSystemIsCaught)
{
    const unsigned long chain = FrameChain();
    auto step = [] { EnumSystemCodePagesW(FaultInCallback, CP_INSTALLED); };
    EXPECT_FALSE(RunGuarded(step));
    EXPECT_EQ(FrameChain(), chain);
    EXPECT_FALSE(RunGuarded(Fault, nullptr));
}

TEST(CrashGuard, FaultTheSystemHandlesItselfDoesNotEndTheStep)
{
    bool probed = false;
    bool finished = false;
    auto step = [&] {
        // IsBadReadPtr faults on the null pointer but handles that itself and returns TRUE, so the
        // guard must leave it alone.
        probed = IsBadReadPtr(const_cast<int*>(nowhere), sizeof(int)) != FALSE;
        finished = true;
    };
    EXPECT_TRUE(RunGuarded(step));
    EXPECT_TRUE(probed);
    EXPECT_TRUE(finished);
}

TEST(CrashGuard, NestedGuardsCatchAtTheInnermost)
{
    bool innerCaught = false;
    bool outerGoesOn = false;
    auto outer = [&] {
        innerCaught = !RunGuarded(Fault, nullptr);
        outerGoesOn = true;
    };
    EXPECT_TRUE(RunGuarded(outer));
    EXPECT_TRUE(innerCaught);
    EXPECT_TRUE(outerGoesOn);
}

}  // namespace
