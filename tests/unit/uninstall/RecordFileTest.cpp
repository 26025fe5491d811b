// "Uninstall.DAT": the bytes the writer produces for a small record, the
// round trip of every section through a real file, and what the reader
// makes of stripped lines, "~N" entries and malformed lines.
#include "uninstall/RecordReader.h"
#include "uninstall/RecordWriter.h"

#include <gtest/gtest.h>

#include "core/FileErrors.h"
#include "session/StringTable.h"
#include "tests/unit/core/TestFolder.h"
#include "uninstall/ConditionalDeletion.h"

namespace {

// With 102 entries the highest number is 101, the last one that ExpectedStrings lists before the
// banner; ~1001 in the reader's test lies beyond it.
constexpr int kStrings = 102;

class RecordFileTest : public TestFolder {
protected:
    // The string table and the banner are shared by the whole test program, so each test starts
    // with one language, empty texts and no banner. Otherwise a text set by an earlier test would
    // turn up in the next record.
    void SetUp() override
    {
        TestFolder::SetUp();
        ResetStringTable(1, kStrings);
        SetLanguageName(0, Wide(L"English"));
        FinishStringTable();
        SetBannerText(String());
    }
};

// The entry's "when" is not set here and has no field in the written line; the tests that read a
// record check what the reader puts there.
format::AutoCloseEntry Closing(const char* windowClass, const char* title, const char* program, int action)
{
    format::AutoCloseEntry entry;
    entry.windowClass = windowClass;
    entry.windowTitle = title;
    entry.programName = program;
    entry.action = static_cast<uint8_t>(action);
    return entry;
}

FileDeletion Deletion(const char* path, int kind, const char* value, int flags)
{
    FileDeletion deletion;
    deletion.path.Assign(path);
    deletion.conditionKind = kind;
    deletion.conditionValue.Assign(value);
    deletion.flags = flags;
    return deletion;
}

// Gives each section at least one entry. Some values are chosen for their form: a comma inside a
// field needs quotes in the file, while the lines for [MSI] and [Firewall] are ready-made and are
// written as they stand.
UninstallData SmallRecord()
{
    UninstallData data;
    data.fileList.Assign("C:\\Prod\\a.txt\r\n~C:\\Prod\r\n!\\HKCU\\Software\\Prod\\Dir\r\n");
    data.autoClose.AddCopy(Closing("Notepad", "Untitled, Notepad", "notepad.exe", 2));
    FileAssociation association;
    association.extension.Assign(".abc");
    association.typeName.Assign("Abc.File");
    association.verb.Assign("open");
    data.associations.AddCopy(association);
    data.firewallLines.AddCopy(String("8080;Prod;1;0"));
    data.infLines.AddCopy(String("C:\\Windows\\INF\\oem3.inf"));
    data.msiLines.AddCopy(String("\"C:\\Prod\\extra.msi\",2"));
    data.registryLines.AddCopy(
        String("\\HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cpls\\prod"));
    // There is no line break at the end, unlike in the file list. The writer adds one, so this
    // field comes back from the file two characters longer.
    data.registry2Text.Assign("\\HKCU\\Software\\Prod|Mode|1");
    data.conditionalDeletions.AddCopy(Deletion("%InstallDir%\\*.tmp", 0, "", DeletionAtUninstallation));
    // This entry applies at installation only, so the writer leaves it out and the record has two
    // of the three deletions.
    data.conditionalDeletions.AddCopy(Deletion("old.log", 4, "0", DeletionAtInstallation));
    // The flags are combined and written as a decimal number: 8 for the uninstallation and 2 make
    // the 10 at the end of the line.
    data.conditionalDeletions.AddCopy(Deletion("cache, big", 5, "100", DeletionAtUninstallation | 0x2));
    return data;
}

// Builds the [Strings] section, which holds a fixed choice of numbers and not the whole table. An
// entry is a "~N" line, the text and a line break, so an empty text still leaves a blank line:
// "~10\r\n\r\n". Only number 53 is given a text by the callers, and the banner comes last under
// 999.
std::string ExpectedStrings(const char* text53, const char* banner)
{
    const int numbers[] = {10, 15, 20, 30, 34, 35, 49, 53, 55, 56, 57,  58, 59,
                           65, 67, 68, 69, 70, 71, 74, 79, 80, 99, 100, 101};
    std::string text = "\r\n\r\n[Strings]\r\n";
    for (int number : numbers)
        text += "~" + std::to_string(number) + "\r\n" + (number == 53 ? text53 : "") + "\r\n";
    return text + "~999\r\n" + banner + "\r\n";
}

TEST_F(RecordFileTest, SmallRecordGivesItsSectionsInOrder)
{
    SetLocalisedString(53, 0, Wide(L"Remove it?"));
    // The accented letter is one character here and the two bytes C3 A9 in the expected file,
    // which shows that texts are written as UTF-8.
    SetBannerText(Wide(L"Banner \u00e9"));
    UninstallData data = SmallRecord();
    ASSERT_TRUE(WriteUninstallRecord(data, Folder()));

    // The file list comes first and has no header. Each section after it opens with two line
    // breaks and its name in brackets, and the order is part of the expectation. Quotes appear
    // only around the fields that contain a comma.
    const std::string expected =
        "C:\\Prod\\a.txt\r\n~C:\\Prod\r\n!\\HKCU\\Software\\Prod\\Dir\r\n" +
        ExpectedStrings("Remove it?", "Banner \xC3\xA9") +
        "\r\n\r\n[AutoClose]\r\nNotepad,\"Untitled, Notepad\",notepad.exe,2\r\n"
        "\r\n\r\n[Associations]\r\n.abc~!~Abc.File~!~open~!~\r\n"
        "\r\n\r\n[Firewall]\r\n8080;Prod;1;0\r\n"
        "\r\n\r\n[INF]\r\nC:\\Windows\\INF\\oem3.inf\r\n"
        "\r\n\r\n[MSI]\r\n\"C:\\Prod\\extra.msi\",2\r\n"
        "\r\n\r\n[Registry]\r\n\\HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control "
        "Panel\\Cpls\\prod\r\n"
        "\r\n\r\n[Registry2]\r\n\\HKCU\\Software\\Prod|Mode|1\r\n"
        "\r\n\r\n[ConditionalDelete]\r\n%InstallDir%\\*.tmp,0,,8\r\n\"cache, big\",5,100,10\r\n";
    EXPECT_EQ(ReadFixture(In(L"Uninstall.DAT")), expected);
}

// The other sections are left out with their headers when they have no entries, but [Strings] is
// written in full, with blank lines for the missing texts.
TEST_F(RecordFileTest, EmptyRecordStillCarriesEveryString)
{
    UninstallData data;
    ASSERT_TRUE(WriteUninstallRecord(data, Folder()));
    EXPECT_EQ(ReadFixture(In(L"Uninstall.DAT")), ExpectedStrings("", ""));
}

TEST_F(RecordFileTest, EverySectionSurvivesWritingAndReading)
{
    // A text of two lines, the second one indented, must come back with its inner line break and
    // its blanks.
    const wchar_t* twoLines = L"Remove \u00c5ngstr\u00f6m?\r\n  Every file goes.";
    SetLocalisedString(53, 0, Wide(twoLines));
    SetLocalisedString(101, 0, Wide(L"last"));
    SetBannerText(Wide(L"Banner"));
    UninstallData written = SmallRecord();
    ASSERT_TRUE(WriteUninstallRecord(written, Folder()));

    // The table is emptied before reading, so the texts checked below can only come from the file,
    // and loading must make room for them itself.
    ResetStringTable(0, 0);
    UninstallData read;
    String failure;
    ASSERT_TRUE(LoadUninstallRecord(In(L"Uninstall.DAT"), Wide(L"Prod"), read, failure));

    EXPECT_EQ(Std(Text(53)), std::wstring(twoLines));
    EXPECT_EQ(Std(Text(101)), L"last");
    EXPECT_EQ(Std(BannerText()), L"Banner");
    EXPECT_EQ(StdNarrow(read.fileList), StdNarrow(written.fileList));
    ASSERT_EQ(read.autoClose.Count(), 1);
    EXPECT_EQ(read.autoClose.At(0).windowTitle, "Untitled, Notepad");
    EXPECT_EQ(read.autoClose.At(0).action, 2);
    // This value is not in the file: action 2 gives 4 here, and action 1 gives 2 in the next test.
    EXPECT_EQ(read.autoClose.At(0).when, 4);
    ASSERT_EQ(read.associations.Count(), 1);
    EXPECT_EQ(StdNarrow(read.associations.At(0).typeName), "Abc.File");
    // The written line ends with a separator and nothing behind it, which reads as an empty icon
    // and not as a missing field.
    EXPECT_TRUE(read.associations.At(0).icon.IsEmpty());
    ASSERT_EQ(read.firewallLines.Count(), 1);
    EXPECT_EQ(StdNarrow(read.firewallLines.At(0)), "8080;Prod;1;0");
    ASSERT_EQ(read.infLines.Count(), 1);
    ASSERT_EQ(read.msiLines.Count(), 1);
    EXPECT_EQ(StdNarrow(read.msiLines.At(0)), "\"C:\\Prod\\extra.msi\",2");
    ASSERT_EQ(read.registryLines.Count(), 1);
    EXPECT_EQ(StdNarrow(read.registry2Text), "\\HKCU\\Software\\Prod|Mode|1\r\n");
    // The deletion for the installation never reached the file, so the second entry read is the
    // third one of SmallRecord.
    ASSERT_EQ(read.conditionalDeletions.Count(), 2);
    EXPECT_EQ(StdNarrow(read.conditionalDeletions.At(1).path), "cache, big");
    EXPECT_EQ(read.conditionalDeletions.At(1).conditionKind, 5);
    EXPECT_EQ(StdNarrow(read.conditionalDeletions.At(1).conditionValue), "100");
    EXPECT_EQ(read.conditionalDeletions.At(1).flags, 10);
}

// Traces the rules line by line. In the file list blanks at both ends and empty lines go. In a
// text only the blanks at the end go, and a bracketed name followed by more words is still text. A
// "~" without a number ends entry 53 and takes its own lines with it, as does the number 1001.
// Entry 20 after 999 shows that the order of numbers is free.
TEST_F(RecordFileTest, ReaderStripsLinesAndEndsEntriesAtTildeOrHeader)
{
    const std::string text = "  C:\\Prod\\a.txt \t\r\n"
                             "\r\n"
                             "~C:\\Prod\r\n"
                             "\r\n\r\n  [Strings]  \r\n"
                             "~53\r\n"
                             "  indented first\r\n"
                             "[Strings] is text here\r\n"
                             "second  \r\n"
                             "~ a line of the text that starts with a tilde\r\n"
                             "dropped with it\r\n"
                             "~1001\r\n"
                             "beyond the last entry\r\n"
                             "~999\r\n"
                             "Banner\r\n"
                             "~20\r\n"
                             "Twenty\r\n"
                             "[Associations]\r\n"
                             " .a~!~A.File~!~open~!~icon \r\n"
                             ".b~!~~!~open\r\n"
                             ".c~!~C.File\r\n"
                             "[autoclose]\r\n"
                             "[AutoClose]\r\n"
                             "Class,,prog.exe,1\r\n"
                             "Class,Title,prog.exe\r\n"
                             "[ConditionalDelete]\r\n"
                             "\"a,b\",2,2024-01-31,8\r\n";
    WriteFixture(In(L"Uninstall.DAT"), text);
    UninstallData data;
    String failure;
    // Malformed lines do not make loading fail; they are skipped one at a time.
    ASSERT_TRUE(LoadUninstallRecord(In(L"Uninstall.DAT"), Wide(L"Prod"), data, failure));

    EXPECT_EQ(StdNarrow(data.fileList), "C:\\Prod\\a.txt\r\n~C:\\Prod\r\n");
    EXPECT_EQ(Std(Text(53)), L"  indented first\r\n[Strings] is text here\r\nsecond");
    EXPECT_EQ(Std(Text(20)), L"Twenty");
    EXPECT_EQ(Std(BannerText()), L"Banner");
    EXPECT_EQ(Std(Text(1001)), L"");
    // Only .a is kept: .b has an empty type name and .c has no verb. The blank behind "icon" is
    // stripped.
    ASSERT_EQ(data.associations.Count(), 1);
    EXPECT_EQ(StdNarrow(data.associations.At(0).extension), ".a");
    EXPECT_EQ(StdNarrow(data.associations.At(0).icon), "icon");
    // An empty title is accepted, but the line with three fields lacks its action and is dropped.
    ASSERT_EQ(data.autoClose.Count(), 1);
    EXPECT_EQ(data.autoClose.At(0).windowTitle, "");
    EXPECT_EQ(data.autoClose.At(0).when, 2);
    ASSERT_EQ(data.conditionalDeletions.Count(), 1);
    // The quotes keep the comma inside the path, so the date is still the third field.
    EXPECT_EQ(StdNarrow(data.conditionalDeletions.At(0).path), "a,b");
    EXPECT_EQ(StdNarrow(data.conditionalDeletions.At(0).conditionValue), "2024-01-31");
}

// No record is written first, so the load must return false. Its message is built from the product
// name given by the caller, the full path, and the code with its error text.
TEST_F(RecordFileTest, MissingFileIsRefusedWithPathAndCode)
{
    UninstallData data;
    String failure;
    const String path = In(L"Uninstall.DAT");
    EXPECT_FALSE(LoadUninstallRecord(path, Wide(L"Prod"), data, failure));
    EXPECT_EQ(Std(failure), L"The uninstall information for Prod could not be loaded.\r\n\r\nFilepath: " +
                                Std(path) + L"\r\nCode 3: " + Std(FileErrorTextW(FileNotFound)));
}

}  // namespace
