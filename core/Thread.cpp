/*
 * Runs an object's virtual Body on a system thread and keeps the object alive until it ends. Start
 * takes the running thread's reference, creates the thread suspended, stores its handle and
 * resumes it; StartRoutine signals the start, runs Body and calls OnFinished, which closes the
 * handle and drops that reference. WorkerThread puts a structured-exception frame around Run, so a
 * fault can reach OnFinished by way of EndAfterFault. handleLock_ guards handle_ throughout.
 */
#include "core/Thread.h"

#include "core/Fatal.h"
#include "core/ThreadRegistry.h"

namespace {

// System priorities by ThreadPriority; ThreadPriorityUnchanged keeps the default.
const int kSystemPriorities[] = {
    THREAD_PRIORITY_IDLE,          THREAD_PRIORITY_LOWEST,       THREAD_PRIORITY_BELOW_NORMAL,
    THREAD_PRIORITY_NORMAL,        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
    THREAD_PRIORITY_TIME_CRITICAL,
};

}  // namespace

Thread::Thread(const char* name) : name_(name)
{
    startSignal_.Create(0);
    stopSignal_.Create(0);
}

Thread::~Thread()
{
    Kill();
}

bool Thread::Start(int priority)
{
    OnStarting();
    DWORD threadId;
    // Suspended so that handle_ is stored before the body can run: a short body would otherwise
    // pass OnFinished first, and Start would then store a handle for a finished thread.
    const HANDLE handle = CreateThread(nullptr, 0, StartRoutine, this, CREATE_SUSPENDED, &threadId);
    if (!handle) {
        OnFinished();
        return false;
    }
    if (priority >= 0 && priority <= ThreadPriorityTimeCritical && priority != ThreadPriorityUnchanged)
        SetThreadPriority(handle, kSystemPriorities[priority]);
    {
        CriticalSectionLock lock(handleLock_);
        handle_ = handle;
    }
    ResumeThread(handle);
    return true;
}

void Thread::Wait()
{
    // The wait uses a duplicate, outside the lock: OnFinished needs handleLock_ to close handle_,
    // so waiting under it would deadlock. Without a handle, Wait returns at once.
    HANDLE copy = nullptr;
    {
        CriticalSectionLock lock(handleLock_);
        if (handle_)
            DuplicateHandle(GetCurrentProcess(), handle_, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
    }
    if (copy) {
        WaitForSingleObject(copy, INFINITE);
        CloseHandle(copy);
    }
}

bool Thread::WaitStarted(DWORD ms)
{
    // started_ stays true, so later callers do not depend on the semaphore's release.
    return started_ || startSignal_.Wait(ms);
}

void Thread::Kill()
{
    CriticalSectionLock lock(handleLock_);
    if (!handle_)
        return;
    TerminateThread(handle_, 1);
    CloseHandle(handle_);
    handle_ = nullptr;
}

void Thread::RequestStop()
{
    stopRequested_ = true;
    stopSignal_.Release();
}

bool Thread::WaitForStopRequest(DWORD ms)
{
    return stopRequested_ || stopSignal_.Wait(ms);
}

void Thread::AddRef()
{
    InterlockedIncrement(&references_);
}

void Thread::Release()
{
    if (InterlockedDecrement(&references_) == 0)
        delete this;
}

void Thread::Run()
{
    InternalFatalError("mw_thread", __LINE__);
}

void Thread::Body()
{
    InternalFatalError("mw_thread", __LINE__);
}

void Thread::OnStarting()
{
    startTick_ = GetTickCount();
    AddRef();
}

void Thread::OnFinished()
{
    {
        CriticalSectionLock lock(handleLock_);
        if (handle_)
            CloseHandle(handle_);
        handle_ = nullptr;
    }
    finished_ = true;
    // Comes last and outside the lock's scope, since it may delete the object and handleLock_ with
    // it.
    Release();
}

// The system starts a thread on a stack aligned to 4 bytes; the compiler's
// code (SSE spills among it) counts on 16, as the program's entry gives.
__attribute__((force_align_arg_pointer)) DWORD WINAPI Thread::StartRoutine(void* thread)
{
    Thread* self = static_cast<Thread*>(thread);
    self->started_ = true;
    self->startSignal_.Release();
    self->Body();
    self->OnFinished();
    return 0;
}

namespace {

// A structured-exception registration on the worker's stack: the system's
// record (next, handler) followed by the thread it guards.
struct FaultGuardFrame {
    FaultGuardFrame* next;
    void* handler;
    WorkerThread* thread;
};

// Gives a fault that nothing inside Run handled to the process's top-level
// filter; when that filter leaves the fault to the thread, the thread ends.
extern "C" EXCEPTION_DISPOSITION __cdecl WorkerFaultHandler(EXCEPTION_RECORD* record, void* frame,
                                                            CONTEXT* context, void*)
{
    // Handlers are called again while the stack unwinds; the filter must not be asked about the
    // fault then.
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    EXCEPTION_POINTERS pointers = {record, context};
    const LONG answer = UnhandledExceptionFilter(&pointers);
    if (answer == EXCEPTION_CONTINUE_EXECUTION)
        return ExceptionContinueExecution;
    if (answer != EXCEPTION_EXECUTE_HANDLER)
        return ExceptionContinueSearch;
    static_cast<FaultGuardFrame*>(frame)->thread->EndAfterFault(record->ExceptionCode);
}

}  // namespace

void WorkerThread::Body()
{
    RegisterWorkerThread(GetCurrentThreadId());
    FaultGuardFrame frame = {nullptr, reinterpret_cast<void*>(&WorkerFaultHandler), this};
    __asm__ __volatile__("movl %%fs:0, %0" : "=r"(frame.next));
    // fs:0 heads the thread's handler chain, so handlers registered inside Run are asked before
    // this one.
    __asm__ __volatile__("movl %0, %%fs:0" : : "r"(&frame) : "memory");
    Run();
    // Unlinked before frame goes out of scope, or the chain would point into dead stack.
    __asm__ __volatile__("movl %0, %%fs:0" : : "r"(frame.next) : "memory");
    UnregisterWorkerThread(GetCurrentThreadId());
}

void WorkerThread::OnFault(DWORD) {}

void WorkerThread::EndAfterFault(DWORD exceptionCode)
{
    // Must precede OnFinished, which may delete the object; after that only the parameter is used.
    OnFault(exceptionCode);
    UnregisterWorkerThread(GetCurrentThreadId());
    OnFinished();
    ExitThread(exceptionCode);
}
