/*
 * Checks who owns a named Windows mutex when two objects, a second thread or a second process
 * compete for it. The tests open the mutex under a name that carries the process id, then compare
 * what Create, Wait and IsOwned report. The last test works in step with a helper process through
 * two named events, one telling that the mutex is held and one telling the helper to end.
 */
#include "core/Mutex.h"

#include <thread>

#include <gtest/gtest.h>

#include "SystemTestHelper.h"
#include "core/Process.h"

namespace {

// A name of this test run's own, so that runs never meet.
String UniqueName(const char* what)
{
    return String::Formatted("Palisade test %s %lu", what, GetCurrentProcessId());
}

TEST(Mutex, EmptyNameFails)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.Create("", true));
    EXPECT_FALSE(mutex.Create(nullptr, false));
    EXPECT_FALSE(mutex.IsOpen());
}

TEST(Mutex, CreatingWithOwnershipOwnsANewMutex)
{
    const String name = UniqueName("own");
    Mutex first;
    ASSERT_TRUE(first.Create(name.Data(), true));
    EXPECT_TRUE(first.IsOwned());
    // A Win32 mutex can be taken again by the thread that owns it, so even a zero timeout
    // succeeds.
    EXPECT_TRUE(first.Wait(0));

    // Another instance in this process meets the existing mutex.
    Mutex second;
    EXPECT_FALSE(second.Create(name.Data(), true));
    EXPECT_TRUE(second.IsOpen());
    EXPECT_FALSE(second.IsOwned());

    first.Close();
    EXPECT_FALSE(first.IsOpen());
    // A named mutex lives until its last handle closes, so both objects must close before the name
    // gives a new mutex again.
    second.Close();
    EXPECT_TRUE(first.Create(name.Data(), true));
}

TEST(Mutex, WithoutOwnershipWaitTakesIt)
{
    const String name = UniqueName("open");
    Mutex mutex;
    ASSERT_TRUE(mutex.Create(name.Data(), false));
    EXPECT_FALSE(mutex.IsOwned());
    EXPECT_TRUE(mutex.Wait(0));
    EXPECT_TRUE(mutex.IsOwned());
}

TEST(Mutex, WaitOnAnAbandonedMutexTakesOwnership)
{
    const String name = UniqueName("abandoned");
    Mutex mutex;
    ASSERT_TRUE(mutex.Create(name.Data(), false));
    bool heldElsewhere = false;
    // Mutexes belong to threads, so a thread that ends while owning one abandons it. The join
    // makes sure it has ended before the wait below.
    std::thread([&] {
        // Takes the mutex and ends without releasing it.
        const HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, name.Data());
        heldElsewhere = WaitForSingleObject(other, 0) == WAIT_OBJECT_0;
        CloseHandle(other);
    }).join();
    ASSERT_TRUE(heldElsewhere);
    EXPECT_TRUE(mutex.Wait(10000));
    EXPECT_TRUE(mutex.IsOwned());
}

class NamedEvent {
public:
    explicit NamedEvent(const String& name) : handle_(CreateEventA(nullptr, TRUE, FALSE, name.Data())) {}
    ~NamedEvent() { CloseHandle(handle_); }
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

TEST(Mutex, SecondProcessCannotOwnAMutexTheFirstHolds)
{
    const String name = UniqueName("instance");
    const String readyName = UniqueName("ready");
    const String quitName = UniqueName("quit");
    NamedEvent ready(readyName);
    NamedEvent quit(quitName);
    String arguments;
    // The names contain spaces, so each is quoted to stay one argument; %hs takes narrow text in a
    // wide format.
    arguments.FormatW(L"hold-mutex \"%hs\" \"%hs\" \"%hs\"", name.Data(), readyName.Data(), quitName.Data());
    ASSERT_EQ(RunNoExitCode, RunProcess(SystemTestHelperCommand(arguments.DataW()), 0));
    // Before this signal the mutex might still be free, and Create below could own it.
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(ready.handle(), 60000));

    Mutex mutex;
    EXPECT_FALSE(mutex.Create(name.Data(), true));
    EXPECT_FALSE(mutex.IsOwned());
    EXPECT_FALSE(mutex.Wait(0));

    // The holder ends without releasing it.
    SetEvent(quit.handle());
    EXPECT_TRUE(mutex.Wait(60000));
    EXPECT_TRUE(mutex.IsOwned());
}

}  // namespace
