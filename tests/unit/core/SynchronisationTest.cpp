/*
 * Tests the critical section, its scoped lock and the counting semaphore. Ownership of a section
 * is probed from a second thread, while semaphore counts are read by waiting with a timeout of
 * zero, which never blocks the test.
 */
#include <thread>

#include <gtest/gtest.h>

#include "core/CriticalSection.h"
#include "core/Semaphore.h"
#include "core/String.h"

namespace {

// Whether another thread can enter the section now (it leaves again at once).
bool EnterableElsewhere(CriticalSection& section)
{
    bool entered = false;
    // A separate thread is needed because the owner may always enter again. Joining before the
    // return makes the result ready to read.
    std::thread([&] {
        entered = section.TryEnter();
        if (entered)
            section.Leave();
    }).join();
    return entered;
}

TEST(CriticalSection, TryEnterFailsWhileAnotherThreadHoldsIt)
{
    CriticalSection section;
    EXPECT_TRUE(EnterableElsewhere(section));
    section.Enter();
    EXPECT_TRUE(section.TryEnter());  // the owner enters again
    section.Leave();
    // One Leave has undone only the second of two entries, so the section is still held.
    EXPECT_FALSE(EnterableElsewhere(section));
    section.Leave();
    EXPECT_TRUE(EnterableElsewhere(section));
}

TEST(CriticalSectionLock, HoldsTheSectionForItsScope)
{
    CriticalSection section;
    {
        CriticalSectionLock lock(section);
        EXPECT_FALSE(EnterableElsewhere(section));
    }
    EXPECT_TRUE(EnterableElsewhere(section));
}

TEST(Semaphore, CountsReleasesAndWaits)
{
    Semaphore semaphore;
    // Waiting fails before Create has been called.
    EXPECT_FALSE(semaphore.Wait(0));
    ASSERT_TRUE(semaphore.Create(1));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Wait(0));
    // Raises the count from 0 to 2, so exactly two waits succeed.
    EXPECT_TRUE(semaphore.Release(2));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Wait(0));
}

TEST(Semaphore, NamedSemaphoresShareTheirCount)
{
    // The process id keeps test programs running at the same time from sharing a semaphore.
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
