// A program that sets up the installer's crash handling the way the engine
// does, starts an installation log in a given folder and then faults on
// purpose. Only the tests build it.
//
//   crash_probe <fault> <installation folder>
//
// Faults: null-write, divide, overflow, thread (a plain thread), worker (a
// worker thread that handles its own faults), breakpoint.
#include "core/Fatal.h"
#include "core/Thread.h"
#include "crash/CrashHandler.h"
#include "crash/InstallerCrashRoutine.h"
#include "session/InstallLog.h"
#include "session/SequenceState.h"
#include "session/StartupSettings.h"

#include <cwchar>

namespace {

volatile int zero = 0;
volatile int one = 1;
volatile bool deeper = true;
int* volatile nowhere = nullptr;

void WriteToAddressZero()
{
    *nowhere = 1;
}

void DivideByZero()
{
    zero = one / zero;
}

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    return deeper ? Recurse(depth + 1) + frame[0] : frame[0];
}

DWORD WINAPI FaultingThread(void*)
{
    WriteToAddressZero();
    return 0;
}

class FaultingWorker final : public WorkerThread {
public:
    FaultingWorker() : WorkerThread("faulting worker") {}

protected:
    void Run() override { WriteToAddressZero(); }
};

int Fault(const wchar_t* kind)
{
    if (std::wcscmp(kind, L"null-write") == 0) {
        WriteToAddressZero();
    } else if (std::wcscmp(kind, L"divide") == 0) {
        DivideByZero();
    } else if (std::wcscmp(kind, L"overflow") == 0) {
        zero = Recurse(0);
    } else if (std::wcscmp(kind, L"thread") == 0) {
        const HANDLE thread = CreateThread(nullptr, 0, FaultingThread, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
    } else if (std::wcscmp(kind, L"worker") == 0) {
        // The worker ends quietly and the program goes on to a normal end.
        FaultingWorker* worker = new FaultingWorker;
        if (!worker->Start())
            return 3;
        worker->Wait();
        const bool finished = worker->IsFinished();
        worker->Release();
        return finished ? 0 : 4;
    } else if (std::wcscmp(kind, L"breakpoint") == 0) {
        __asm__ __volatile__("int3");
    }
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    StartupSettings& settings = Startup();
    settings.engineTitle.Assign("Palisade Setup");
    settings.engineTitleW.AssignW(L"Palisade Setup");
    SetProgramName("Palisade Setup");
    InstallCrashHandler(InstallerCrashRoutine);

    Sequence().installDir.AssignW(argv[2]);
    OpenTemporaryLog();
    LogLine("Copying the probe's files");
    return Fault(argv[1]);
}
