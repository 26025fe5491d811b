/*
 * Builds the state that file installation works on and reads back what it leaves behind. SetUp
 * resets the global settings, lists, string table and log and points the installation at folders
 * below the test folder. A test then makes a record with Record, passes it to InstallRecord and
 * looks at the log, failure summary, uninstall list and files through the helpers. Since that
 * state is global, nothing may be installed before SetUp has run.
 */
#include "tests/unit/engine/FileInstallation.h"

#include "engine/FileInstaller.h"

#include "core/BlockFile.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/TemporaryLog.h"
#include "session/UninstallList.h"

namespace {

// Works in UTC, as SetWriteTime does, so a date set and read back is equal in any time zone.
// Milliseconds are dropped.
format::DateFields Fields(const FILETIME& time)
{
    SYSTEMTIME system;
    EXPECT_TRUE(FileTimeToSystemTime(&time, &system));
    return format::DateFields{system.wYear, system.wMonth,  system.wDay,
                              system.wHour, system.wMinute, system.wSecond};
}

// Uses EXPECT because ASSERT macros need a void function; after a failed call the zeroed data is
// returned.
WIN32_FILE_ATTRIBUTE_DATA Attributes(const String& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    EXPECT_TRUE(GetFileAttributesExW(path.DataW(), GetFileExInfoStandard, &data)) << Narrow(path);
    return data;
}

}  // namespace

void FileInstallation::SetUp()
{
    TestFolder::SetUp();
    ResetStringTable(1, 100);
    SetLanguageName(0, String(L"English"));
    // The first %s takes the folder, the second the reason. One test replaces this with a string
    // that has no placeholders.
    SetLocalisedString(25, 0, String(L"The folder %s could not be created:\n%s"));
    SetLocalisedString(31, 0, String(L"Could not write:"));
    FinishStringTable();

    // Fresh objects remove what an earlier test changed, such as product flags or another
    // installDir.
    Installation() = InstallSettings();
    Sequence() = SequenceState();
    Sequence().installDir = In(L"Product");
    Sequence().uninstallDir = In(L"Product\\Uninstall");
    Sequence().sharedDir = In(L"Shared");
    // Only the product folder is made here. Shared and Uninstall do not exist yet, so installing
    // into them also exercises folder creation.
    ASSERT_TRUE(CreateDirectoryW(In(L"Product").DataW(), nullptr));

    ClearFailureSummary();
    ClearUninstallFileList();
    ClearInstallationLists();
    ASSERT_TRUE(OpenTemporaryLog());
}

void FileInstallation::TearDown()
{
    DiscardTemporaryLog();
    TestFolder::TearDown();
}

std::string FileInstallation::LogText() const
{
    const String copyPath = In(L"captured.log");
    {
        // The inner block ends the life of the copy before the file is read back by name.
        BlockFile copy;
        EXPECT_EQ(copy.Open(copyPath, BlockFile::CreateOrTruncate | BlockFile::WideName), 0);
        CopyTemporaryLogTo(copy);
    }
    std::string text = ReadFixture(copyPath);
    ::DeleteFileW(copyPath.DataW());
    return text;
}

std::string FileInstallation::Summary() const
{
    return StdNarrow(FailureSummary());
}

std::string FileInstallation::UninstallLines() const
{
    return StdNarrow(UninstallFileList());
}

String FileInstallation::Product(const wchar_t* name) const
{
    return CombineW(In(L"Product"), String(name));
}

// flags holds the overwrite rule and the file flags together. Fields not set here keep their
// defaults, and tests fill them in before installing.
format::FileRecord Record(const char* name, std::uint32_t kind, std::uint32_t flags,
                          const std::string& content)
{
    format::FileRecord record;
    record.name = name;
    record.kind = kind;
    record.fileFlags = flags;
    record.dateTime = Date(2023, 4, 5, 6, 7, 8);
    record.content.assign(content.begin(), content.end());
    return record;
}

void InstallRecord(const format::FileRecord& record)
{
    format::RecordContent content(record.content);
    InstallFileRecord(record, content, 0, 1);
}

// No range check, so tests can pass hour -1 for a record without a time of day.
format::DateFields Date(int year, int month, int day, int hour, int minute, int second)
{
    return format::DateFields{year, month, day, hour, minute, second};
}

void SetWriteTime(const String& path, const format::DateFields& date)
{
    SYSTEMTIME system = {};
    system.wYear = static_cast<WORD>(date.year);
    system.wMonth = static_cast<WORD>(date.month);
    system.wDay = static_cast<WORD>(date.day);
    system.wHour = static_cast<WORD>(date.hour);
    system.wMinute = static_cast<WORD>(date.minute);
    system.wSecond = static_cast<WORD>(date.second);
    FILETIME time;
    ASSERT_TRUE(SystemTimeToFileTime(&system, &time));
    // FILE_WRITE_ATTRIBUTES is all that SetFileTime needs. The two null times passed to it leave
    // creation and access time as they were.
    HANDLE file = CreateFileW(path.DataW(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

format::DateFields WriteTime(const String& path)
{
    return Fields(Attributes(path).ftLastWriteTime);
}

format::DateFields CreationTime(const String& path)
{
    return Fields(Attributes(path).ftCreationTime);
}

// Converts from the wide text, unlike the function of the same name in the command line tests,
// which reads the narrow text directly.
std::string Narrow(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, -1, "?");
    return StdNarrow(narrow);
}
