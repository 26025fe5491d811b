#include <thread>

#include <gtest/gtest.h>

#include "core/CriticalSection.h"
#include "core/Semaphore.h"

namespace {

TEST(CriticalSection, TryEnterFailsWhileAnotherThreadHoldsIt)
{
    CriticalSection section;
    section.Enter();
    EXPECT_TRUE(section.TryEnter());  // the owner enters again
    section.Leave();
    bool enteredElsewhere = true;
    std::thread([&] { enteredElsewhere = section.TryEnter(); }).join();
    EXPECT_FALSE(enteredElsewhere);
    section.Leave();
    std::thread([&] {
        enteredElsewhere = section.TryEnter();
        if (enteredElsewhere)
            section.Leave();
    }).join();
    EXPECT_TRUE(enteredElsewhere);
}

TEST(CriticalSectionLock, HoldsTheSectionForItsScope)
{
    CriticalSection section;
    bool entered = true;
    {
        CriticalSectionLock lock(section);
        std::thread([&] { entered = section.TryEnter(); }).join();
    }
    EXPECT_FALSE(entered);
    std::thread([&] {
        entered = section.TryEnter();
        if (entered)
            section.Leave();
    }).join();
    EXPECT_TRUE(entered);
}

TEST(Semaphore, CountsReleasesAndWaits)
{
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.Wait(0));
    ASSERT_TRUE(semaphore.Create(1));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Wait(0));
    EXPECT_TRUE(semaphore.Release(2));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Wait(0));
}

TEST(Semaphore, NamedSemaphoresShareTheirCount)
{
    const String name = String::Formatted("Palisade test semaphore %lu", GetCurrentProcessId());
    Semaphore first;
    Semaphore second;
    ASSERT_TRUE(first.Create(0, name.Data()));
    ASSERT_TRUE(second.Create(5, name.Data()));  // opens the existing one: count stays 0
    EXPECT_FALSE(second.Wait(0));
    EXPECT_TRUE(first.Release());
    EXPECT_TRUE(second.Wait(0));
}

}  // namespace
