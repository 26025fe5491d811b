/*
 * Tests the life of a thread object from creation to its last Release, along with the registry of
 * worker ids. A thread is counted by reference: the creator holds one and a running thread holds
 * its own, so the object can outlive the creator's Release. The test threads set a flag on
 * destruction, which lets each test see when the last reference went. Other tests cover stop
 * requests, priorities, faults, failed creation and the fatal exits of incomplete threads.
 */
#include "core/Thread.h"

#include <atomic>
#include <cstdio>

#include <ostream>

#include <gtest/gtest.h>

#include "core/Fatal.h"
#include "core/ThreadRegistry.h"

namespace {

// Signals its destruction, so that tests can see when the last reference went.
class ObservedThread : public WorkerThread {
public:
    // The flag belongs to the test and is kept by reference, so it must outlive the thread object.
    explicit ObservedThread(std::atomic<bool>& destroyed) : WorkerThread("observed"), destroyed_(destroyed) {}

protected:
    // Protected, so a test cannot delete the object and has to go through Release.
    ~ObservedThread() override { destroyed_ = true; }

private:
    std::atomic<bool>& destroyed_;
};

class RecordingThread final : public ObservedThread {
public:
    using ObservedThread::ObservedThread;
    // Atomic because the new thread writes these and the test's thread reads them.
    std::atomic<bool> ran{false};
    std::atomic<bool> registeredWhileRunning{false};
    // Starts at a value no priority case expects, so a body that never ran is noticed.
    std::atomic<int> priority{-100};
    std::atomic<std::uint32_t> threadId{0};

protected:
    void Run() override
    {
        threadId = GetCurrentThreadId();
        registeredWhileRunning = IsWorkerThread(threadId);
        priority = GetThreadPriority(GetCurrentThread());
        ran = true;
    }
};

// Runs until the test opens its gate.
class GatedThread final : public ObservedThread {
public:
    // The gate stays the test's handle and must remain open until the body has returned.
    GatedThread(std::atomic<bool>& destroyed, HANDLE gate) : ObservedThread(destroyed), gate_(gate) {}

protected:
    void Run() override { WaitForSingleObject(gate_, INFINITE); }

private:
    HANDLE gate_;
};

class StoppableThread final : public ObservedThread {
public:
    using ObservedThread::ObservedThread;

protected:
    void Run() override { WaitForStopRequest(INFINITE); }
};

bool WaitUntil(const std::atomic<bool>& flag)
{
    // Polls for about 60 seconds at most, 6000 times 10 ms, so a lost reference fails the test
    // instead of hanging it.
    for (int i = 0; i < 6000 && !flag; ++i)
        Sleep(10);
    return flag;
}

TEST(Thread, StartRunsTheBodyAsARegisteredWorker)
{
    std::atomic<bool> destroyed{false};
    auto* thread = new RecordingThread(destroyed);
    EXPECT_STREQ("observed", thread->Name().Data());
    const DWORD before = GetTickCount();
    ASSERT_TRUE(thread->Start());
    thread->Wait();
    EXPECT_TRUE(thread->ran);
    EXPECT_TRUE(thread->IsStarted());
    EXPECT_TRUE(thread->IsFinished());
    EXPECT_TRUE(thread->registeredWhileRunning);
    EXPECT_FALSE(IsWorkerThread(thread->threadId));
    EXPECT_NE(GetCurrentThreadId(), thread->threadId);
    // Both sides are unsigned distances from the first tick, so the comparison survives the
    // counter's wrap: from 0xFFFFFFF0 to 0x10 is 0x20.
    EXPECT_LE(thread->StartTick() - before, GetTickCount() - before);
    EXPECT_FALSE(destroyed);  // the creator's reference remains
    thread->Release();
    EXPECT_TRUE(destroyed);
}

TEST(Thread, RunningThreadKeepsItsOwnReference)
{
    std::atomic<bool> destroyed{false};
    // Manual reset and not yet signalled, so the body stays blocked until SetEvent.
    const HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto* thread = new GatedThread(destroyed, gate);
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(thread->WaitStarted(60000));
    // The test gives up its only reference here and must not touch the thread afterwards; only the
    // flag is left to watch.
    thread->Release();
    EXPECT_FALSE(destroyed);
    SetEvent(gate);
    EXPECT_TRUE(WaitUntil(destroyed));
    CloseHandle(gate);
}

TEST(Thread, ReferencesCountUpAndDown)
{
    std::atomic<bool> destroyed{false};
    auto* thread = new RecordingThread(destroyed);
    thread->AddRef();
    thread->Release();
    EXPECT_FALSE(destroyed);
    thread->Release();
    EXPECT_TRUE(destroyed);
}

TEST(Thread, StopRequestReachesTheBody)
{
    std::atomic<bool> destroyed{false};
    auto* thread = new StoppableThread(destroyed);
    ASSERT_TRUE(thread->Start());
    EXPECT_FALSE(thread->StopRequested());
    thread->RequestStop();
    thread->Wait();
    // The request stays visible after the body has ended.
    EXPECT_TRUE(thread->StopRequested());
    EXPECT_TRUE(thread->IsFinished());
    thread->Release();
}

class FaultingThread final : public ObservedThread {
public:
    using ObservedThread::ObservedThread;

protected:
    void Run() override
    {
        // A page that may not be touched (Wine maps address 0 itself).
        int* volatile forbidden = static_cast<int*>(VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS));
        *forbidden = 1;
        // Reached only if the write above did not fault.
        ranPastTheFault = true;
    }

public:
    std::atomic<bool> ranPastTheFault{false};
};

// What the crash filter answers for the faults of registered workers.
LONG WINAPI LeaveWorkerFaultsToTheWorker(EXCEPTION_POINTERS*)
{
    // Faults on threads that are not workers keep their usual handling.
    return IsWorkerThread(GetCurrentThreadId()) ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}

TEST(Thread, WorkerEndsQuietlyAfterAFaultTheFilterLeavesToIt)
{
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(LeaveWorkerFaultsToTheWorker);
    std::atomic<bool> destroyed{false};
    auto* thread = new FaultingThread(destroyed);
    ASSERT_TRUE(thread->Start());
    thread->Wait();
    // The filter applies to the whole process, so the previous one returns as soon as the worker
    // has ended.
    SetUnhandledExceptionFilter(previous);
    EXPECT_TRUE(thread->IsFinished());
    EXPECT_FALSE(thread->ranPastTheFault);
    EXPECT_FALSE(destroyed);
    thread->Release();
    EXPECT_TRUE(destroyed);
}

struct PriorityCase {
    int priority;
    // What GetThreadPriority must report from inside the running body.
    int systemPriority;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PriorityCase.
void PrintTo(const PriorityCase& c, std::ostream* out)
{
    *out << "priority " << c.priority;
}

class ThreadPriorityTable : public testing::TestWithParam<PriorityCase> {};

TEST_P(ThreadPriorityTable, StartSetsThePriority)
{
    std::atomic<bool> destroyed{false};
    auto* thread = new RecordingThread(destroyed);
    ASSERT_TRUE(thread->Start(GetParam().priority));
    thread->Wait();
    EXPECT_EQ(GetParam().systemPriority, thread->priority);
    thread->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Priorities, ThreadPriorityTable,
    testing::Values(PriorityCase{ThreadPriorityIdle, -15}, PriorityCase{ThreadPriorityLowest, -2},
                    PriorityCase{ThreadPriorityBelowNormal, -1}, PriorityCase{ThreadPriorityUnchanged, 0},
                    PriorityCase{ThreadPriorityAboveNormal, 1}, PriorityCase{ThreadPriorityHighest, 2},
                    PriorityCase{ThreadPriorityTimeCritical, 15}));

TEST(Thread, FailedCreationFinishesAndDropsTheRunningReference)
{
    std::atomic<bool> destroyed{false};
    auto* thread = new RecordingThread(destroyed);

    // Leave no address space for the new thread's stack.
    static void* reservations[70000];
    int count = 0;
    // Takes blocks of 1 GB until none fits, then halves the size down to 64 KB. Large blocks first
    // keep the number of entries low; even 4 GB cut entirely into 64 KB blocks would need 65536 of
    // the 70000 slots.
    for (SIZE_T size = SIZE_T(1) << 30; size >= 64 * 1024; size /= 2) {
        while (count < 70000 &&
               (reservations[count] = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)))
            ++count;
    }
    // The result is kept and checked only after the address space is given back, because reporting
    // may need memory itself.
    const bool started = thread->Start();
    for (int i = 0; i < count; ++i)
        VirtualFree(reservations[i], 0, MEM_RELEASE);

    EXPECT_FALSE(started);
    EXPECT_TRUE(thread->IsFinished());
    EXPECT_FALSE(thread->ran);
    EXPECT_FALSE(destroyed);
    // One Release is enough to destroy the object, which shows that the failed Start kept no
    // reference for a thread that never ran.
    thread->Release();
    EXPECT_TRUE(destroyed);
}

TEST(ThreadRegistry, MainThreadIsTheOneThatSetUpTheProgram)
{
    EXPECT_EQ(GetCurrentThreadId(), MainThreadId());
    EXPECT_FALSE(IsWorkerThread(MainThreadId()));
}

TEST(ThreadRegistry, RegistersAndForgetsWorkerIds)
{
    EXPECT_FALSE(IsWorkerThread(4242));
    RegisterWorkerThread(4242);
    RegisterWorkerThread(4343);
    EXPECT_TRUE(IsWorkerThread(4242));
    EXPECT_TRUE(IsWorkerThread(4343));
    UnregisterWorkerThread(4242);
    EXPECT_FALSE(IsWorkerThread(4242));
    EXPECT_TRUE(IsWorkerThread(4343));
    // Leaves the registry without the made-up ids for later tests.
    UnregisterWorkerThread(4343);
}

void PrintFatalMessage(const char* message)
{
    // Death tests match their pattern against the standard error output of the child process.
    std::fputs(message, stderr);
}

// Leaves Run to the base class, whose version ends the process.
class WithoutRun final : public WorkerThread {
public:
    using WorkerThread::WorkerThread;
};

class WithoutBody final : public Thread {
public:
    using Thread::Thread;

protected:
    // Present so that the class can be created; the fatal error has to come from the body
    // inherited from Thread.
    void Run() override {}
};

// Starting the thread ends the process through the fatal path of the thread library.
void StartAndWait(Thread* thread)
{
    // Runs only in the death test's child process, so the handler of the parent is untouched.
    SetFatalMessageHandler(PrintFatalMessage);
    thread->Start();
    // Keeps the calling thread here until the new thread ends the process; returning would make
    // EXPECT_EXIT fail.
    thread->Wait();
}

TEST(ThreadDeathTest, BaseRunIsAnInternalFatalError)
{
    EXPECT_EXIT(StartAndWait(new WithoutRun("no run")), testing::ExitedWithCode(1), "Module: mw_thread");
}

TEST(ThreadDeathTest, BaseBodyIsAnInternalFatalError)
{
    EXPECT_EXIT(StartAndWait(new WithoutBody("no body")), testing::ExitedWithCode(1), "Module: mw_thread");
}

}  // namespace
