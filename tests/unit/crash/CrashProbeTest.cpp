// The installer's crash routine in a real fault: the probe program installs
// the handler as the engine does and faults on purpose, headless (where the
// crash dialog cannot show and the fault goes on to the system).
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/crash/ProbeRun.h"

namespace {

// Runs the probe program as a child process, once for each kind of fault, and judges it from
// outside by its exit code and by the Install.LOG it leaves in the installation folder. Faults
// that reach the crash routine must leave a full report there and end the probe with the
// exception's own code. A worker's fault and a breakpoint must leave no log at all. The folder
// name mixes scripts and shell characters, so each run also takes the path through the command
// line.
const wchar_t* const kFolderName = L"Ĳssel Café 東京 & % ^ ( ) ! ' ;";

class CrashProbeTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        installDir_ = Std(In(kFolderName));
        ASSERT_TRUE(CreateDirectoryW(installDir_.c_str(), nullptr));
    }

    ProgramResult Probe(const wchar_t* fault)
    {
        return RunProgram(ProbeCommandLine(WindowsPath(PALISADE_CRASH_PROBE).c_str(), fault, installDir_));
    }

    // The last two tests count on the text "<missing>" coming back when there is no log.
    std::string InstallLog() const { return ReadFixture(String((installDir_ + L"\\Install.LOG").c_str())); }

    std::wstring installDir_;
};

struct ThreadLine {
    unsigned long thread = 0;
    unsigned long mainThread = 0;
};

// Both numbers stay 0 when the line is absent or cannot be parsed. Callers must check mainThread
// for 0 before comparing the two, or a missing line would look like a fault on the main thread.
ThreadLine ReadThreadLine(const std::string& report)
{
    ThreadLine line;
    const size_t at = report.find("\r\nThread ID: ");
    if (at != std::string::npos)
        std::sscanf(report.c_str() + at, "\r\nThread ID: %lu  Main Thread: %lu", &line.thread,
                    &line.mainThread);
    return line;
}

}  // namespace

TEST_F(CrashProbeTest, EachFaultLeavesItsReportInTheInstallationLog)
{
    const std::string product = "\r\n\r\nProduct: Palisade Setup \r\nException code: ";
    const struct {
        const wchar_t* fault;
        DWORD code;
        std::string start;
        std::string afterAddress;
        bool onMainThread;
    } cases[] = {
        {L"null-write", 0xC0000005, "Exception: Illegal memory access." + product + "C0000005\r\nAddress: ",
         "\r\nModule: crash_probe.exe\r\nRead/write: write\r\nMemory address: 00000000\r\nThread ID: ", true},
        {L"divide", 0xC0000094, "Exception: Integer divide by zero." + product + "C0000094\r\nAddress: ",
         "\r\nModule: crash_probe.exe\r\nThread ID: ", true},
        {L"overflow", 0xC00000FD, "Exception: Stack overflow." + product + "C00000FD\r\nAddress: ",
         "\r\nModule: crash_probe.exe\r\nThread ID: ", true},
        {L"thread", 0xC0000005, "Exception: Illegal memory access." + product + "C0000005\r\nAddress: ",
         "\r\nModule: crash_probe.exe\r\nRead/write: write\r\nMemory address: 00000000\r\nThread ID: ",
         false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.fault, entry.fault + wcslen(entry.fault)));
        // All cases share one folder, so a log left by the previous fault could otherwise pass for
        // this one's.
        DeleteFileW((installDir_ + L"\\Install.LOG").c_str());
        const ProgramResult result = Probe(entry.fault);
        ASSERT_TRUE(result.started);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, entry.code) << std::hex << result.exitCode;

        const std::string log = InstallLog();
        EXPECT_EQ(log.rfind("Installation log for: ", 0), 0u) << log;
        EXPECT_NE(log.find("\r\nCopying the probe's files\r\n"), std::string::npos) << log;
        // The crash section must follow the failure summary heading directly, with the report
        // starting on the line after the crash notice.
        EXPECT_NE(log.find("\r\n*** FAILURE SUMMARY ***\r\n\r\n\r\nINSTALLER CRASHED!\r\n" + entry.start),
                  std::string::npos)
            << log;

        const std::string report = ReportOfLog(log);
        ASSERT_EQ(report.rfind(entry.start, 0), 0u) << report;
        // The fault address changes with each build of the probe, so only its width is checked:
        // the text after it must begin exactly eight characters past the end of start.
        EXPECT_EQ(report.find(entry.afterAddress), entry.start.size() + 8) << report;
        const ThreadLine threads = ReadThreadLine(report);
        EXPECT_NE(threads.mainThread, 0u);
        EXPECT_EQ(threads.thread == threads.mainThread, entry.onMainThread) << report;
        for (const char* section :
             {"\r\nOS: ", "\r\nIE: ", "\r\nLocale: 0x",
              "\r\n\r\nCPU Registers:\r\nFlags: ", "\r\n\r\nModules:\r\n", "\r\nCall Stack:\r\n"})
            EXPECT_NE(report.find(section), std::string::npos) << section << "\n" << report;
        const std::string stack = report.substr(report.find("\r\nCall Stack:\r\n"));
        // Call stack lines give the module in capitals, unlike the Module line above.
        EXPECT_NE(stack.find(" CRASH_PROBE.EXE"), std::string::npos) << stack;
        EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    }
}

TEST_F(CrashProbeTest, AWorkerThreadsFaultEndsOnlyThatThread)
{
    const ProgramResult result = Probe(L"worker");
    ASSERT_TRUE(result.started);
    // The probe returns 0 only if the worker started and then counted as finished; it uses 3 and 4
    // for the other outcomes.
    EXPECT_EQ(result.exitCode, 0u);
    // The probe had already opened its temporary log, so the missing Install.LOG shows that no
    // crash report was written.
    EXPECT_EQ(InstallLog(), "<missing>");
}

TEST_F(CrashProbeTest, ABreakpointIsLeftToTheSystem)
{
    const ProgramResult result = Probe(L"breakpoint");
    ASSERT_TRUE(result.started);
    // The system ends the process with the breakpoint's own exception code, because the filter
    // passes this one on without calling the routine.
    EXPECT_EQ(result.exitCode, 0x80000003u) << std::hex << result.exitCode;
    EXPECT_EQ(InstallLog(), "<missing>");
}
