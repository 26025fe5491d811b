// The installer's crash routine on a display: the probe faults, its crash
// dialog shows the report that Install.LOG holds, "Copy Report" puts it on
// the clipboard, and "Exit" ends the probe with the fault's code.
#include "tests/unit/core/TestFolder.h"
#include "tests/support/CrashDialog.h"
#include "tests/unit/crash/ProbeRun.h"
#include "ui/resources/ExceptionDlg.h"

namespace {

// Starts the probe program once for each fault, finds its crash dialog from this process and
// compares the shown report with the one in Install.LOG. It then copies the report, presses Exit
// and checks that the probe ends with the fault's code. The fixture makes the installation folder
// that the probe writes its log to.
class CrashProbeGuiTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        installDir_ = Std(In(L"Ĳssel Café 東京 & % ^ ( ) ! ' ;"));
        ASSERT_TRUE(CreateDirectoryW(installDir_.c_str(), nullptr));
    }

    std::wstring installDir_;
};

}  // namespace

TEST_F(CrashProbeGuiTest, TheDialogShowsTheLoggedReportAndCopiesIt)
{
    SilenceDebuggerBox();
    const struct {
        const wchar_t* fault;
        DWORD code;
        const char* start;
    } cases[] = {
        {L"null-write", 0xC0000005, "Exception: Illegal memory access.\r\n"},
        {L"overflow", 0xC00000FD, "Exception: Stack overflow.\r\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.fault, entry.fault + wcslen(entry.fault)));
        const std::wstring logPath = installDir_ + L"\\Install.LOG";
        // Both runs use the same folder, so the old log must go or the second run could be
        // compared with the first one's report.
        DeleteFileW(logPath.c_str());
        StartedProgram probe = StartProgram(
            ProbeCommandLine(WindowsPath(PALISADE_CRASH_PROBE).c_str(), entry.fault, installDir_));
        ASSERT_NE(probe.process, nullptr);

        const HWND dialog = WaitForCrashDialog(probe.processId);
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            // The log is read while the dialog is still open, so the report has to be on disk
            // before the dialog appears.
            const std::string report = ReportOfLog(ReadFixture(String(logPath.c_str())));
            EXPECT_EQ(report.rfind(entry.start, 0), 0u) << report;
            EXPECT_EQ(ControlTextA(dialog, IDC_CRASH_REPORT), report);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_CRASH_INFORM_US)));

            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            CloseClipboard();
            for (int press = 0; press < 2; ++press)
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CRASH_COPY_REPORT, BN_CLICKED), 0);
            EXPECT_EQ(ClipboardText(), report);
            // This is posted and not sent, so the test does not wait for a reply from a process
            // that is about to end.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CRASH_EXIT, BN_CLICKED), 0);
        }
        const DWORD exitCode = AwaitExit(probe, 30000);
        EXPECT_EQ(exitCode, entry.code) << std::hex << exitCode;
    }
}
