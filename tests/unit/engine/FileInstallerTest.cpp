// File records through the installer into a test folder: where they land,
// what the overwrite rules and the comparisons of each kind decide and log,
// and what is recorded for the later steps.
#include "engine/FileInstaller.h"

#include "format/ProductFlags.h"
#include "session/FileKinds.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "tests/unit/core/FatalCapture.h"
#include "tests/unit/engine/FileInstallation.h"

#include <ostream>
#include <vector>

namespace {

using namespace file_kind;

// Prepares files that are already at the target. They differ in content from the "new content"
// that Record supplies by default, so reading the target afterwards tells whether the installer
// wrote it.
class FileInstallerTest : public FileInstallation {
protected:
    // A file already at the target, with a known date.
    void Existing(const String& path, const format::DateFields& date)
    {
        // Targets such as Shared\lib.dll lie in folders that SetUp does not create, so the parents
        // come first.
        CreateDirectoryTreeW(DirectoryPartW(path));
        WriteFixture(path, "old content");
        SetWriteTime(path, date);
    }

    // Holds only for records with the default content of Record. A missing file reads as
    // "<missing>" and so counts as not written.
    bool Written(const String& path) const { return ReadFixture(path) == "new content"; }

    // A folder of the test named as a target folder ("...\\").
    std::string TargetFolder(const wchar_t* name) const
    {
        // The trailing backslash matters: without it the installer would take the text as the full
        // path of the file.
        String folder = In(name);
        EnsureTrailingSeparatorW(folder);
        return Narrow(folder);
    }

    // A copy of this test program: its version resource says " 2, 5, 0, 1 ".
    void ExistingVersioned(const String& path, const format::DateFields& date)
    {
        wchar_t self[MAX_PATH];
        ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
        CreateDirectoryTreeW(DirectoryPartW(path));
        ASSERT_TRUE(CopyFileW(self, path.DataW(), FALSE));
        // Must follow the copy, because CopyFileW gives the new file the last-write time of its
        // source.
        SetWriteTime(path, date);
    }

    std::string AnsiOfWide(const String& path) const { return Narrow(path); }
};

// Must equal the date that Record puts into each record, since expected dates and log texts are
// built on it.
const format::DateFields kRecordDate = Date(2023, 4, 5, 6, 7, 8);

TEST_F(FileInstallerTest, FileLandsWithContentDateAndAttributesInItsSubfolder)
{
    format::FileRecord record = Record("bin\\tool.dat", Ordinary);
    // The directory attribute is put in on purpose: it has to be filtered out, leaving read-only
    // and hidden.
    record.attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY;
    InstallRecord(record);

    const String target = Product(L"bin\\tool.dat");
    EXPECT_TRUE(Written(target));
    EXPECT_EQ(WriteTime(target), kRecordDate);
    EXPECT_EQ(CreationTime(target), kRecordDate);
    // Only read-only, hidden, system, archive, temporary and offline are
    // taken (Wine shows every file with the archive attribute).
    EXPECT_EQ(GetFileAttributesW(target.DataW()) & ~DWORD(FILE_ATTRIBUTE_ARCHIVE),
              DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // Windows refuses to delete a read-only file, so the attribute is cleared before the test
    // folder is cleaned up.
    SetFileAttributesW(target.DataW(), FILE_ATTRIBUTE_NORMAL);

    // A created folder is listed with a leading "~" and comes before the file inside it.
    EXPECT_EQ(UninstallLines(), "~" + Narrow(Product(L"bin")) + "\r\n" + Narrow(target) + "\r\n");
    // installedFiles is looked up by the full path in lower case, so the key is lowered in the
    // same way.
    String key = target;
    key.ToLowerW();
    EXPECT_NE(InstallationLists().installedFiles.Lookup(key), nullptr);
    EXPECT_EQ(Summary(), "");
}

TEST_F(FileInstallerTest, RecordWithoutTimeOfDayKeepsTheTimeOfWritingAndLeftAttributes)
{
    format::FileRecord record = Record("plain.txt", Ordinary);
    // Hour -1 says that the record has no time of day. The installer then sets no date at all, and
    // the file keeps the current one, which is later than 2023.
    record.dateTime = Date(2023, 4, 5, -1, 0, 0);
    InstallRecord(record);
    EXPECT_TRUE(Written(Product(L"plain.txt")));
    // The time of writing, not the record's day.
    EXPECT_GT(WriteTime(Product(L"plain.txt")).year, 2023);
    EXPECT_EQ(GetFileAttributesW(Product(L"plain.txt").DataW()) &
                  (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              0u);
}

struct TargetCase {
    const char* name;
    std::uint32_t kind;
    std::uint32_t flags;
    const char* targetFolder;  // "<test>" stands for the test folder
    const wchar_t* expected;   // inside the test folder
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name << " -> " << c.targetFolder;
}

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class TargetPathTest : public FileInstallerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetPathTest, FileGoesWhereKindAndTargetFolderSay)
{
    const TargetCase& c = GetParam();
    format::FileRecord record = Record(c.name, c.kind, c.flags);
    std::string folder = c.targetFolder;
    // The path of the test folder is known only at run time, so rows carry a placeholder of six
    // characters. Rows without it are used unchanged.
    const size_t at = folder.find("<test>");
    if (at != std::string::npos)
        folder.replace(at, 6, Narrow(Folder()));
    record.targetFolder = folder;
    InstallRecord(record);
    EXPECT_TRUE(Written(In(c.expected))) << Narrow(In(c.expected)) << "\n" << LogText() << Summary();
}

// A relative folder is resolved against the base of the kind: "Data\" under Product for Ordinary,
// "Common\" under Shared for Shared. An absolute path is used as it stands, and then
// InUninstallFolder has no effect, as i.txt shows. Doubled backslashes at the end, as for f.txt,
// do no harm.
INSTANTIATE_TEST_SUITE_P(
    KindsAndFolders, TargetPathTest,
    ::testing::Values(
        TargetCase{"docs\\a.txt", Ordinary, 0, "", L"Product\\docs\\a.txt"},
        TargetCase{"b.txt", Shared, 0, "", L"Shared\\b.txt"},
        TargetCase{"c.txt", Ordinary, file_flag::InUninstallFolder, "", L"Product\\Uninstall\\c.txt"},
        // a folder with a trailing backslash gets the name's file-name part
        TargetCase{"deep\\d.txt", Ordinary, 0, "Data\\", L"Product\\Data\\d.txt"},
        TargetCase{"e.txt", Shared, 0, "Common\\", L"Shared\\Common\\e.txt"},
        TargetCase{"f.txt", Ordinary, 0, "%InstallDir%\\Vars\\\\", L"Product\\Vars\\f.txt"},
        TargetCase{"g.txt", System, 0, "<test>\\Sys\\", L"Sys\\g.txt"},
        // without it, the target folder is the whole path
        TargetCase{"h.txt", Ordinary, 0, "%InstallDir%\\Other\\renamed.txt", L"Product\\Other\\renamed.txt"},
        TargetCase{"i.txt", Ordinary, file_flag::InUninstallFolder, "<test>\\Full\\i2.txt",
                   L"Full\\i2.txt"}));

TEST_F(FileInstallerTest, TargetFolderDirectoryIsCreatedAndRecorded)
{
    format::FileRecord record = Record("x.txt", Ordinary);
    // Two levels are missing, Data and Sub, but only the deepest one gets a "~" line.
    record.targetFolder = "Data\\Sub\\";
    InstallRecord(record);
    EXPECT_EQ(UninstallLines(),
              "~" + Narrow(Product(L"Data\\Sub")) + "\r\n" + Narrow(Product(L"Data\\Sub\\x.txt")) + "\r\n");
}

TEST_F(FileInstallerTest, KeptFileLeavesNoUninstallEntry)
{
    // The flag suppresses the line for the new folder as well as the one for the file, so the list
    // stays empty.
    InstallRecord(Record("sub\\keep.txt", Ordinary, file_flag::KeepAtUninstall));
    EXPECT_TRUE(Written(Product(L"sub\\keep.txt")));
    EXPECT_EQ(UninstallLines(), "");
}

// rule goes into the flags of the record unchanged. listed matters only for files that were not
// written, as a written file is expected in the list anyway.
struct RuleCase {
    const char* title;
    std::uint32_t rule;
    bool existing;
    format::DateFields existingDate;
    format::DateFields recordDate;
    bool written;
    const char* logged;  // after the target; "" for nothing
    bool listed;         // in the uninstall list although not written
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.title;
}

// Adds just the parameter, as TargetPathTest does, and uses the file helpers of the fixture.
class OverwriteRuleTest : public FileInstallerTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(OverwriteRuleTest, RuleDecidesAndLogs)
{
    const RuleCase& c = GetParam();
    const String target = Product(L"rule.txt");
    if (c.existing)
        Existing(target, c.existingDate);
    format::FileRecord record = Record("rule.txt", Ordinary, c.rule);
    record.dateTime = c.recordDate;
    InstallRecord(record);

    EXPECT_EQ(Written(target), c.written);
    // Tells apart the two ways of not writing: the old file must be intact, or there must be no
    // file at all.
    EXPECT_EQ(ReadFixture(target), c.written ? "new content" : (c.existing ? "old content" : "<missing>"));
    // An empty logged means that the whole log must be empty, not merely that this file has no
    // line.
    EXPECT_EQ(LogText(), *c.logged ? AnsiOfWide(target) + c.logged : "");
    // Checks both directions: a file that was neither written nor marked as listed must be absent
    // from the uninstall list.
    EXPECT_EQ(UninstallLines().find(Narrow(target) + "\r\n") != std::string::npos, c.written || c.listed);
}

const format::DateFields kOlder = Date(2020, 1, 1, 0, 0, 0);
const format::DateFields kNewer = Date(2025, 1, 1, 0, 0, 0);
// Stands for a record with no date; the hour of -1 marks it, as in the test for a missing time of
// day.
const format::DateFields kNoDate = Date(0, 0, 0, -1, 0, 0);

// The rules are values of one field, not separate bits: 4 skips, 8 needs an existing file, and 12
// is a rule of its own, not the two combined. Under rule 16 a file of 2025 survives a record of
// 2023 but not a record without a date. A file kept by rule 12 or 16 is still listed for
// uninstall, whereas a skipped one is neither listed nor logged.
INSTANTIATE_TEST_SUITE_P(
    Rules, OverwriteRuleTest,
    ::testing::Values(RuleCase{"SkipWithoutFile", 4, false, kOlder, kRecordDate, false, "", false},
                      RuleCase{"SkipOverFile", 4, true, kOlder, kRecordDate, false, "", false},
                      RuleCase{"OnlyOverExistingWithoutFile", 8, false, kOlder, kRecordDate, false,
                               " was not installed because it does not already exist.\r\n", false},
                      RuleCase{"OnlyOverExistingOverFile", 8, true, kOlder, kRecordDate, true, "", false},
                      RuleCase{"OnlyWhenMissingOverFile", 12, true, kNewer, kRecordDate, false,
                               " was not installed because it already exists.\r\n", true},
                      RuleCase{"OnlyWhenMissingWithoutFile", 12, false, kOlder, kRecordDate, true, "", false},
                      RuleCase{"UnlessNewerOverNewerFile", 16, true, kNewer, kRecordDate, false,
                               " was not installed because the existing file is newer.\r\n", true},
                      RuleCase{"UnlessNewerOverOlderFile", 16, true, kOlder, kRecordDate, true, "", false},
                      RuleCase{"UnlessNewerWithRecordWithoutDate", 16, true, kNewer, kNoDate, true, "",
                               false},
                      RuleCase{"NoRuleOverNewerFile", 0, true, kNewer, kRecordDate, true, "", false}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.title); });

struct DateCase {
    const char* title;
    format::DateFields existingDate;
    format::DateFields recordDate;
    bool replaced;
};

void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.title;
}

// Covers the Shared kind, which compares dates without any overwrite rule being set.
class SharedDateTest : public FileInstallerTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(SharedDateTest, SharedFileIsReplacedOnlyWhenOlder)
{
    const DateCase& c = GetParam();
    const String target = In(L"Shared\\lib.dll");
    Existing(target, c.existingDate);
    format::FileRecord record = Record("lib.dll", Shared);
    record.dateTime = c.recordDate;
    InstallRecord(record);

    EXPECT_EQ(Written(target), c.replaced);
    // Shared files log their decision either way, so a replacement leaves a line too.
    EXPECT_EQ(LogText(), AnsiOfWide(target) + (c.replaced ? " is out of date and will be replaced.\r\n"
                                                          : " is up to date.\r\n"));
}

// A difference of one second counts as equal. With a record at 06:07:08, a file at 06:07:07 stays
// and one at 06:07:06 is replaced. DayOlder has larger hours, minutes and seconds than the record,
// so it would fail if the fields were compared without regard to the day.
INSTANTIATE_TEST_SUITE_P(
    Dates, SharedDateTest,
    ::testing::Values(DateCase{"OneSecondOlder", Date(2023, 4, 5, 6, 7, 7), kRecordDate, false},
                      DateCase{"OneSecondNewer", Date(2023, 4, 5, 6, 7, 9), kRecordDate, false},
                      DateCase{"TwoSecondsOlder", Date(2023, 4, 5, 6, 7, 6), kRecordDate, true},
                      DateCase{"DayOlder", Date(2023, 4, 4, 23, 59, 59), kRecordDate, true},
                      DateCase{"Newer", kNewer, kRecordDate, false},
                      DateCase{"RecordWithoutTime", kOlder, Date(2023, 4, 5, -1, 0, 0), true}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.title); });

TEST_F(FileInstallerTest, VersionedProgramWithEqualVersionIsNotInstalledButListed)
{
    const String target = Product(L"app.exe");
    // The existing file is older than the record, so a decision by date would replace it. It stays
    // because the versions are equal.
    ExistingVersioned(target, kOlder);
    format::FileRecord record = Record("app.exe", VersionedProgram);
    // For this kind the label carries the version of the file in the record.
    record.label = "2.5.0.1";
    InstallRecord(record);

    EXPECT_NE(ReadFixture(target), "new content");
    // The version resource " 2, 5, 0, 1 " is logged with dots for commas and without the outer
    // blanks, but the inner blanks remain.
    EXPECT_EQ(LogText(),
              AnsiOfWide(target) +
                  " was not installed because its version (2.5.0.1) is not newer than 2. 5. 0. 1\r\n");
    // The file belongs to the product even if an equal version was there before, so it is listed
    // for uninstall.
    EXPECT_EQ(UninstallLines(), Narrow(target) + "\r\n");
}

TEST_F(FileInstallerTest, NewerVersionAndMissingRecordDateGiveBothReasons)
{
    const String target = In(L"Sys\\sys.dll");
    ExistingVersioned(target, kNewer);
    format::FileRecord record = Record("sys.dll", System);
    // Keeps a file of the System kind inside the test folder.
    record.targetFolder = TargetFolder(L"Sys");
    record.label = "2.5.1";
    // A record without a date counts as newer even than a file of 2025. The log prints the raw
    // fields, hence 0/00/00 and -1:00:00.
    record.dateTime = kNoDate;
    InstallRecord(record);

    EXPECT_TRUE(Written(target));
    EXPECT_EQ(LogText(),
              AnsiOfWide(target) +
                  " needs replacement because its version (2.5.1) is newer than 2. 5. 0. 1 and its date "
                  "(0/00/00 -1:00:00) is newer than 2025/01/01 00:00:00\r\n");
}

TEST_F(FileInstallerTest, BlankExistingVersionLeavesTheDatesToDecide)
{
    const String target = In(L"Sys\\plain.dll");
    // Plain text has no version resource, so the 9.0 of the record has nothing to be compared
    // with. The date decides, and 2023 is not newer than 2025.
    Existing(target, kNewer);
    format::FileRecord record = Record("plain.dll", System);
    record.targetFolder = TargetFolder(L"Sys");
    record.label = "9.0";
    InstallRecord(record);

    EXPECT_EQ(ReadFixture(target), "old content");
    EXPECT_EQ(LogText(), AnsiOfWide(target) +
                             " was not installed because its date (2023/04/05 06:07:08) is not "
                             "newer than 2025/01/01 00:00:00.\r\n");
}

TEST_F(FileInstallerTest, OlderFileWithoutVersionIsReplacedForItsDate)
{
    const String target = In(L"Sys\\old.dll");
    Existing(target, kOlder);
    // No label is set, so neither side has a version and the date is the only reason in the log.
    format::FileRecord record = Record("old.dll", ComServer);
    record.targetFolder = TargetFolder(L"Sys");
    InstallRecord(record);

    EXPECT_TRUE(Written(target));
    EXPECT_EQ(LogText(), AnsiOfWide(target) +
                             " needs replacement because its date (2023/04/05 06:07:08) is newer "
                             "than 2020/01/01 00:00:00\r\n");
}

TEST_F(FileInstallerTest, SharedKindsAreListedWithTheirMarkersWhetherWrittenOrNot)
{
    // The marker is what gets appended to the path in the shared file list. KeepAtUninstall wins
    // over the kind: keptserver.dll gets a blank, not the "^" of a COM server. System files get
    // the blank without the flag.
    struct {
        const char* name;
        std::uint32_t kind;
        std::uint32_t flags;
        const char* marker;
    } entries[] = {
        {"plain.dll", Shared, 0, ""},
        {"kept.dll", Shared, file_flag::KeepAtUninstall, " "},
        {"system.dll", System, 0, " "},
        {"server.dll", ComServer, 0, "^"},
        {"types.tlb", TypeLibrary, 0, "\xA9"},
        {"keptserver.dll", ComServer, file_flag::KeepAtUninstall, " "},
        {"skipped.tlb", TypeLibrary, overwrite_rule::Skip, "\xA9"},
    };
    std::vector<std::string> expected;
    for (const auto& entry : entries) {
        format::FileRecord record = Record(entry.name, entry.kind, entry.flags);
        // All entries share one folder. The first record creates it and the later ones find it
        // there, which is why the uninstall list ends up with a single line.
        record.targetFolder = TargetFolder(L"Lib");
        InstallRecord(record);
        expected.push_back(Narrow(In(L"Lib\\")) + entry.name + entry.marker);
    }

    FileInstallationLists& lists = InstallationLists();
    // Asserted before the loop so that At is not called with an index past the end.
    ASSERT_EQ(lists.sharedFiles.Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(StdNarrow(lists.sharedFiles.At(i)), expected[static_cast<size_t>(i)]);
    // server.dll and keptserver.dll: the flag changes the marker but does not take the server off
    // the list.
    ASSERT_EQ(lists.comServers.Count(), 2);
    EXPECT_EQ(Narrow(lists.comServers.At(0)), Narrow(In(L"Lib\\server.dll")));
    ASSERT_EQ(lists.typeLibraries.Count(), 2);
    // The second type library was skipped by its rule and is listed all the same.
    EXPECT_EQ(Narrow(lists.typeLibraries.At(1)), Narrow(In(L"Lib\\skipped.tlb")));
    // Shared kinds are not installation-directory kinds: only the folder
    // created for the shared file is recorded.
    EXPECT_EQ(UninstallLines(), "~" + Narrow(In(L"Lib")) + "\r\n");
}

TEST_F(FileInstallerTest, DriverIsListedOnceWritten)
{
    InstallRecord(Record("drv\\device.inf", Driver));
    // Unlike COM servers and type libraries, a driver that was skipped must not appear in its
    // list.
    InstallRecord(Record("drv\\other.inf", Driver, overwrite_rule::Skip));
    ASSERT_EQ(InstallationLists().drivers.Count(), 1);
    EXPECT_EQ(Narrow(InstallationLists().drivers.At(0)), Narrow(Product(L"drv\\device.inf")));
}

TEST_F(FileInstallerTest, ShortcutEntriesFromOrdinaryAndStartupFiles)
{
    // It is the Desktop flag that asks for a shortcut. The plain.exe record below has no such flag
    // and must add no entry.
    format::FileRecord ordinary =
        Record("app.exe", Ordinary, file_flag::Desktop | file_flag::KeepAtUninstall);
    // The label is UTF-8: the bytes C3 A9 become the single wide character U+00E9 in the shortcut
    // name.
    ordinary.label = "Caf\xC3\xA9 App";
    ordinary.shortcutIcon = "app.ico";
    ordinary.shortcutArguments = "/start";
    ordinary.shortcutWorkingDirectory = "%InstallDir%";
    InstallRecord(ordinary);
    InstallRecord(Record("plain.exe", Ordinary));
    // The kind alone sets startup in the entry, while the StartMenu flag sets startMenu, so one
    // record can ask for both.
    format::FileRecord startup = Record("tray.exe", StartupProgram, file_flag::StartMenu);
    startup.label = "Tray";
    InstallRecord(startup);

    Array<ShortcutEntry>& shortcuts = InstallationLists().shortcuts;
    // Two entries from three records. Their order follows the order of installation, on which the
    // indexes below rely.
    ASSERT_EQ(shortcuts.Count(), 2);
    const ShortcutEntry& first = shortcuts.At(0);
    EXPECT_TRUE(first.desktop);
    EXPECT_FALSE(first.startMenu);
    EXPECT_FALSE(first.startup);
    EXPECT_TRUE(first.keep);
    EXPECT_FALSE(first.expandTarget);
    EXPECT_EQ(Std(first.name), L"Caf\u00E9 App");
    EXPECT_EQ(Narrow(first.target), Narrow(Product(L"app.exe")));
    EXPECT_EQ(StdNarrow(first.icon), "app.ico");
    EXPECT_EQ(StdNarrow(first.arguments), "/start");
    // The variable is stored as written and not expanded at this stage, whereas the target is
    // already a full path.
    EXPECT_EQ(StdNarrow(first.workingDir), "%InstallDir%");
    const ShortcutEntry& second = shortcuts.At(1);
    EXPECT_FALSE(second.desktop);
    EXPECT_TRUE(second.startMenu);
    EXPECT_TRUE(second.startup);
    EXPECT_FALSE(second.keep);
    EXPECT_EQ(Narrow(second.target), Narrow(Product(L"tray.exe")));
}

TEST_F(FileInstallerTest, FontsTextNamesEachFontThatMayBeRemoved)
{
    // Skipped, so that nothing reaches the system's fonts folder.
    format::FileRecord font = Record("fonts\\Sans.ttf", Font, overwrite_rule::Skip);
    font.label = "Sans (TrueType)";
    InstallRecord(font);
    // The rule and the flag share one field and are joined with "or". The flag keeps Mono out of
    // the text, because a font that stays must not be named for removal.
    format::FileRecord kept = Record("Mono.ttf", Font, overwrite_rule::Skip | file_flag::KeepAtUninstall);
    kept.label = "Mono";
    InstallRecord(kept);
    format::FileRecord serif = Record("Serif.ttf", Font, overwrite_rule::Skip);
    serif.label = "Serif";
    InstallRecord(serif);

    // Each font gives its label and its file name without the folder, both quoted and each
    // followed by a blank, also after the last one. Skipped fonts are named too.
    EXPECT_EQ(StdNarrow(InstallationLists().productFonts),
              "\"Sans (TrueType)\" \"Sans.ttf\" \"Serif\" \"Serif.ttf\" ");
}

TEST_F(FileInstallerTest, DirectoryBlockedByAFileGivesItsFailureAndSkipsTheRecord)
{
    // A file with the name of a needed folder makes creating Blocked\Inner fail in a predictable
    // way.
    WriteFixture(Product(L"Blocked"), "a file");
    format::FileRecord record = Record("x.txt", Ordinary);
    record.targetFolder = "Blocked\\Inner\\";
    InstallRecord(record);

    // String 25 receives the folder and the reason for its two placeholders. Its line break is a
    // bare \n from the string itself; the others are CR LF. The record that was given up follows
    // with its full target path.
    EXPECT_EQ(Summary(),
              "The folder " + Narrow(Product(L"Blocked\\Inner")) +
                  " could not be created:\nCannot create directory because there is a file with the same "
                  "name.\r\n\r\nNot installed: " +
                  Narrow(Product(L"Blocked\\Inner\\x.txt")) + "\r\n\r\n");
    // Neither the folder nor the file came into being, so nothing may be left for uninstall to
    // remove.
    EXPECT_EQ(UninstallLines(), "");
    EXPECT_EQ(ReadFixture(Product(L"Blocked")), "a file");
}

TEST_F(FileInstallerTest, DirectoryFailureWithAPlainStringNamesDirectoryAndReasonAfterIt)
{
    // Replaces the string that SetUp stored. Without placeholders to fill, the installer appends
    // the folder after a blank and the reason on a line of its own. The next SetUp puts the usual
    // string back.
    SetLocalisedString(25, 0, String(L"Could not create folder:"));
    WriteFixture(Product(L"Blocked"), "a file");
    format::FileRecord record = Record("x.txt", Ordinary);
    record.targetFolder = "Blocked\\";
    InstallRecord(record);

    EXPECT_EQ(Summary(), "Could not create folder: " + Narrow(Product(L"Blocked")) +
                             "\r\nCannot create directory because there is a file with the same name.\r\n\r\n"
                             "Not installed: " +
                             Narrow(Product(L"Blocked\\x.txt")) + "\r\n\r\n");
}

TEST_F(FileInstallerTest, DetailLineWithProductFlagsBit20)
{
    // Added to the flags already there; SetUp resets them for the next test.
    Installation().script.productFlags |= format::product_flag::DetailedLog;
    InstallRecord(Record("sub\\detail.txt", Ordinary));
    // The left side is the bare file name without "sub\", the right side the full target path.
    EXPECT_EQ(LogText(), "detail.txt >>> " + Narrow(Product(L"sub\\detail.txt")) + "\r\n");
}

TEST_F(FileInstallerTest, KindOutsideTheTableIsTheCorruptInstallerError)
{
    // The error ends the process, so EXPECT_EXIT runs the statement in a child process and expects
    // exit code 1. The capture starts inside the statement because the message arises there; the
    // text is checked afterwards.
    for (std::uint32_t kind : {2u, 3u, 13u}) {
        EXPECT_EXIT(
            {
                StartFatalCapture();
                InstallRecord(Record("bad.txt", kind));
            },
            ::testing::ExitedWithCode(1), "")
            << kind;
        EXPECT_NE(CapturedFatalMessage().find("Error code: 110"), std::string::npos) << kind;
    }
    // The kind has to be rejected before any file is created.
    EXPECT_FALSE(Exists(Product(L"bad.txt")));
}

// A ";" in the installation folder is part of its name, not the end of a
// path list: the file's subfolder is created where the file goes.
TEST_F(FileInstallerTest, SubfolderWithCommandCharactersIsCreated)
{
    // SetUp created only Product, so the new installation folder must be made before the record
    // goes in.
    Sequence().installDir = In(L"50% off & R^D (x)! 'y'; z");
    ASSERT_TRUE(CreateDirectoryW(Sequence().installDir.DataW(), nullptr));
    // %TEMP% in the name of a record is literal text and must not be expanded, unlike %InstallDir%
    // in a target folder.
    InstallRecord(Record("%TEMP% & x\\100% ^!.bin", file_kind::Ordinary));
    EXPECT_TRUE(Written(In(L"50% off & R^D (x)! 'y'; z\\%TEMP% & x\\100% ^!.bin")));
    EXPECT_EQ(Summary(), "");
}

}  // namespace
