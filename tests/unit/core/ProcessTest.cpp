/*
 * Runs real child processes through RunProcess and compares the result with the child's exit code,
 * or with RunNotStarted or RunNoExitCode. Simple cases run cmd; cases about window state, folder,
 * handles or timing run a helper command whose exit code carries the child's own finding back, so
 * those calls pass RunWait. The current directory and the last error belong to the whole process
 * or thread, so they are set or read right beside the call under test. TerminateProcessOf is
 * checked on a child and, inside a death test, on the current process.
 */
#include "core/Process.h"

#include <ostream>

#include <gtest/gtest.h>

#include "SystemTestHelper.h"

namespace {

// The folder has to exist and the file must not: a missing folder would give ERROR_PATH_NOT_FOUND
// instead of the code expected below.
const String kMissingProgram(L"C:\\windows\\palisade-missing.exe /x");

TEST(RunProcess, ReturnsTheExitCodeWhenWaiting)
{
    // A non-zero code shows that the value comes from the child; the window flags on the next
    // lines must not change it.
    EXPECT_EQ(3u, RunProcess(String(L"cmd /c exit 3"), RunWait));
    EXPECT_EQ(3u, RunProcess(String(L"cmd /c exit 3"), RunWait | RunHidden));
    EXPECT_EQ(0u, RunProcess(String(L"cmd /c exit 0"), RunWait | RunNewConsole | RunMinimized));
}

TEST(RunProcess, WithoutWaitingReportsNoExitCode)
{
    // The child would exit with 3, so this result shows that its code is not reported unless
    // RunWait is given.
    EXPECT_EQ(RunNoExitCode, RunProcess(String(L"cmd /c exit 3"), RunHidden));
}

TEST(RunProcess, MissingProgramIsNotStarted)
{
    EXPECT_EQ(RunNotStarted, RunProcess(kMissingProgram, RunWait));
    // Read the last error directly after the call, before another API call can overwrite it.
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    // An empty command also counts as not started, but with ERROR_SUCCESS. The previous call left
    // ERROR_FILE_NOT_FOUND, so a stale code would be noticed.
    EXPECT_EQ(RunNotStarted, RunProcess(String(), RunWait));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
}

// Headless Wine refuses to show the box, so only its outcome is checked here.
TEST(RunProcess, ErrorBoxKeepsTheResultAndTheErrorCode)
{
    EXPECT_EQ(RunNotStarted, RunProcess(kMissingProgram, RunWait | RunErrorBox));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

struct WindowCase {
    unsigned flags;
    // Compared with the helper's exit code. SW_HIDE is 0, so the case without a state needs a
    // value of its own.
    unsigned shown;  // 100: no window state given
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// without it the struct is shown as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << "flags 0x" << std::hex << c.flags;
}

class RunProcessWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(RunProcessWindow, GivesTheChildItsWindowState)
{
    // RunWait is added here, so the table rows hold nothing but window flags.
    EXPECT_EQ(GetParam().shown,
              RunProcess(SystemTestHelperCommand(L"show-window"), RunWait | GetParam().flags));
}

// The last two rows fix the precedence when flags are combined: minimized beats hidden, and
// maximized beats both.
INSTANTIATE_TEST_SUITE_P(
    States, RunProcessWindow,
    testing::Values(WindowCase{0, 100}, WindowCase{RunHidden, SW_HIDE},
                    WindowCase{RunMinimized, SW_SHOWMINIMIZED}, WindowCase{RunMaximized, SW_SHOWMAXIMIZED},
                    WindowCase{RunHidden | RunMinimized, SW_SHOWMINIMIZED},
                    WindowCase{RunHidden | RunMinimized | RunMaximized, SW_SHOWMAXIMIZED}));

// The helper exits with 0 if its current folder is the one named and with 1 if not. The quotes
// keep a helper folder with spaces in one argument.
TEST(RunProcess, WorkingFolderIsTheProgramsOwnWithFlag0x800)
{
    String arguments(L"cwd-is \"");
    arguments.Append(SystemTestHelperFolder());
    arguments.AppendW(L"\"");
    const String command = SystemTestHelperCommand(arguments.DataW());
    // The child inherits this folder unless told otherwise. It must differ from the helper's
    // folder, or the first call would match as well.
    SetCurrentDirectoryW(L"C:\\windows");
    EXPECT_EQ(1u, RunProcess(command, RunWait));
    EXPECT_EQ(0u, RunProcess(command, RunWait | RunInProgramFolder));
}

TEST(RunProcess, GivenFolderWinsOverTheProgramsFolder)
{
    SetCurrentDirectoryW(L"C:\\windows");
    const String command = SystemTestHelperCommand(L"cwd-is C:\\windows\\system32");
    // The inherited folder is C:\windows, so a match with system32 has to come from the third
    // argument, both with and without RunInProgramFolder.
    EXPECT_EQ(0u, RunProcess(command, RunWait | RunInProgramFolder, String(L"C:\\windows\\system32")));
    EXPECT_EQ(0u, RunProcess(command, RunWait, String(L"C:\\windows\\system32")));
}

TEST(RunProcess, HandlesAreInheritedOnlyWithFlag0x200)
{
    // Inheritance takes two consents: the handle must be marked inheritable here, and the process
    // must be created with inheritance on. Marking the handle leaves the RunProcess flag as the
    // sole difference between the two calls.
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    // A manual-reset event that starts unsignalled: the checks below can poll it without changing
    // its state.
    const HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, event);
    String arguments;
    // An inherited handle has the same value in the child, so passing the number as text is
    // enough.
    arguments.FormatW(L"handle %lu", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(event)));
    const String command = SystemTestHelperCommand(arguments.DataW());
    EXPECT_EQ(1u, RunProcess(command, RunWait));
    // The zero timeout polls. Still unsignalled means that the first child could not reach the
    // event; after the second child it is signalled.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
    EXPECT_EQ(0u, RunProcess(command, RunWait | RunInheritHandles));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(event, 0));
    CloseHandle(event);
}

// A plain int is enough, because Windows calls a window procedure on the thread that created the
// window, here the test's own.
int dispatchedMessages = 0;

LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counting a single message number keeps the messages sent during window creation out of the
    // total.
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
    // A message-only window is never shown but still receives posted messages, which is all the
    // test needs.
    const HWND window =
        CreateWindowW(L"PalisadeRunProcessTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    dispatchedMessages = 0;

    // The child outlives the first 75 ms slice of the wait.
    const String command = SystemTestHelperCommand(L"pause 400");
    // One message serves both calls. The first wait leaves it in the queue, so the count stays 0;
    // the second wait, with RunDispatchMessages, delivers that same message and the count becomes
    // 1. Swapping the calls would break both checks.
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_EQ(0u, RunProcess(command, RunWait));
    EXPECT_EQ(0, dispatchedMessages);
    EXPECT_EQ(0u, RunProcess(command, RunWait | RunDispatchMessages));
    EXPECT_EQ(1, dispatchedMessages);
    DestroyWindow(window);
}

TEST(TerminateProcessOf, EndsTheGivenProcessWithTheExitCode)
{
    // Not const, because CreateProcessW may write into the command line buffer it is given.
    String command = SystemTestHelperCommand(L"sleep");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, command.PtrAtW(0), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    EXPECT_TRUE(TerminateProcessOf(process.hProcess, 9));
    // Termination completes asynchronously, so the exit code is read after the wait; earlier it
    // could still be STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(9u, exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST(TerminateProcessOfDeathTest, NullMeansTheCurrentProcess)
{
    // The statement runs in a separate process, so ending the current process with code 7 does not
    // end the test run.
    EXPECT_EXIT(TerminateProcessOf(nullptr, 7), testing::ExitedWithCode(7), "");
}

}  // namespace
