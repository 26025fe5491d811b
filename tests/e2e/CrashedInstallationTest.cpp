// A fault inside the real engine while it installs: the test stops the
// engine in its pre-installation batch and starts a thread in it that
// writes to address 0. The handler that start-up installed writes the
// report into Install.LOG and shows it in the crash dialog; after "Exit"
// the fault goes on to the system and the engine ends with its code.
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/support/CrashDialog.h"
#include "ui/resources/ExceptionDlg.h"

namespace {

using ZeroMemoryFunction = void(WINAPI*)(void*, SIZE_T);

class CrashedInstallation : public ProductInstallation {};

// A thread of the process that begins by zeroing memory at its start
// parameter, null: system DLLs sit at the same address in every process.
bool StartFaultingThread(HANDLE process)
{
    const auto zeroMemory = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "RtlZeroMemory")));
    const HANDLE thread = CreateRemoteThread(process, nullptr, 0, zeroMemory, nullptr, 0, nullptr);
    if (thread == nullptr)
        return false;
    CloseHandle(thread);
    return true;
}

}  // namespace

TEST_F(CrashedInstallation, AFaultWhileInstallingLeavesTheReportInTheLog)
{
    SilenceDebuggerBox();
    const std::wstring app = Path(L"Ĳssel Café 東京 & % ^ ( ) ! ' ;");
    const std::wstring installer = Path(L"setup.exe");
    ASSERT_EQ(CraftInstaller(WindowsPath(PALISADE_ENGINE), contents_, options_, installer), "");
    // The batch says it is running, then waits for the test's go-ahead.
    StartedProgram engine =
        StartProgram(L"\"" + installer + L"\" /a /d:\"" + app + L"\" /b1:\"echo waiting>`" +
                     Path(L"ready.txt") + L"`~~:wait~~if not exist `" + Path(L"go.txt") + L"` goto wait\"");
    ASSERT_NE(engine.process, nullptr);

    const bool batchRuns = AppearsWithin(Path(L"ready.txt"), 60000);
    EXPECT_TRUE(batchRuns);
    std::string shownReport = "<no dialog>";
    if (batchRuns) {
        EXPECT_TRUE(StartFaultingThread(engine.process)) << GetLastError();
        if (const HWND dialog = WaitForCrashDialog(engine.processId, 60000)) {
            shownReport = ControlTextA(dialog, IDC_CRASH_REPORT);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CRASH_EXIT, BN_CLICKED), 0);
        }
    }
    const DWORD exitCode = AwaitExit(engine, 60000);
    // Lets the batch's command interpreter end too, before the folder goes.
    HANDLE go = CreateFileW(Path(L"go.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(go);
    Sleep(500);

    EXPECT_EQ(exitCode, 0xC0000005u) << std::hex << exitCode;
    const std::string log = ReadText(app + L"\\Install.LOG");
    EXPECT_EQ(log.rfind("Installation log for: " + contents_.script.productName + "\r\n", 0), 0u) << log;
    const std::string crashed = "\r\n*** FAILURE SUMMARY ***\r\n\r\n\r\nINSTALLER CRASHED!\r\n"
                                "Exception: Illegal memory access.\r\n\r\nProduct: Palisade Setup \r\n"
                                "Exception code: C0000005\r\nAddress: ";
    const size_t report = log.find(crashed);
    ASSERT_NE(report, std::string::npos) << log;
    EXPECT_EQ(shownReport, log.substr(report + crashed.find("Exception: ")));
    EXPECT_NE(log.find("\r\nRead/write: write\r\nMemory address: 00000000\r\nThread ID: ", report),
              std::string::npos)
        << log;
    const std::string mainThread = "  Main Thread: " + std::to_string(engine.mainThreadId) + "\r\n";
    EXPECT_NE(log.find(mainThread, report), std::string::npos) << log;
    EXPECT_EQ(log.find("Thread ID: " + std::to_string(engine.mainThreadId) + "  ", report), std::string::npos)
        << log;
    for (const char* section :
         {"\r\nOS: ", "\r\n\r\nCPU Registers:\r\nFlags: ", "\r\n\r\nModules:\r\n", "\r\nCall Stack:\r\n"})
        EXPECT_NE(log.find(section, report), std::string::npos) << section;
    EXPECT_NE(log.find("setup.exe\r\n", log.find("\r\n\r\nModules:\r\n", report)), std::string::npos) << log;
}
