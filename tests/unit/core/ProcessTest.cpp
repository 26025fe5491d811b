#include "core/Process.h"

#include <gtest/gtest.h>

#include "SystemTestHelper.h"
#include "core/FileErrors.h"

namespace {

const String kMissingProgram(L"Z:\\palisade\\no such folder\\missing.exe /x");

TEST(RunProcess, ReturnsTheExitCodeWhenWaiting)
{
    EXPECT_EQ(3u, RunProcess(String(L"cmd /c exit 3"), RunWait));
    EXPECT_EQ(3u, RunProcess(String(L"cmd /c exit 3"), RunWait | RunHidden));
    EXPECT_EQ(0u, RunProcess(String(L"cmd /c exit 0"), RunWait | RunNewConsole | RunMinimized));
}

TEST(RunProcess, WithoutWaitingReportsNoExitCode)
{
    EXPECT_EQ(RunNoExitCode, RunProcess(String(L"cmd /c exit 3"), RunHidden));
}

TEST(RunProcess, MissingProgramIsNotStarted)
{
    EXPECT_EQ(RunNotStarted, RunProcess(kMissingProgram, RunWait));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
    EXPECT_EQ(RunNotStarted, RunProcess(String(), RunWait));
}

// Catches the error box of this thread, records its text and closes it.
class ErrorBoxCatcher {
public:
    ErrorBoxCatcher()
    {
        catcher_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~ErrorBoxCatcher()
    {
        UnhookWindowsHookEx(hook_);
        catcher_ = nullptr;
    }
    String caption;
    String text;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE && catcher_) {
            const HWND box = reinterpret_cast<HWND>(wParam);
            wchar_t buffer[2048];
            GetWindowTextW(box, buffer, 2048);
            catcher_->caption.AssignW(buffer);
            GetDlgItemTextW(box, 0xFFFF, buffer, 2048);
            catcher_->text.AssignW(buffer);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static ErrorBoxCatcher* catcher_;
    HHOOK hook_;
};

ErrorBoxCatcher* ErrorBoxCatcher::catcher_ = nullptr;

TEST(RunProcess, ErrorBoxTellsWhyTheProgramDidNotStart)
{
    ErrorBoxCatcher box;
    EXPECT_EQ(RunNotStarted, RunProcess(kMissingProgram, RunWait | RunErrorBox));
    String expected(L"Unable to create process:\r\n");
    expected.Append(kMissingProgram);
    expected.AppendW(L"\r\n\r\n");
    expected.Append(SystemErrorTextW(ERROR_PATH_NOT_FOUND));
    EXPECT_STREQ(L"Error", box.caption.DataW());
    EXPECT_STREQ(expected.DataW(), box.text.DataW());
}

TEST(RunProcess, NoErrorBoxWithoutItsFlag)
{
    ErrorBoxCatcher box;
    EXPECT_EQ(RunNotStarted, RunProcess(kMissingProgram, RunWait));
    EXPECT_TRUE(box.caption.IsEmpty());
}

struct PriorityCase {
    unsigned flags;
    DWORD priorityClass;
};

class RunProcessPriority : public testing::TestWithParam<PriorityCase> {};

TEST_P(RunProcessPriority, SetsThePriorityClass)
{
    EXPECT_EQ(GetParam().priorityClass, RunProcess(SystemTestHelperCommand(L"priority"), RunWait | GetParam().flags));
}

INSTANTIATE_TEST_SUITE_P(Classes, RunProcessPriority, testing::Values(
    PriorityCase{0, NORMAL_PRIORITY_CLASS},
    PriorityCase{RunHighPriority, HIGH_PRIORITY_CLASS},
    PriorityCase{RunIdlePriority, IDLE_PRIORITY_CLASS}));

TEST(RunProcess, WorkingFolderIsTheProgramsOwnWithFlag0x800)
{
    String arguments(L"cwd-is \"");
    arguments.Append(SystemTestHelperFolder());
    arguments.AppendW(L"\"");
    const String command = SystemTestHelperCommand(arguments.DataW());
    SetCurrentDirectoryW(L"C:\\windows");
    EXPECT_EQ(1u, RunProcess(command, RunWait));
    EXPECT_EQ(0u, RunProcess(command, RunWait | RunInProgramFolder));
}

TEST(RunProcess, GivenFolderWinsOverTheProgramsFolder)
{
    SetCurrentDirectoryW(L"C:\\windows");
    const String command = SystemTestHelperCommand(L"cwd-is C:\\windows\\system32");
    EXPECT_EQ(0u, RunProcess(command, RunWait | RunInProgramFolder, String(L"C:\\windows\\system32")));
    EXPECT_EQ(0u, RunProcess(command, RunWait, String(L"C:\\windows\\system32")));
}

TEST(RunProcess, HandlesAreInheritedOnlyWithFlag0x200)
{
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    const HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, event);
    String arguments;
    arguments.FormatW(L"handle %lu", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(event)));
    const String command = SystemTestHelperCommand(arguments.DataW());
    EXPECT_EQ(1u, RunProcess(command, RunWait));
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
    EXPECT_EQ(0u, RunProcess(command, RunWait | RunInheritHandles));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(event, 0));
    CloseHandle(event);
}

int dispatchedMessages = 0;

LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        ++dispatchedMessages;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(RunProcess, DispatchesThisThreadsMessagesWhileWaitingWithFlag0x100)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = CountingWindowProc;
    windowClass.lpszClassName = L"PalisadeRunProcessTest";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowW(L"PalisadeRunProcessTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                      nullptr);
    ASSERT_NE(nullptr, window);
    dispatchedMessages = 0;

    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_EQ(0u, RunProcess(String(L"cmd /c exit 0"), RunWait));
    EXPECT_EQ(0, dispatchedMessages);
    EXPECT_EQ(0u, RunProcess(String(L"cmd /c exit 0"), RunWait | RunDispatchMessages));
    EXPECT_EQ(1, dispatchedMessages);
    DestroyWindow(window);
}

TEST(TerminateProcessOf, EndsTheGivenProcessWithTheExitCode)
{
    String command = SystemTestHelperCommand(L"sleep");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, command.PtrAtW(0), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    EXPECT_TRUE(TerminateProcessOf(process.hProcess, 9));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(9u, exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST(TerminateProcessOfDeathTest, NullMeansTheCurrentProcess)
{
    EXPECT_EXIT(TerminateProcessOf(nullptr, 7), testing::ExitedWithCode(7), "");
}

}  // namespace
