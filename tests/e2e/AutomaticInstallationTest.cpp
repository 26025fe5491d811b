// Installers crafted from the real engine image, run under Wine in automatic
// mode: what lands on disk, what the log says, which directory wins, and the
// exit code of every path.
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/CraftedInstaller.h"

#include "core/OsDescription.h"
#include "core/OsVersion.h"
#include "format/Codes.h"
#include "format/ProductFlags.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Runs crafted installers unattended and judges them by what they leave behind. A test first
// prepares folders, registry values and the script in contents_, then calls Install, then reads
// back the disk and sometimes Install.LOG. A refused run ends with exit code 1 and no box just as
// a successful one does, so Install's own checks cannot tell the two apart; the files and folders
// must. A clean run leaves no log by default, so tests that need one after such a run set
// AlwaysWriteInstallLog.
class AutomaticInstallation : public ProductInstallation {
protected:
    // Runs the installer with /a and the given switches; nothing may ask or
    // complain, and the run ends with exit code 1.
    void Install(const std::wstring& switches)
    {
        const ProgramResult run = Run(L"/a " + switches);
        EXPECT_EQ(run.exitCode, 1u);
        // Each box becomes a failure of its own, with its text. The text is narrowed character by
        // character, so only ASCII stays readable in the message.
        for (const SeenDialog& dialog : run.dialogs)
            ADD_FAILURE() << "unexpected box: " << std::string(dialog.text.begin(), dialog.text.end());
    }
};

TEST_F(AutomaticInstallation, FilesLandWithTheirContent)
{
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectInstalledIn(Path(L"app"));
}

// The command of /r runs once everything went well, and not after a failure.
TEST_F(AutomaticInstallation, LaunchOnExitRunsAfterACleanInstallation)
{
    // The value of /r stands in double quotes, so the quotes inside it are written as backticks;
    // the engine turns them back, and cmd.exe sees echo ran>"...launched.txt".
    Install(L"/d:\"" + Path(L"app") + L"\" /r:\"cmd.exe /c echo ran>`" + Path(L"launched.txt") + L"`\"");
    // The launched command runs on its own and may finish after the installer has ended, so the
    // file is waited for instead of being checked once.
    EXPECT_TRUE(AppearsWithin(Path(L"launched.txt"), 20000));
    EXPECT_FALSE(Exists(Path(L"app\\Install.LOG")));
}

// One file that cannot be written does not stop the others, but it forces a log and cancels the /r
// command.
TEST_F(AutomaticInstallation, FailedFileLeavesAFailureSummaryAndNoLaunch)
{
    std::filesystem::create_directories(Path(L"app"));
    ASSERT_TRUE(WriteWholeFile(Path(L"app\\data"), format::Bytes{'x'}));  // a file where a folder must go
    Install(L"/d:\"" + Path(L"app") + L"\" /r:\"cmd.exe /c echo ran>`" + Path(L"launched.txt") + L"`\"");
    // The first file still lands, which shows that the run went on around the failure.
    EXPECT_EQ(ReadWholeFile(Path(L"app\\readme.txt")), contents_.files[0].content);
    const std::string log = ReadText(Path(L"app\\Install.LOG"));
    EXPECT_NE(log.find("program.bin"), std::string::npos) << log;
    // The command is logged although it is not run, and with a real double quote where the switch
    // had a backtick.
    EXPECT_NE(log.find("Launch on exit: cmd.exe /c echo ran>\""), std::string::npos) << log;
    // An absence can only be shown by waiting: a single check right after the run would also pass
    // for a command that was merely slow to start.
    EXPECT_FALSE(AppearsWithin(Path(L"launched.txt"), 5000));
}

// The recorded folder wins over /d only while it exists; the next test has the same record without
// the folder.
TEST_F(AutomaticInstallation, PreviousInstallationFolderWinsOverTheCommandLine)
{
    std::filesystem::create_directories(Path(L"old"));
    RecordPreviousInstallation(Path(L"old"));
    Install(L"/d:\"" + Path(L"new") + L"\"");
    ExpectInstalledIn(Path(L"old"));
    // The folder of /d must not even be created, so the choice is settled before any folder is
    // made.
    EXPECT_FALSE(Exists(Path(L"new")));
}

TEST_F(AutomaticInstallation, MissingPreviousFolderLeavesTheCommandLineChoice)
{
    RecordPreviousInstallation(Path(L"old"));
    Install(L"/d:\"" + Path(L"new") + L"\"");
    ExpectInstalledIn(Path(L"new"));
    EXPECT_FALSE(Exists(Path(L"old")));
}

// One row of the table: the version being installed, the text of the registry value
// NoDowngradeBelow, flags added to the script, and whether files are expected to land.
struct DowngradeCase {
    const char* version;
    const wchar_t* floor;
    std::uint64_t extraFlags;
    bool installs;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// DowngradeCase; without it a failed case would be shown as raw bytes.
void PrintTo(const DowngradeCase& c, std::ostream* os)
{
    *os << c.version << " over a floor of \"" << std::string(c.floor, c.floor + wcslen(c.floor)) << "\"";
}

class DowngradeProtection : public AutomaticInstallation,
                            public ::testing::WithParamInterface<DowngradeCase> {};

// Below the floor the run ends silently before anything is written.
TEST_P(DowngradeProtection, RefusesOnlyVersionsBelowTheFloor)
{
    std::filesystem::create_directories(Path(L"old"));
    // With an existing recorded folder and no /d switch, both outcomes concern the same place,
    // old.
    RecordPreviousInstallation(Path(L"old"));
    WriteRegistryText(HKEY_LOCAL_MACHINE, UninstallKey(), L"NoDowngradeBelow", GetParam().floor);
    contents_.script.displayVersion = GetParam().version;
    // The log is forced so that its absence means something: without the flag an accepted, clean
    // run would leave no Install.LOG either.
    contents_.script.productFlags |= format::product_flag::AlwaysWriteInstallLog | GetParam().extraFlags;
    Install(L"");
    EXPECT_EQ(Exists(Path(L"old\\readme.txt")), GetParam().installs);
    EXPECT_EQ(Exists(Path(L"old\\Install.LOG")), GetParam().installs);
}

const DowngradeCase kDowngradeCases[] = {
    {"2.0", L"3.0", 0, false},
    {"2.9.9", L" 3.0 ", 0, false},
    {"2.0", L"3.0", format::product_flag::ErrorBoxesInAutomaticMode, false},
    {"3.0", L"3.0", 0, true},
    {"2.0", L"   ", 0, true},
};

// The cases are numbered by their position, 0 to 4, so inserting a row renumbers the ones after
// it.
INSTANTIATE_TEST_SUITE_P(Table, DowngradeProtection, ::testing::ValuesIn(kDowngradeCases));

TEST_F(AutomaticInstallation, DirectoryFromTheRegistryWinsOverTheCommandLine)
{
    std::filesystem::create_directories(Path(L"chosen"));
    WriteRegistryText(HKEY_CURRENT_USER, TestKey(), L"Folder", Path(L"chosen"));
    // A default directory may name a registry value as root, key and value name in one path; the
    // last part, Folder, is the value name.
    const std::wstring field = L"HKCU\\" + TestKey() + L"\\Folder";
    contents_.script.defaultInstallDir = std::string(field.begin(), field.end());
    Install(L"/d:\"" + Path(L"new") + L"\"");
    ExpectInstalledIn(Path(L"chosen"));
    EXPECT_FALSE(Exists(Path(L"new")));
}

// The registry value is deliberately not written here. A default directory that points to a
// missing value ends the run; /d does not step in as a fallback.
TEST_F(AutomaticInstallation, EmptyRegistryDirectoryEndsTheRun)
{
    const std::wstring field = L"HKCU\\" + TestKey() + L"\\Folder";
    contents_.script.defaultInstallDir = std::string(field.begin(), field.end());
    Install(L"/d:\"" + Path(L"new") + L"\"");
    EXPECT_FALSE(Exists(Path(L"new")));
}

TEST_F(AutomaticInstallation, CommandLineBatchesRunBeforeTheFilesAndAfterThem)
{
    // The conditions prove the order: /b1 writes its file only while readme.txt is absent, /b2
    // only once it is there. The name is relative, so /b2 also shows that the batch runs in the
    // installation folder.
    Install(L"/d:\"" + Path(L"app") + L"\" /b1:\"if not exist readme.txt echo before>`" + Path(L"pre.txt") +
            L"`\" /b2:\"if exist readme.txt echo after>`" + Path(L"post.txt") + L"`\"");
    // There is no blank before the > in the command, because cmd.exe would write it too and the
    // text would no longer match.
    EXPECT_EQ(ReadText(Path(L"pre.txt")), "before\r\n");
    EXPECT_EQ(ReadText(Path(L"post.txt")), "after\r\n");
}

// The checks before any page: each refusal ends the run before anything is
// written, and its counterpart installs.
TEST_F(AutomaticInstallation, ProductOfTheOtherBitnessIsRefused)
{
    // Bitness 1 is a product for 64-bit Windows and 2 one for 32-bit Windows, so this picks the
    // value that does not fit the running system; the next test swaps the two.
    contents_.script.bitness = Is64BitWindows() ? 2 : 1;
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectNothingIn(Path(L"app"));
}

TEST_F(AutomaticInstallation, ProductOfTheSystemsBitnessInstalls)
{
    contents_.script.bitness = Is64BitWindows() ? 1 : 2;
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectInstalledIn(Path(L"app"));
}

TEST_F(AutomaticInstallation, ExcludedSystemIsRefused)
{
    // The field is a mask with one bit for each system family; setting the running system's own
    // bit is enough for a refusal.
    contents_.script.excludedSystems = OsFamilyBit();
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectNothingIn(Path(L"app"));
}

TEST_F(AutomaticInstallation, OtherSystemsExcludedStillInstall)
{
    // The complement sets every bit except the running system's, so a check that merely asked for
    // a nonzero mask would fail here.
    contents_.script.excludedSystems = ~OsFamilyBit();
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectInstalledIn(Path(L"app"));
}

TEST_F(AutomaticInstallation, MissingMasterProductIsRefused)
{
    contents_.script.productFlags |= format::product_flag::NeedsMasterProduct;
    // No key of this name is created in this test, so the required master counts as not installed.
    contents_.script.masterUninstallKey = contents_.script.productName + "-master";
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectNothingIn(Path(L"app"));
}

// "<master>" as the default directory is the master's own location.
TEST_F(AutomaticInstallation, InstalledMasterProductLendsItsLocation)
{
    std::filesystem::create_directories(Path(L"master"));
    // The same name as masterUninstallKey below, seen from the registry: the product's uninstall
    // key with "-master" appended.
    const std::wstring masterKey = UninstallKey() + L"-master";
    WriteRegistryText(HKEY_LOCAL_MACHINE, masterKey, L"QuietUninstallString", L"uninstall.exe /u");
    WriteRegistryText(HKEY_LOCAL_MACHINE, masterKey, L"InstallLocation", Path(L"master"));
    contents_.script.productFlags |= format::product_flag::NeedsMasterProduct;
    contents_.script.masterUninstallKey = contents_.script.productName + "-master";
    contents_.script.defaultInstallDir = "<master>";
    // No /d is given, so the folder can only have come from the "<master>" placeholder.
    Install(L"");
    // This key was made by the test itself and is removed by it as well, before the result is
    // checked.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, masterKey.c_str());
    ExpectInstalledIn(Path(L"master"));
}

// One test: the named mutex is shared by every installer of the prefix, so
// the two halves must not run side by side.
TEST_F(AutomaticInstallation, OnlyOneInstallerRunsAtATime)
{
    contents_.script.productFlags |= format::product_flag::SingleInstance;
    // The test holds the mutex in place of a first installer. It must exist before the run starts.
    HANDLE running = CreateMutexW(nullptr, TRUE, L"Palisade QPS");
    ASSERT_NE(running, nullptr);
    Install(L"/d:\"" + Path(L"app") + L"\"");
    ReleaseMutex(running);
    // A named mutex lives until its last handle is closed, so without this the second half would
    // still find it.
    CloseHandle(running);
    ExpectNothingIn(Path(L"app"));

    Install(L"/d:\"" + Path(L"app") + L"\"");
    ExpectInstalledIn(Path(L"app"));
}

// The folders of the record are made before the files; at the end the ones
// left empty are removed again.
TEST_F(AutomaticInstallation, RecordFoldersAreMadeAndEmptyOnesRemoved)
{
    contents_.script.productFlags |=
        format::product_flag::KeepsUninstallRecord | format::product_flag::AlwaysWriteInstallLog;
    contents_.script.uninstallSubdir = "uninst";
    const std::wstring shared = Path(L"shared");
    contents_.script.sharedPath = std::string(shared.begin(), shared.end());
    // The shared folder is gone by the end of the run, so only a batch running inside the
    // installation can witness that it was made.
    Install(L"/d:\"" + Path(L"app") + L"\" /b2:\"if exist `" + shared + L"` echo made>`" +
            Path(L"shared-made.txt") + L"`\"");
    EXPECT_EQ(ReadText(Path(L"shared-made.txt")), "made\r\n");
    // No file went into the shared folder, so it is among the empty ones removed.
    EXPECT_FALSE(Exists(shared));
    EXPECT_NE(ReadText(Path(L"app\\uninst\\Install.LOG")), "");
    ExpectInstalledIn(Path(L"app"));
}

// A product without an uninstall record still puts its shared files into
// the shared folder, never into the installer's working folder.
TEST_F(AutomaticInstallation, SharedFileWithoutRecordLandsInTheSharedFolder)
{
    const std::wstring shared = Path(L"shared");
    contents_.script.sharedPath = std::string(shared.begin(), shared.end());
    // A copy of the first file under another name; kind 1 is what sends it to the shared folder.
    format::FileRecord common = contents_.files[0];
    common.name = "common.dll";
    common.kind = 1;
    contents_.files.push_back(common);
    Install(L"/d:\"" + Path(L"app") + L"\"");
    EXPECT_EQ(ReadWholeFile(Path(L"shared\\common.dll")), common.content);
    EXPECT_FALSE(Exists(Path(L"app\\common.dll")));
}

// Asked in automatic mode too (ProductFlags bit 41); No means no restart, so
// the command of /r runs.
TEST_F(AutomaticInstallation, DeclinedRestartLeavesTheLaunchOnExit)
{
    // The table needs 38 entries for number 37, the restart question, to exist.
    SizeStringTable(38);
    SetString(37, u"Restart now?");
    contents_.script.productFlags |=
        format::product_flag::RestartNeeded | format::product_flag::AskRestartInAutomaticMode;
    // Run is called directly because Install would report the expected question as a failure.
    const ProgramResult run =
        Run(L"/a /d:\"" + Path(L"app") + L"\" /r:\"cmd.exe /c echo ran>`" + Path(L"launched.txt") + L"`\"",
            [](const SeenDialog&) { return IDNO; });
    EXPECT_EQ(run.exitCode, 1u);
    // This must be fatal, since the next check reads the first element.
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].text, L"Restart now?");
    EXPECT_TRUE(AppearsWithin(Path(L"launched.txt"), 20000));
}

// The old file is deleted and logged under its expanded path, while the new files stay.
TEST_F(AutomaticInstallation, ConditionalDeletionsOfTheInstallationRun)
{
    std::filesystem::create_directories(Path(L"app"));
    ASSERT_TRUE(WriteWholeFile(Path(L"app\\old.txt"), format::Bytes{'o'}));
    format::ConditionalDeletion deletion;
    deletion.pattern = "%InstallDir%\\old.txt";
    deletion.flags = 0x4;  // at installation
    contents_.script.conditionalDeletions = {deletion};
    contents_.script.productFlags |= format::product_flag::AlwaysWriteInstallLog;
    Install(L"/d:\"" + Path(L"app") + L"\"");
    EXPECT_FALSE(Exists(Path(L"app\\old.txt")));
    const std::wstring deleted = Path(L"app\\old.txt");
    EXPECT_NE(ReadText(Path(L"app\\Install.LOG"))
                  .find("Deleted file: " + std::string(deleted.begin(), deleted.end())),
              std::string::npos);
    ExpectInstalledIn(Path(L"app"));
}

// A command that cannot start is only a line in the log: Install still expects exit code 1 and no
// box.
TEST_F(AutomaticInstallation, LaunchOnExitThatCannotStartIsLogged)
{
    contents_.script.productFlags |= format::product_flag::AlwaysWriteInstallLog;
    const std::wstring missing = Path(L"missing.exe");
    Install(L"/d:\"" + Path(L"app") + L"\" /r:\"" + missing + L"\"");
    const std::string log = ReadText(Path(L"app\\Install.LOG"));
    EXPECT_NE(log.find("Failed to launch command: " + std::string(missing.begin(), missing.end()) + "\r\n"),
              std::string::npos)
        << log;
}

}  // namespace
