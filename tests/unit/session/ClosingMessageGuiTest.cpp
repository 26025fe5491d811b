// The closing message of the installation log on a display: a helper thread
// reads each message box of this process like a user would and presses a
// button; the log is written and, on request, opened in a viewer.
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "tests/unit/core/TestFolder.h"

#include "format/ProductFlags.h"
#include "session/StringTable.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct SeenBox {
    std::wstring caption;
    std::wstring text;
    // True when the box has a No button, which tells the question about the log from a plain
    // message.
    bool hasNoButton = false;
};

// A null window, as GetDlgItem returns for a missing control, gives an empty string because the
// buffer starts zeroed. Text beyond 1023 characters is cut.
std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// Answers every message box of this process with one button.
class MessageBoxUser {
public:
    explicit MessageBoxUser(int button) : button_(button), thread_([this] { Watch(); }) {}

    // The thread works on this object's members, so it must have ended before they are destroyed.
    // It notices stop_ after its current pass and sleep, about 50 ms at most.
    ~MessageBoxUser()
    {
        stop_ = true;
        thread_.join();
    }

    // Returns a copy made under the lock, since the helper thread may add another box at the same
    // time.
    std::vector<SeenBox> Seen()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

private:
    // Callback for EnumWindows. It returns TRUE in each case, so one pass looks at all top-level
    // windows.
    static BOOL CALLBACK Answer(HWND window, LPARAM parameter)
    {
        auto* user = reinterpret_cast<MessageBoxUser*>(parameter);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        // Message boxes are dialogs of the class #32770. The comparison with answered_ keeps a box
        // that is still closing from being recorded and answered a second time in the next pass.
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
            std::wstring(className) != L"#32770" || window == user->answered_)
            return TRUE;
        user->answered_ = window;
        SeenBox box{WindowText(window), WindowText(GetDlgItem(window, 0xFFFF)),
                    GetDlgItem(window, IDNO) != nullptr};
        {
            // The lock covers only the list, which the test's thread reads through Seen(). The
            // field answered_ needs none, as only the helper thread touches it once it runs.
            std::lock_guard<std::mutex> lock(user->mutex_);
            user->seen_.push_back(box);
        }
        // Posted only after the box is recorded. The call that shows the box returns after the
        // press, so a test that calls Seen() after FinishLog finds each answered box in the list.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(user->button_, BN_CLICKED), 0);
        return TRUE;
    }

    void Watch()
    {
        while (!stop_) {
            EnumWindows(Answer, reinterpret_cast<LPARAM>(this));
            Sleep(50);
        }
    }

    const int button_;
    std::atomic<bool> stop_{false};
    HWND answered_ = nullptr;
    std::mutex mutex_;
    std::vector<SeenBox> seen_;
    // Must stay the last member: members are initialised in the order of their declaration, and
    // the thread uses stop_, answered_, mutex_ and seen_ as soon as it starts.
    std::thread thread_;
};

struct ViewerSearch {
    std::wstring title;
    HWND found = nullptr;
};

// Looks at windows of all processes, unlike MessageBoxUser, because the viewer runs in a process
// of its own. FALSE ends the enumeration at the first match.
BOOL CALLBACK FindViewer(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<ViewerSearch*>(parameter);
    if (IsWindowVisible(window) && WindowText(window).find(search->title) != std::wstring::npos) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Waits up to 20 s for a visible window whose title holds title.
HWND WaitForWindowTitled(const std::wstring& title)
{
    ViewerSearch search{title};
    for (int tries = 0; tries < 400 && !search.found; ++tries) {
        EnumWindows(FindViewer, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(50);
    }
    return search.found;
}

// Ends the process by force, so no question from the viewer can hold up the test. The wait, up to
// 5 s, lets the process be gone before the test folder is cleaned up; it needs the SYNCHRONIZE
// right.
void CloseViewer(HWND viewer)
{
    DWORD process = 0;
    GetWindowThreadProcessId(viewer, &process);
    if (HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process)) {
        TerminateProcess(handle, 0);
        WaitForSingleObject(handle, 5000);
        CloseHandle(handle);
    }
}

class ClosingMessageGuiTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        ResetStringTable(1, 50);
        SetLanguageName(0, String(L"English"));
        SetLocalisedString(31, 0, String(L"Could not write:"));
        // The expected texts depend on both kinds of placeholder: <product> takes the name given
        // to SetPlaceholderValues, and %s takes the path of Install.LOG.
        SetLocalisedString(
            40, 0, String(L"Some parts of <product> could not be installed:\n%s\n\nView the log now?"));
        SetLocalisedString(41, 0, String(L"Installation Problems"));
        SetLocalisedString(42, 0, String(L"<product> has been installed successfully."));
        SetLocalisedString(43, 0, String(L"Installation Complete"));
        FinishStringTable();
        SetPlaceholderValues(String(L"Palisade Demo"), String(L"Palisade Demo"), String(L"C:\\windows"));
        ClearFailureSummary();

        InstallSettings& settings = Installation();
        // The settings, the sequence state and the failure summary are shared by the whole
        // process, so each test starts by resetting them.
        settings = InstallSettings();
        settings.productNameW = String(L"Palisade Demo");
        settings.script.productFlags = format::product_flag::AlwaysWriteInstallLog;
        Sequence() = SequenceState();
        // The product's folder is the test folder itself and no uninstall subfolder is set, so the
        // log lands directly in it, where LogPath() looks.
        Sequence().installDir = Folder();
        ASSERT_TRUE(OpenTemporaryLog());
        LogLine("Copying files... OK");
    }

    void TearDown() override
    {
        DiscardTemporaryLog();
        ClearFailureSummary();
        Sequence() = SequenceState();
        TestFolder::TearDown();
    }

    std::wstring LogPath() const { return Std(In(L"Install.LOG")); }

    void Fail()
    {
        // AddFailure records the current system error with the item, so the error has to be set
        // directly before it, with no other call between.
        SetLastError(ERROR_ACCESS_DENIED);
        AddFailure("C:\\Product\\locked.dll");
    }
};

TEST_F(ClosingMessageGuiTest, SuccessShowsTheCompletionMessage)
{
    // The user must exist before FinishLog, which blocks on its message box until somebody presses
    // a button.
    MessageBoxUser user(IDOK);
    // The second argument allows messages. The null page is enough because these settings lead to
    // a plain completion message and not to the summary page.
    FinishLog(false, true, nullptr);
    const std::vector<SeenBox> seen = user.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"Installation Complete");
    EXPECT_EQ(seen[0].text, L"Palisade Demo has been installed successfully.");
    EXPECT_FALSE(seen[0].hasNoButton);
    EXPECT_NE(ReadFixture(In(L"Install.LOG")).find("Copying files... OK"), std::string::npos);
}

TEST_F(ClosingMessageGuiTest, FailureAsksWithThePathAndNoLeavesTheLogClosed)
{
    Fail();
    MessageBoxUser user(IDNO);
    FinishLog(false, true, nullptr);
    const std::vector<SeenBox> seen = user.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"Installation Problems");
    EXPECT_EQ(seen[0].text, L"Some parts of Palisade Demo could not be installed:\n" + LogPath() +
                                L"\n\nView the log now?");
    EXPECT_TRUE(seen[0].hasNoButton);
    EXPECT_NE(ReadFixture(In(L"Install.LOG")).find("*** FAILURE SUMMARY ***"), std::string::npos);
}

// Wine knows no program for ".LOG": the viewer is notepad, started directly.
TEST_F(ClosingMessageGuiTest, YesOpensTheWrittenLogInAViewer)
{
    Fail();
    {
        MessageBoxUser user(IDYES);
        FinishLog(false, true, nullptr);
        ASSERT_EQ(user.Seen().size(), 1u);
    }
    // The viewer starts as a separate process and its window may appear some time after FinishLog
    // has returned, so the test polls for it.
    HWND viewer = WaitForWindowTitled(L"Install.LOG");
    ASSERT_NE(viewer, nullptr) << "no window shows Install.LOG";
    CloseViewer(viewer);
}

// Automatic mode, and the crash handler's call.
TEST_F(ClosingMessageGuiTest, WithoutMessagesNothingIsShownAndTheFailureIsStillWritten)
{
    // Without the flag a successful installation would write no log, so the file found below is
    // there because of the failure.
    Installation().script.productFlags = 0;
    Fail();
    // Each pass turns messages off in one way only: first automatic mode with messages allowed,
    // then normal mode with messages forbidden by the argument. Fail() is called once, so the
    // second pass also needs the recorded failure to outlast the first FinishLog.
    for (bool automaticMode : {true, false}) {
        SCOPED_TRACE(automaticMode ? "automatic mode" : "crash handler");
        // Removes the log of the pass before, which would otherwise satisfy the check on the
        // summary. In the first pass there is nothing to delete.
        DeleteFileW(In(L"Install.LOG").DataW());
        Installation().automaticMode = automaticMode;
        MessageBoxUser user(IDYES);
        FinishLog(false, automaticMode, nullptr);
        // An empty list proves that no box came up: one would have held FinishLog until the helper
        // had recorded and answered it.
        EXPECT_TRUE(user.Seen().empty());
        EXPECT_NE(ReadFixture(In(L"Install.LOG")).find("*** FAILURE SUMMARY ***"), std::string::npos);
    }
}

}  // namespace
