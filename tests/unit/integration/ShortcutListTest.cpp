/*
 * Fills the shared shortcut list and runs ProcessShortcutList, which turns each entry into a link
 * in the desktop, start menu, startup or another folder. Four results are checked: the link
 * itself, the detailed log, the lines recorded for uninstalling and the failure summary. Entries
 * are completed after they are added, so their fields must be set before the list is processed. A
 * small second fixture checks the progress and status with which the whole step, CreateShortcuts,
 * ends.
 */
#include "integration/ShortcutList.h"

#include "format/ProductFlags.h"
#include "integration/ShellLink.h"
#include "integration/ShortcutStep.h"
#include "tests/unit/integration/ShortcutTestSupport.h"
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"

namespace {

class ShortcutListTest : public ShortcutTest {
protected:
    // DetailedLog is set after the base SetUp, which replaces the settings. Without that flag the
    // log checks would find nothing.
    void SetUp() override
    {
        ShortcutTest::SetUp();
        Installation().script.productFlags = format::product_flag::DetailedLog;
        target_ = CombineW(Sequence().installDir, String(L"app.exe"));
        other_ = In(L"other");
    }

    // Returns the entry inside the list, not the local one, so a test can go on to set the fields
    // it needs. No place is chosen here; the test has to name a folder or set desktop, startMenu
    // or startup.
    ShortcutEntry& Add(const wchar_t* name)
    {
        ShortcutEntry entry;
        entry.target = target_;
        entry.name = String(name);
        return InstallationLists().shortcuts.AddCopy(entry);
    }

    // Builds a log line as the step writes it, such as "Shortcut(App) >>> path". The empty line
    // that opens the log section is not part of it.
    static std::string Line(const char* kind, const std::string& name, const String& path)
    {
        return std::string(kind) + "(" + name + ") >>> " + Narrow(path) + "\r\n";
    }

    String target_;
    String other_;
};

// Besides the link, this fixes where relative and empty fields lead: "app.ico" is looked for in
// the uninstall folder, and the unset working directory becomes the installation folder. Run mode
// 2 means maximised.
TEST_F(ShortcutListTest, OtherFolderShortcutIsWrittenLoggedAndRecordedWithItsFolder)
{
    ShortcutEntry& entry = Add(L"App");
    entry.folder = NarrowPath(other_);
    entry.arguments = String("/run %InstallDir%");
    entry.icon = String("app.ico");
    entry.runMode = 2;

    ProcessShortcutList();

    const String path = CombineW(other_, String(L"App.LNK"));
    const LinkContent link = ReadLink(path);
    EXPECT_EQ(Lower(link.target), Lower(Std(target_)));
    EXPECT_EQ(link.arguments, L"/run " + Std(Sequence().installDir));
    EXPECT_EQ(Lower(link.workingDir), Lower(Std(Sequence().installDir)));
    EXPECT_EQ(link.icon, Std(CombineW(Sequence().uninstallDir, String(L"app.ico"))));
    EXPECT_EQ(link.showCommand, SW_SHOWMAXIMIZED);
    EXPECT_EQ(Log(), "\r\n" + Line("Shortcut", "App", path));
    // The folder is recorded after the link and marked with "~". The link comes first, then the
    // folder that held it.
    EXPECT_EQ(RecordedLines(), Narrow(path) + "\r\n~" + Narrow(other_) + "\r\n");
    EXPECT_EQ(Std(CurrentStatusText()), Std(path));
    EXPECT_EQ(Failures(), "");
}

// Arguments that begin with "~" replace the entry's target. The quoted part becomes the target
// despite its space, and the rest loses its outer blanks, leaving "/quiet". The working directory
// loses both blanks and quotes before "C:" gets its backslash.
TEST_F(ShortcutListTest, TildeArgumentsNameTheTargetAndABareDriveWorkingDirectoryGetsItsBackslash)
{
    ShortcutEntry& entry = Add(L"Say");
    entry.folder = NarrowPath(other_);
    entry.target = String(L"ignored.exe");
    entry.arguments = String("~\"C:\\Program Tools\\say.exe\"   /quiet ");
    entry.workingDir = String(" \"C:\" ");

    ProcessShortcutList();

    const LinkContent link = ReadLink(CombineW(other_, String(L"Say.LNK")));
    EXPECT_EQ(link.target, L"C:\\Program Tools\\say.exe");
    EXPECT_EQ(link.arguments, L"/quiet");
    EXPECT_EQ(link.workingDir, L"C:\\");
}

// String 38 is "Shortcut to %s" in the fixture's table, so the target's file name tool.exe gives
// "Shortcut to tool.exe". The log shows the name made up this way, not the empty one.
TEST_F(ShortcutListTest, EmptyNameComesFromString38AndTheTargetsFileName)
{
    ShortcutEntry& entry = Add(L"");
    entry.folder = NarrowPath(other_);
    entry.target = String(L"C:\\Tools\\tool.exe");

    ProcessShortcutList();

    const String path = CombineW(other_, String(L"Shortcut to tool.exe.LNK"));
    EXPECT_EQ(ReadLink(path).target, L"C:\\Tools\\tool.exe");
    EXPECT_EQ(Log(), "\r\n" + Line("Shortcut", "Shortcut to tool.exe", path));
}

TEST_F(ShortcutListTest, RelativeExpandedTargetAndMissingWorkingDirectoryUseTheInstallationFolder)
{
    ShortcutEntry& entry = Add(L"App");
    entry.folder = NarrowPath(other_);
    entry.target = String(L"bin\\%Version%.exe");
    // Needed for %Version% to be replaced. "bin\%Version%.exe" becomes "bin\2.5.exe", which is
    // then taken as relative to installDir.
    entry.expandTarget = true;
    entry.workingDir = String("C:\\no such folder here");
    Installation().versionW = String(L"2.5");

    ProcessShortcutList();

    const LinkContent link = ReadLink(CombineW(other_, String(L"App.LNK")));
    EXPECT_EQ(Lower(link.target), Lower(Std(Sequence().installDir) + L"\\bin\\2.5.exe"));
    EXPECT_EQ(Lower(link.workingDir), Lower(Std(Sequence().installDir)));
}

// The link is written as usual, but neither it nor its folder is recorded, so the uninstall list
// stays empty.
TEST_F(ShortcutListTest, KeptEntryLeavesNoUninstallLine)
{
    ShortcutEntry& entry = Add(L"Kept");
    entry.folder = NarrowPath(other_);
    entry.keep = true;

    ProcessShortcutList();

    EXPECT_TRUE(Exists(CombineW(other_, String(L"Kept.LNK"))));
    EXPECT_EQ(RecordedLines(), "");
}

// Run mode 1 would give a minimised window elsewhere. On the desktop it is dropped, and just the
// link is recorded because the desktop folder is not the installation's own.
TEST_F(ShortcutListTest, DesktopShortcutIgnoresTheRunMode)
{
    ShortcutEntry& entry = Add(uniqueName_.DataW());
    entry.desktop = true;
    entry.runMode = 1;
    String file = uniqueName_;
    file.AppendW(L".LNK");
    const String path = InShellFolder(L"DesktopDir", file);

    ProcessShortcutList();

    EXPECT_EQ(ReadLink(path).showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(Log(), "\r\n" + Line("Desktop Shortcut", Narrow(uniqueName_), path));
    EXPECT_EQ(RecordedLines(), Narrow(path) + "\r\n");
}

TEST_F(ShortcutListTest, NestedStartMenuShortcutRecordsItsFolderAndHonoursTheRunMode)
{
    ShortcutEntry& entry = Add(L"Tools\\App");
    entry.startMenu = true;
    entry.runMode = 1;
    Sequence().startMenuFolderW = uniqueName_;
    const String folder = InShellFolder(L"SMProgramsDir", uniqueName_);

    ProcessShortcutList();

    const String path = CombineW(folder, String(L"Tools\\App.LNK"));
    EXPECT_EQ(ReadLink(path).showCommand, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(Log(), "\r\n" + Line("Start Menu Shortcut", "Tools\\App", path));
    // The folder recorded is the one that directly holds the link, here Tools. The start menu
    // folder above it gets no line from this entry.
    EXPECT_EQ(RecordedLines(), Narrow(path) + "\r\n~" + Narrow(CombineW(folder, String(L"Tools"))) + "\r\n");
}

// The name brings its own subfolder below the startup folder. Unlike in the start menu, that
// subfolder gets no "~" line, but the run mode is honoured.
TEST_F(ShortcutListTest, StartupShortcutRecordsOnlyTheLink)
{
    String name = uniqueName_;
    name.AppendW(L"\\App");
    ShortcutEntry& entry = Add(name.DataW());
    entry.startup = true;
    entry.runMode = 2;
    const String folder = InShellFolder(L"StartupDir", uniqueName_);

    ProcessShortcutList();

    const String path = CombineW(folder, String(L"App.LNK"));
    EXPECT_EQ(ReadLink(path).showCommand, SW_SHOWMAXIMIZED);
    EXPECT_EQ(RecordedLines(), Narrow(path) + "\r\n");
}

TEST_F(ShortcutListTest, DesktopFolderGetsItsIconThroughDesktopIni)
{
    // A desktop folder name sends desktop entries into that folder instead of onto the desktop
    // itself. There the run mode counts again, as the minimised first link shows.
    Installation().script.desktopFolderName = Narrow(uniqueName_);
    Installation().script.desktopFolderIcon = format::Bytes{0, 0, 1, 0};
    ShortcutEntry& first = Add(L"One");
    first.desktop = true;
    first.runMode = 1;
    Add(L"Two").desktop = true;
    const String folder = InShellFolder(L"DesktopDir", uniqueName_);

    ProcessShortcutList();

    const String one = CombineW(folder, String(L"One.LNK"));
    const String two = CombineW(folder, String(L"Two.LNK"));
    EXPECT_EQ(ReadLink(one).showCommand, SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(Exists(two));
    const String ini = CombineW(folder, String(L"Desktop.ini"));
    const String icon = CombineW(Sequence().uninstallDir, String(L"Desktop Icon.ico"));
    wchar_t value[MAX_PATH] = {};
    GetPrivateProfileStringW(L".ShellClassInfo", L"IconFile", L"", value, MAX_PATH, ini.DataW());
    EXPECT_EQ(std::wstring(value), Std(icon));
    GetPrivateProfileStringW(L".ShellClassInfo", L"IconIndex", L"", value, MAX_PATH, ini.DataW());
    EXPECT_EQ(std::wstring(value), L"0");
    // The length is given because the icon starts with zero bytes; without it the expected string
    // would end at once and be empty.
    EXPECT_EQ(ReadFixture(icon), std::string("\0\0\1\0", 4));
    // Explorer reads a folder's Desktop.ini when the folder is marked as system or read-only, so
    // without the attribute the icon would not show.
    EXPECT_TRUE(GetAttributesW(folder) & FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(GetAttributesW(ini) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              static_cast<unsigned long>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    // The ini file, the folder and the icon are recorded before the links, and once for both
    // entries.
    EXPECT_EQ(RecordedLines(), Narrow(ini) + "\r\n~" + Narrow(folder) + "\r\n" + Narrow(icon) + "\r\n" +
                                   Narrow(one) + "\r\n" + Narrow(two) + "\r\n");
    EXPECT_EQ(Log(), "\r\n" + Line("Desktop Folder Shortcut", "One", one) +
                         Line("Desktop Folder Shortcut", "Two", two));
}

// An empty target makes the creation fail. The loud entry leaves its path and the system's error
// text in the summary; the quiet one leaves no trace. Neither is recorded or logged, so the log
// holds just its opening line break.
TEST_F(ShortcutListTest, FailedShortcutGoesToTheFailureSummaryUnlessQuiet)
{
    ShortcutEntry& loud = Add(L"Loud");
    loud.folder = NarrowPath(other_);
    loud.target.Free();
    ShortcutEntry& quiet = Add(L"Quiet");
    quiet.folder = NarrowPath(other_);
    quiet.target.Free();
    quiet.quiet = true;

    ProcessShortcutList();

    const std::string path = Narrow(CombineW(other_, String(L"Loud.LNK")));
    EXPECT_EQ(Failures(), "Not created: " + path + "\r\n" +
                              StdNarrow(SystemErrorText(ERROR_INVALID_PARAMETER)) + "\r\n\r\n");
    EXPECT_EQ(RecordedLines(), "");
    EXPECT_EQ(Log(), "\r\n");
}

TEST_F(ShortcutListTest, WithoutDetailedLogNothingIsLogged)
{
    Installation().script.productFlags = 0;
    Add(L"App").folder = NarrowPath(other_);

    ProcessShortcutList();

    EXPECT_TRUE(Exists(CombineW(other_, String(L"App.LNK"))));
    EXPECT_EQ(Log(), "");
}

}  // namespace

namespace {

class ShortcutStepTest : public ShortcutTest {};

TEST_F(ShortcutStepTest, EndsAtProgress97WithString32)
{
    // Starts the bar at 0 so that the 97 found afterwards must come from the step.
    SetProgress(0);
    CreateShortcuts();
    EXPECT_EQ(CurrentProgress(), 97);
    EXPECT_EQ(CurrentStatus(), 32);
}

}  // namespace
