/*
 * Checks the guards around function-local statics: one initialisation when threads arrive
 * together, and a new attempt after a throwing one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Win32.h"

namespace {

std::atomic<int> slowStarts{0};

int SlowlyMade()
{
    ++slowStarts;
    // Holds the initialisation open long enough for the other threads to arrive while it is still
    // running.
    Sleep(200);
    return 42;
}

const int& SharedValue()
{
    static const int value = SlowlyMade();
    return value;
}

TEST(StaticGuards, ThreadsMeetingAFirstUseWaitForOneInitialisation)
{
    std::atomic<bool> go{false};
    std::vector<int> seen(8, 0);
    std::vector<std::thread> threads;
    for (int& slot : seen)
        threads.emplace_back([&go, &slot] {
            // Spinning until go is set makes the threads reach the static nearly together.
            while (!go)
                Sleep(0);
            slot = SharedValue();
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(slowStarts, 1);
    for (int value : seen)
        EXPECT_EQ(value, 42);
}

int attempts = 0;

int FailsTheFirstTime()
{
    if (++attempts == 1)
        throw std::runtime_error("first");
    return 7;
}

int RetriedValue()
{
    static const int value = FailsTheFirstTime();
    return value;
}

TEST(StaticGuards, AnInitialisationThatFailsIsTriedAgain)
{
    EXPECT_THROW(RetriedValue(), std::runtime_error);
    // The throw left the static uninitialised, so this call runs the initialiser again; the next
    // one reuses the stored 7, leaving attempts at 2.
    EXPECT_EQ(RetriedValue(), 7);
    EXPECT_EQ(RetriedValue(), 7);
    EXPECT_EQ(attempts, 2);
}

}  // namespace
