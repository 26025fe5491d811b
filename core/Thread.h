// A reference-counted system thread. Subclasses of WorkerThread implement
// Run. The object lives on the heap and destroys itself when the last
// reference goes: the creator holds one, the running thread another.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/CriticalSection.h"
#include "core/Semaphore.h"
#include "core/String.h"
#include "core/Win32.h"

enum ThreadPriority : int {
    ThreadPriorityIdle = 0,
    ThreadPriorityLowest = 1,
    ThreadPriorityBelowNormal = 2,
    ThreadPriorityUnchanged = 3,
    ThreadPriorityAboveNormal = 4,
    ThreadPriorityHighest = 5,
    ThreadPriorityTimeCritical = 6,
};

class Thread {
public:
    explicit Thread(const char* name);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False (and the thread finished, its reference dropped) when the
    // system cannot create it.
    bool Start(int priority = ThreadPriorityUnchanged);
    // Waits without limit for the thread to end.
    void Wait();
    // Waits up to ms for the thread to begin its body.
    bool WaitStarted(DWORD ms);
    // Terminates the thread; only for destroying one that still runs.
    void Kill();

    // Asks the body to stop; the body polls StopRequested or waits in
    // WaitForStopRequest.
    void RequestStop();
    bool StopRequested() const { return stopRequested_; }
    bool WaitForStopRequest(DWORD ms);

    void AddRef();
    void Release();

    const String& Name() const { return name_; }
    std::uint32_t StartTick() const { return startTick_; }
    bool IsStarted() const { return started_; }
    bool IsFinished() const { return finished_; }

protected:
    virtual ~Thread();
    // The work; the base version is an internal fatal error.
    virtual void Run();
    // Clears the handle, marks the thread finished, drops the running reference.
    virtual void OnFinished();
    // Records the start tick and adds the running thread's reference.
    virtual void OnStarting();
    // What the start routine runs; the base version is an internal fatal error.
    virtual void Body();

private:
    static DWORD WINAPI StartRoutine(void* thread);

    String name_;
    CriticalSection handleLock_;
    Semaphore startSignal_;
    Semaphore stopSignal_;
    HANDLE handle_ = nullptr;
    std::uint32_t startTick_ = 0;
    volatile LONG references_ = 1;
    std::atomic<bool> finished_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> stopRequested_{false};
};

// A thread that handles its own faults. While Run runs, the thread is in the
// worker-thread table; a fault that nothing inside Run handles goes to the
// process's top-level filter, and when that filter answers "execute handler"
// (the crash filter does for registered workers) the thread ends quietly:
// finished, its running reference dropped, the process going on.
class WorkerThread : public Thread {
public:
    using Thread::Thread;

    // Only for the fault handler, on the faulting thread.
    [[noreturn]] void EndAfterFault(DWORD exceptionCode);

protected:
    void Body() override;
    // Called on the faulting thread before it ends, so that whoever waits
    // for its work learns of the fault; the base version does nothing.
    virtual void OnFault(DWORD exceptionCode);
};
