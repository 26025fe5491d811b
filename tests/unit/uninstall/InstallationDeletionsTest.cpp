// The installation's conditional deletions as the script gives them: the
// entries of the installation phase, their patterns taken from the
// installation directory, every outcome in the installation log, the
// restart need, and the corrupt-installer end for a date that is none.
#include "uninstall/InstallationDeletions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Fatal.h"
#include "core/FileErrors.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "tests/support/PendingList.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/HeldFile.h"
#include "tests/unit/uninstall/InstallationLogText.h"
#include "uninstall/ConditionalDeletion.h"

namespace {

// Entries are appended to the script that the whole process shares, and they run in the order in
// which they were added.
void AddEntry(const char* pattern, int kind, const char* value, int flags)
{
    format::ConditionalDeletion entry;
    entry.pattern = pattern;
    entry.conditionKind = static_cast<uint8_t>(kind);
    entry.conditionValue = value;
    entry.flags = static_cast<uint8_t>(flags);
    Installation().script.conditionalDeletions.push_back(entry);
}

// The log is narrow text, and patterns are given narrow too, so wide test paths are converted
// before they are used or compared.
std::string Narrow(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow);
    return StdNarrow(narrow);
}

// The need for a restart is one bit among the script's product flags, so the code under test
// reports it by changing the script itself.
bool RestartNeeded()
{
    return (Installation().script.productFlags & format::product_flag::RestartNeeded) != 0;
}

class InstallationDeletionsTest : public TestFolder {};

// Tests whose deletions wait for the next start, in the system's list.
class ScheduledDeletionsTest : public InstallationDeletionsTest {
protected:
    void TearDown() override
    {
        // Done before the base class tears down, while Folder() can still name the pairs to take
        // out.
        pending::RemovePairsIn(Std(Folder()));
        InstallationDeletionsTest::TearDown();
    }

    pending::ListLock lock;
};

TEST_F(InstallationDeletionsTest, PatternsAreTakenFromTheInstallationDirectory)
{
    InstallationLogText log(Folder());
    ASSERT_TRUE(CreateDirectoryW(In(L"old").DataW(), nullptr));
    WriteFixture(In(L"old\\a.bak"), "a");
    WriteFixture(In(L"old\\b.txt"), "b");
    WriteFixture(In(L"readme.old"), "r");
    AddEntry("old\\*.bak", 0, "", DeletionAtInstallation);
    // A relative pattern and one that spells out %InstallDir% must lead to the same folder.
    AddEntry("%InstallDir%\\readme.old", 0, "", DeletionAtInstallation);

    RunConditionalDeletions();
    // A line logged afterwards makes the end of the block visible: exactly one empty line has to
    // separate the two.
    LogLine("next phase");

    EXPECT_FALSE(Exists(In(L"old\\a.bak")));
    EXPECT_TRUE(Exists(In(L"old\\b.txt")));
    EXPECT_FALSE(Exists(In(L"readme.old")));
    EXPECT_FALSE(RestartNeeded());
    // The expected text is one joined string, so the lines must follow each other directly. A line
    // about b.txt between them would fail the test.
    EXPECT_TRUE(
        HasInOrder(log.Text(), {"Deleted file: " + Narrow(In(L"old\\a.bak")) + "\r\n" +
                                "Deleted file: " + Narrow(In(L"readme.old")) + "\r\n\r\nnext phase\r\n"}));
}

TEST_F(InstallationDeletionsTest, OnlyEntriesOfTheInstallationRun)
{
    WriteFixture(In(L"at-uninstall.txt"), "u");
    WriteFixture(In(L"no-phase.txt"), "n");
    String pathU = In(L"at-uninstall.txt");
    String pathN = In(L"no-phase.txt");
    AddEntry(Narrow(pathU).c_str(), 0, "", DeletionAtUninstallation);
    // A restart flag says how to delete, not when. Without DeletionAtInstallation the entry does
    // not belong to this phase.
    AddEntry(Narrow(pathN).c_str(), 0, "", DeletionAtRestartOnFailure);

    RunConditionalDeletions();

    EXPECT_TRUE(Exists(pathU));
    EXPECT_TRUE(Exists(pathN));
}

TEST_F(ScheduledDeletionsTest, RestartOnlyEntryIsScheduledAndNeedsARestart)
{
    InstallationLogText log(Folder());
    String file = In(L"in-use.dll");
    WriteFixture(file, "x");
    // The first flag selects the phase, the second skips the attempt to delete at once. The log
    // line therefore ends without an error text.
    AddEntry(Narrow(file).c_str(), 0, "", DeletionAtInstallation | DeletionAtRestartOnly);

    RunConditionalDeletions();
    LogLine("next phase");

    EXPECT_TRUE(Exists(file));
    EXPECT_TRUE(RestartNeeded());
    EXPECT_EQ(pending::TailFrom(pending::Read(), Std(Folder())),
              (std::vector<std::wstring>{L"\\??\\" + Std(file), L""}));
    EXPECT_TRUE(HasInOrder(log.Text(), {"File \"" + Narrow(file) +
                                        "\" will be deleted after rebooting.\r\n\r\nnext phase\r\n"}));
}

// One combination of flags for the held file. The two log parts enclose the path: for "None" the
// line reads Failed to delete file "<path>": and then the system's error text.
struct LockedCase {
    const char* name;
    int flags;
    bool restartNeeded;     // and a pair (file, nothing) waits for the next start
    const char* logBefore;  // the log line: this, the path,
    const char* logAfter;   // this, and the error text
};

// googletest finds this overload by the type and prints the name in place of the structure's raw
// bytes.
void PrintTo(const LockedCase& c, std::ostream* out)
{
    *out << c.name;
}

class LockedFileTest : public ScheduledDeletionsTest, public testing::WithParamInterface<LockedCase> {};

TEST_P(LockedFileTest, OutcomeByFlags)
{
    const LockedCase& c = GetParam();
    InstallationLogText log(Folder());
    String file = In(L"locked.dll");
    WriteFixture(file, "x");
    HeldFile held(file);
    ASSERT_TRUE(held.IsHeld());
    // The case adds only its restart flag; the phase flag is common to all cases, as the entry
    // would not run without it.
    AddEntry(Narrow(file).c_str(), 0, "", DeletionAtInstallation | c.flags);

    RunConditionalDeletions();
    LogLine("next phase");

    EXPECT_EQ(RestartNeeded(), c.restartNeeded);
    std::vector<std::wstring> scheduled;
    if (c.restartNeeded)
        scheduled = {L"\\??\\" + Std(file), L""};
    EXPECT_EQ(pending::TailFrom(pending::Read(), Std(Folder())), scheduled);
    EXPECT_TRUE(HasInOrder(log.Text(),
                           {c.logBefore + Narrow(file) + c.logAfter +
                            StdNarrow(SystemErrorText(ERROR_SHARING_VIOLATION)) + "\r\n\r\nnext phase\r\n"}));
    // A file that could not be deleted is only logged. It does not count as a failure of the
    // installation, even when nothing was scheduled.
    EXPECT_FALSE(HasFailures());
}

INSTANTIATE_TEST_SUITE_P(Flags, LockedFileTest,
                         testing::Values(LockedCase{"RestartOnFailure", DeletionAtRestartOnFailure, true,
                                                    "File \"", "\" will be deleted after rebooting: "},
                                         LockedCase{"None", 0, false, "Failed to delete file \"", "\": "}),
                         [](const testing::TestParamInfo<LockedCase>& info) {
                             // The name becomes part of the test's name, as in
                             // Flags/LockedFileTest.OutcomeByFlags/None, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// A death test compares its pattern with the child's standard error, so the fatal message is sent
// there. It is flushed at once because the process is about to end.
void FatalToStderr(const wchar_t* message)
{
    std::fputws(message, stderr);
    std::fflush(stderr);
}

TEST_F(InstallationDeletionsTest, InvalidDateEndsWithCorruptInstallerError65)
{
    WriteFixture(In(L"dated.txt"), "d");
    // The file exists and kind 2 compares dates, so the value has to be read as one, which fails.
    AddEntry("dated.txt", 2, "no date at all", DeletionAtInstallation);
    Sequence().installDir = Folder();
    SetWideFatalMessageHandler(&FatalToStderr);
    // On Windows googletest runs this in a child process that repeats the test up to here, so the
    // handler and the entry are set there as well. The test process itself carries on.
    EXPECT_EXIT(RunConditionalDeletions(), testing::ExitedWithCode(1), "Error code: 65");
    // The run ends before the file is touched: an unreadable condition must not count as one that
    // is met.
    EXPECT_TRUE(Exists(In(L"dated.txt")));
}

// The date is read for a file that matches; without one the entry does nothing.
TEST_F(InstallationDeletionsTest, InvalidDateWithoutMatchesIsNotRead)
{
    // "25:00" is no valid time and would end the run as above if any file matched the pattern.
    AddEntry("missing.txt", 3, "25:00", DeletionAtInstallation);
    Sequence().installDir = Folder();
    RunConditionalDeletions();
    EXPECT_FALSE(HasFailures());
}

}  // namespace
