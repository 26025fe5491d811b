/*
 * Runs real batch files through RunBatch and checks the file's bytes, the captured output, the log
 * and the cleanup. Because the batch file is gone after a run, a batch can copy itself into
 * outDir_ with CopySelf, and Copy reads that copy back. LogContent reads the temporary log. Other
 * tests break one step at a time, such as a missing interpreter or a blocked file name, and check
 * what is reported and what is left behind.
 */
#include "integration/BatchRunner.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/SystemFolders.h"
#include "integration/BatchFileText.h"
#include "integration/CommandInterpreter.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/TemporaryLog.h"
#include "session/Variables.h"
#include "tests/unit/core/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters outside code page 1252 become "?". The bytes match those of a batch file written in
// the Western code page.
std::string Narrow(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, 1252, "?");
    return StdNarrow(narrow);
}

// Gives the bytes a folder name has inside a batch file written as UTF-8.
std::string Utf8(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, 65001);
    return StdNarrow(narrow);
}

// The variable lines as the interpreter must read them, for ASCII values.
std::string VariableLines()
{
    const std::string lines = Narrow(BatchVariableLines());
    // Guards the expected texts: if the lines came back empty, comparisons built from them would
    // prove nothing about the variables.
    EXPECT_NE(lines.find("SET Bits="), std::string::npos);
    return lines;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each test installs into a folder of its own and collects what its batches
// leave behind in a second one.
class BatchRunnerTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        installDir_ = In(L"install");
        outDir_ = In(L"out");
        ASSERT_TRUE(CreateDirectoryW(installDir_.DataW(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(outDir_.DataW(), nullptr));
        Sequence().installDir = installDir_;
        Installation().automaticMode = false;
        // COMSPEC belongs to the whole process and some tests change it, so its value is kept here
        // for TearDown to put back.
        ASSERT_GT(GetEnvironmentVariableW(L"COMSPEC", comspec_, MAX_PATH), 0u);
        ASSERT_TRUE(OpenTemporaryLog());
    }

    void TearDown() override
    {
        DiscardTemporaryLog();
        SetEnvironmentVariableW(L"COMSPEC", comspec_);
        TestFolder::TearDown();
    }

    // A command that keeps a copy of the running batch file.
    std::string CopySelf() const { return "copy \"%~f0\" \"" + Narrow(outDir_) + "\\copy.bat\" >nul\r\n"; }
    // Works only after a batch that contained CopySelf has run.
    std::string Copy() const { return ReadFixture(CombineW(outDir_, String(L"copy.bat"))); }

    std::string LogContent()
    {
        const String path = In(L"log.txt");
        {
            // The inner scope ends the life of copy before the file is read back.
            BlockFile copy;
            EXPECT_EQ(copy.Open(path, BlockFile::WideName | BlockFile::CreateOrTruncate), FileOk);
            CopyTemporaryLogTo(copy);
        }
        return ReadFixture(path);
    }

    // True if either the batch file or the capture file is there, so a false result shows that
    // both were cleaned up.
    bool BatchFilesIn(const String& folder) const
    {
        return Exists(CombineW(folder, String(kBatchFileName))) ||
               Exists(CombineW(folder, String(kBatchCaptureFileName)));
    }

    String installDir_;
    String outDir_;
    wchar_t comspec_[MAX_PATH];
};

TEST_F(BatchRunnerTest, AsciiBatchIsWesternWithTheVariablesAndItsOutputLandsInTheLog)
{
    // The text has a lone line feed and no final line end, so the copy also shows that line ends
    // are normalised on the way into the file.
    const std::string commands = CopySelf() + "echo Batch says hello\necho %ProductName%-%InstallDir%";
    ASSERT_TRUE(RunBatch(String(commands.c_str()), true, "Pre-Installation Batch"));

    EXPECT_EQ(Copy(), "@chcp 1252 >nul\r\n@echo off\r\n" + VariableLines() + CopySelf() +
                          "echo Batch says hello\r\necho %ProductName%-%InstallDir%\r\n");
    // The batch holds the variable names, and the log must show their values: the interpreter
    // expanded them from the SET lines. One empty line closes the captured output.
    const std::string log = LogContent();
    EXPECT_EQ(log, "\r\nRunning Pre-Installation Batch...\r\nBatch says hello\r\n" +
                       Narrow(VariableValue(L"ProductName")) + "-" + Narrow(installDir_) + "\r\n\r\n");
    EXPECT_FALSE(BatchFilesIn(installDir_));
}

TEST_F(BatchRunnerTest, NonAsciiBatchIsUtf8AfterCodePage65001)
{
    // The byte E9 in the commands is the Western "é", and the file must hold it as C3 A9. The
    // blank or dot after "\xE9" also ends the hex escape in the literal.
    const std::string commands =
        CopySelf() + "echo caf\xE9 > \"" + Narrow(outDir_) + "\\caf\xE9.txt\"\r\necho done";
    // The interpreter's own reading of the UTF-8 text is the console's business;
    // here the file's bytes and the captured output count.
    ASSERT_TRUE(RunBatch(String(commands.c_str()), true, "Post-Installation Batch"));

    // The folder name is expected in UTF-8 too, since the whole file has one encoding.
    EXPECT_EQ(Copy(), "@chcp 65001 >nul\r\n@echo off\r\n" + VariableLines() + CopySelf() +
                          "echo caf\xC3\xA9 > \"" + Utf8(outDir_) + "\\caf\xC3\xA9.txt\"\r\necho done\r\n");
    EXPECT_TRUE(Contains(LogContent(), "\r\nRunning Post-Installation Batch...\r\ndone\r\n\r\n"));
    EXPECT_FALSE(BatchFilesIn(installDir_));
}

TEST_F(BatchRunnerTest, PauseLinesGoInAutomaticModeAndWhenHidden)
{
    const std::string commands = CopySelf() + "pause\r\n @PAUSE\r\necho after";
    const std::string expected =
        "@chcp 1252 >nul\r\n@echo off\r\n" + VariableLines() + CopySelf() + "echo after\r\n";

    // First the batch is hidden without automatic mode, then automatic mode is on without hiding.
    // Either alone must remove the pause lines, as a pause that nobody can answer would hold up
    // the run.
    ASSERT_TRUE(RunBatch(String(commands.c_str()), true, nullptr));
    EXPECT_EQ(Copy(), expected);

    Installation().automaticMode = true;
    ASSERT_TRUE(RunBatch(String(commands.c_str()), false, nullptr));
    EXPECT_EQ(Copy(), expected);
}

TEST_F(BatchRunnerTest, WithoutCaptionNothingIsLogged)
{
    // With a null caption even the "Running" line is left out, although the batch does run.
    ASSERT_TRUE(RunBatch(String("echo not captured"), true, nullptr));
    EXPECT_EQ(LogContent(), "");
}

TEST_F(BatchRunnerTest, EmptyOutputAddsOnlyTheRunningLine)
{
    ASSERT_TRUE(RunBatch(String("rem nothing to say\r\n"), true, "Reinstall Batch"));
    // The empty line that closes captured output is missing here, because there was no output to
    // close.
    EXPECT_EQ(LogContent(), "\r\nRunning Reinstall Batch...\r\n");
}

TEST_F(BatchRunnerTest, EmptyTextSucceedsAtOnce)
{
    // The caption is given, yet the log stays empty: the call ends before the "Running" line is
    // written.
    EXPECT_TRUE(RunBatch(String(), true, "Upgrade Batch"));
    EXPECT_EQ(LogContent(), "");
}

TEST_F(BatchRunnerTest, WithoutInstallationFolderTheBatchRunsInTheTemporaryFolder)
{
    Sequence().installDir = In(L"not yet created");
    const std::string commands = "cd > \"" + Narrow(outDir_) + "\\cwd.txt\"\r\n" + CopySelf();
    ASSERT_TRUE(RunBatch(String(commands.c_str()), true, "Pre-Installation Batch"));

    // Both paths are brought to one form before they are compared. The "cd" output ends with a
    // line break, the temporary folder's name may end with a separator, and either one may use
    // short names.
    String temp = TempFolderW();
    StripTrailingSeparatorW(temp);
    String cwd(ReadFixture(CombineW(outDir_, String(L"cwd.txt"))).c_str());
    cwd.TrimRight();
    String cwdW;
    String::MultiToWide(cwd.Data(), cwd.Length(), cwdW);
    EXPECT_TRUE(SamePathW(LongPathNameW(cwdW), LongPathNameW(temp))) << cwd.Data();
    EXPECT_FALSE(BatchFilesIn(temp));
    // Falling back to the temporary folder must not create the installation folder as a side
    // effect.
    EXPECT_FALSE(Exists(Sequence().installDir));
}

TEST_F(BatchRunnerTest, ValuesWithCommandCharactersReachTheBatchAsTheyStand)
{
    Sequence().installDir = In(L"Tom & Jerry 100% (x)");
    ASSERT_TRUE(CreateDirectoryW(Sequence().installDir.DataW(), nullptr));
    // The "set" command prints the value without parsing it again, so "&" in it does no harm here.
    // The SET line wrote "100%%", which the interpreter read as "100%".
    const std::string commands = "set InstallDir> \"" + Narrow(outDir_) + "\\value.txt\"\r\n";
    ASSERT_TRUE(RunBatch(String(commands.c_str()), true, nullptr));
    EXPECT_EQ(ReadFixture(CombineW(outDir_, String(L"value.txt"))),
              "InstallDir=" + Narrow(Sequence().installDir) + "\r\n");
    EXPECT_FALSE(BatchFilesIn(Sequence().installDir));
}

// The interpreter must run exactly the batch file, whatever the folder's
// names hold: "a&echo&b" is its own short name, and an unquoted command
// would run "a", "echo" and "b\SETUPBAT.BAT" instead.
TEST_F(BatchRunnerTest, FoldersWithCommandCharactersRunTheBatchAndCaptureItsOutput)
{
    const wchar_t* folders[] = {L"a&echo&b", L"R&D Tools", L"50% off ^ (x) ! ' ; y", L"a b;c"};
    for (const wchar_t* name : folders) {
        Sequence().installDir = In(name);
        ASSERT_TRUE(CreateDirectoryW(Sequence().installDir.DataW(), nullptr));
        ASSERT_TRUE(OpenTemporaryLog());
        const std::string marker = Narrow(outDir_) + "\\ran.txt";
        // There is no blank before ">", since echo would write it to the file and "ran\r\n" would
        // no longer match.
        const std::string commands = "echo ran> \"" + marker + "\"\r\necho captured line\r\n";
        EXPECT_TRUE(RunBatch(String(commands.c_str()), true, "Post-Installation Batch"))
            << Narrow(String(name));
        EXPECT_EQ(ReadFixture(CombineW(outDir_, String(L"ran.txt"))), "ran\r\n") << Narrow(String(name));
        EXPECT_TRUE(Contains(LogContent(), "captured line\r\n")) << Narrow(String(name));
        EXPECT_FALSE(BatchFilesIn(Sequence().installDir)) << Narrow(String(name));
        // The marker file and the log are dropped after each folder, so that one pass cannot
        // satisfy the checks of the next.
        DeleteFileW(CombineW(outDir_, String(L"ran.txt")));
        DiscardTemporaryLog();
    }
}

TEST_F(BatchRunnerTest, MissingInterpreterIsLogged)
{
    ASSERT_TRUE(SetEnvironmentVariableW(L"COMSPEC", L"C:\\no such folder\\cmd.exe"));
    // The missing program is noticed and its path logged. The call returns false, and neither file
    // is left in the folder.
    EXPECT_FALSE(RunBatch(String("echo never"), true, "Pre-Installation Batch"));
    EXPECT_EQ(
        LogContent(),
        "\r\nRunning Pre-Installation Batch...\r\nThe CLI C:\\no such folder\\cmd.exe does not exist!\r\n");
    EXPECT_FALSE(BatchFilesIn(installDir_));
}

TEST_F(BatchRunnerTest, UnwritableBatchFileIsReported)
{
    // A folder with the batch file's name makes it impossible to create the file.
    const String blocker = CombineW(installDir_, String(kBatchFileName));
    ASSERT_TRUE(CreateDirectoryW(blocker.DataW(), nullptr));
    Installation().automaticMode = true;
    EXPECT_FALSE(RunBatch(String("echo never"), true, nullptr));
    // The caption is null, yet the failure is logged. Only the start of the log is compared.
    EXPECT_EQ(LogContent().rfind("Unable to create batch file \"" + Narrow(blocker) + "\".\r\n\r\n", 0), 0u)
        << LogContent();
}

TEST_F(BatchRunnerTest, InterpreterThatCannotStartIsReportedAndTheFilesGo)
{
    // The file exists, so this is not the missing interpreter case: starting it is what fails,
    // because its content is not a program. Both batch files must still be removed.
    const String fake = In(L"fake-cmd.exe");
    WriteFixture(fake, "not a program");
    ASSERT_TRUE(SetEnvironmentVariableW(L"COMSPEC", fake.DataW()));
    Installation().automaticMode = true;
    EXPECT_FALSE(RunBatch(String("echo never"), true, "Pre-Installation Batch"));
    const std::string log = LogContent();
    EXPECT_TRUE(
        Contains(log, "Unable to launch batch file \"" + Narrow(installDir_) + "\\SETUPBAT.BAT\".\r\n\r\n"))
        << log;
    EXPECT_FALSE(BatchFilesIn(installDir_));
}

TEST_F(BatchRunnerTest, CaptureFileThatCannotBeCreatedLeavesTheOutputUncaptured)
{
    const String blocker = CombineW(installDir_, String(kBatchCaptureFileName));
    ASSERT_TRUE(CreateDirectoryW(blocker.DataW(), nullptr));
    // A capture file that cannot be created is not fatal. The batch still runs and the call
    // succeeds; only its output is missing from the log.
    ASSERT_TRUE(RunBatch(String((CopySelf() + "echo uncaptured").c_str()), true, "Post-Installation Batch"))
        << LogContent();
    EXPECT_EQ(LogContent().rfind("\r\nRunning Post-Installation Batch...\r\n"
                                 "Failed to create batch output capture file.  ",
                                 0),
              0u);
    EXPECT_TRUE(Contains(Copy(), "echo uncaptured\r\n"));
    // BatchFilesIn would not do here, since it would find the blocking folder under the capture
    // file's name.
    EXPECT_FALSE(Exists(CombineW(installDir_, String(kBatchFileName))));
}

TEST(CommandInterpreter, IsComspecElseCmdInTheSystemFolder)
{
    wchar_t comspec[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"COMSPEC", comspec, MAX_PATH), 0u);
    EXPECT_EQ(Std(CommandInterpreterPath()), comspec);

    // A null value deletes the variable, which forces the fallback to cmd.exe in the system
    // folder. This test has no fixture, so it puts COMSPEC back itself at the end.
    ASSERT_TRUE(SetEnvironmentVariableW(L"COMSPEC", nullptr));
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(Std(CommandInterpreterPath()), std::wstring(system) + L"\\cmd.exe");
    SetEnvironmentVariableW(L"COMSPEC", comspec);
}

}  // namespace
