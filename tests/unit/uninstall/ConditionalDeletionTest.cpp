// The conditions and flags of one conditional deletion, over real files in a
// folder of the test's own: by last-write time (UTC), by size, always; at
// once or at the next start.
#include "uninstall/ConditionalDeletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/HeldFile.h"
#include "tests/support/PendingList.h"

namespace {

// Records what the entry did, in the order it happened.
class RecordedReport final : public DeletionReport {
public:
    void Deleted(const String& path) override { Add(L"deleted ", path, 0, 0); }
    void DeletionFailed(const String& path, unsigned long error) override { Add(L"failed ", path, error, 0); }
    void ScheduledAtRestart(const String& path, unsigned long deletionError) override
    {
        Add(L"scheduled ", path, deletionError, 0);
    }
    void SchedulingFailed(const String& path, unsigned long deletionError, unsigned long error) override
    {
        Add(L"not scheduled ", path, deletionError, error);
    }

    std::vector<std::wstring> events;
    // Two numbers for each event, so event n has its errors at 2n and 2n + 1. A 0 fills the place
    // of an error that the call does not carry.
    std::vector<unsigned long> errors;

private:
    void Add(const wchar_t* what, const String& path, unsigned long first, unsigned long second)
    {
        events.push_back(what + Std(path));
        errors.push_back(first);
        errors.push_back(second);
    }
};

// The tests below also pass flags without DeletionAtInstallation and still see the entry run, so
// RunConditionalDeletion leaves the choice of the phase to its caller.
format::ConditionalDeletion Entry(int kind, const char* value, int flags = DeletionAtInstallation)
{
    format::ConditionalDeletion entry;
    entry.conditionKind = static_cast<uint8_t>(kind);
    entry.conditionValue = value;
    entry.flags = static_cast<uint8_t>(flags);
    return entry;
}

// The time is converted as UTC without regard to the local zone, so the date cases hold on a
// machine in any time zone.
void SetWrittenUtc(const String& path, int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    FILETIME stamp;
    ASSERT_TRUE(SystemTimeToFileTime(&time, &stamp));
    // The right to write attributes is all that SetFileTime needs. The two null arguments leave
    // the creation and last-access times as they are.
    HANDLE file = CreateFileW(path.DataW(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
    CloseHandle(file);
}

class ConditionalDeletionTest : public TestFolder {
protected:
    void TearDown() override
    {
        // Takes this test's pairs out of the system's list, where they would otherwise outlast the
        // test and its folder.
        pending::RemovePairsIn(Std(Folder()));
        TestFolder::TearDown();
    }

    // As a member of the fixture it lives from before the test body until after TearDown, and so
    // spans the removal of the pairs too.
    pending::ListLock lock;
};

// Kind 1 wants the file written at the given time, kind 2 at or after it, kind 3 at or before it.
// A value without a time of day compares days only: kind 3 with "2020-05-10" holds for a file
// written at 13:45:30 that day, which a comparison with midnight would refuse.
struct ConditionCase {
    int kind;
    const char* value;
    bool deleted;
};

// The file of every date case was last written on 2020-05-10 at 13:45:30 UTC.
const ConditionCase kDateCases[] = {
    {1, "2020-05-10", true},  // same day: only the dates compare
    {1, "2020-05-11", false},         {1, "2020-05-10 13:45:30", true},  {1, "2020-05-10 13:45:31", false},
    {2, "2020-05-10", true},          {2, "2020-05-09", true},           {2, "2020-05-11", false},
    {2, "2020-05-10 13:45:30", true}, {2, "2020-05-10 13:45:31", false}, {2, "2020-05-10 13:45:29", true},
    {3, "2020-05-10", true},          {3, "2020-05-11", true},           {3, "2020-05-09", false},
    {3, "2020-05-10 13:45:31", true}, {3, "2020-05-10 13:45:29", false}, {3, "5/10/2020 1:45:30 pm", true},
};

TEST_F(ConditionalDeletionTest, LastWriteTimeAgainstTheConditionDate)
{
    for (const ConditionCase& c : kDateCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        String file = In(L"dated.txt");
        // Written anew for each case, since about half of the cases delete it and the stamp must
        // be the same every time.
        WriteFixture(file, "dated");
        SetWrittenUtc(file, 2020, 5, 10, 13, 45, 30);
        RecordedReport report;
        // The return value has to agree with what happened to the file, which the next line checks
        // on disk.
        EXPECT_EQ(RunConditionalDeletion(Entry(c.kind, c.value), file, report), c.deleted);
        EXPECT_EQ(!Exists(file), c.deleted);
        ::DeleteFileW(file.DataW());
    }
}

// Kind 4 wants exactly the given size, kind 5 at least that size, kind 6 at most. The number is
// signed: against "-1" an empty file is large enough for kind 5 and too large for kind 6. Kind 0
// deletes whatever the value says.
struct SizeCase {
    int kind;
    const char* value;
    int size;
    bool deleted;
};

const SizeCase kSizeCases[] = {
    {4, "1000", 1000, true},  {4, "1000", 999, false},  {4, "1000", 1001, false}, {5, "1000", 1000, true},
    {5, "1000", 999, false},  {5, "1000", 5000, true},  {5, "-1", 0, true},       {6, "1000", 1000, true},
    {6, "1000", 1001, false}, {6, "1000", 0, true},     {6, "-1", 0, false},      {0, "", 10, true},
    {0, "1000", 10, true},    {7, "garbage", 10, true},  // kinds above 6 delete as kind 0 does
    {200, "", 10, true},
};

TEST_F(ConditionalDeletionTest, SizeAgainstTheConditionNumber)
{
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value << " size " << c.size);
        String file = In(L"sized.bin");
        // One byte for each unit of size, so 0 gives an empty file that still exists and can
        // match.
        WriteFixture(file, std::string(static_cast<size_t>(c.size), 'x'));
        RecordedReport report;
        EXPECT_EQ(RunConditionalDeletion(Entry(c.kind, c.value), file, report), c.deleted);
        EXPECT_EQ(!Exists(file), c.deleted);
        ::DeleteFileW(file.DataW());
    }
}

TEST_F(ConditionalDeletionTest, WildcardDeletesMatchingFilesButNoFolders)
{
    WriteFixture(In(L"a.tmp"), "a");
    WriteFixture(In(L"b.tmp"), "bb");
    WriteFixture(In(L"keep.txt"), "c");
    ASSERT_TRUE(CreateDirectoryW(In(L"folder.tmp").DataW(), nullptr));
    RecordedReport report;
    EXPECT_TRUE(RunConditionalDeletion(Entry(0, ""), In(L"*.tmp"), report));
    EXPECT_FALSE(Exists(In(L"a.tmp")));
    EXPECT_FALSE(Exists(In(L"b.tmp")));
    EXPECT_TRUE(Exists(In(L"keep.txt")));
    EXPECT_TRUE(Exists(In(L"folder.tmp")));
    // Three names match the pattern but only two events come: the folder is passed over without a
    // report.
    ASSERT_EQ(report.events.size(), 2u);
    // Searching backwards from position 0 tests for a prefix: the reported path is the full one,
    // not just the name found. Which of the two files comes first is left open.
    EXPECT_EQ(report.events[0].rfind(L"deleted " + Std(Folder()) + L"\\", 0), 0u);
}

TEST_F(ConditionalDeletionTest, OnlyMatchesThatMeetTheConditionAreDeleted)
{
    WriteFixture(In(L"small.log"), std::string(999, 's'));
    WriteFixture(In(L"large.log"), std::string(1000, 'l'));
    RecordedReport report;
    // One deletion is enough for true. The file of 999 bytes misses the limit by one and is passed
    // over without an event.
    EXPECT_TRUE(RunConditionalDeletion(Entry(5, "1000"), In(L"*.log"), report));
    EXPECT_TRUE(Exists(In(L"small.log")));
    EXPECT_FALSE(Exists(In(L"large.log")));
    EXPECT_EQ(report.events, std::vector<std::wstring>{L"deleted " + Std(In(L"large.log"))});
}

TEST_F(ConditionalDeletionTest, NothingMatchingIsNoDeletion)
{
    RecordedReport report;
    EXPECT_FALSE(RunConditionalDeletion(Entry(0, ""), In(L"*.none"), report));
    // A folder that does not exist counts as no match, not as a failure, so nothing is reported.
    EXPECT_FALSE(RunConditionalDeletion(Entry(0, ""), In(L"missing\\*.*"), report));
    EXPECT_TRUE(report.events.empty());
}

TEST_F(ConditionalDeletionTest, ProtectedFilesAreDeletedToo)
{
    String file = In(L"protected.dat");
    WriteFixture(file, "p");
    // Windows refuses to delete a read-only file, so the attribute has to be cleared before the
    // deletion.
    SetFileAttributesW(file.DataW(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    RecordedReport report;
    EXPECT_TRUE(RunConditionalDeletion(Entry(0, ""), In(L"*.dat"), report));
    EXPECT_FALSE(Exists(file));
}

TEST_F(ConditionalDeletionTest, RestartOnlyFlagSchedulesWithoutTryingAndClearsAttributes)
{
    String file = In(L"later.dat");
    WriteFixture(file, "l");
    SetFileAttributesW(file.DataW(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    RecordedReport report;
    EXPECT_TRUE(RunConditionalDeletion(Entry(0, "", DeletionAtRestartOnly), file, report));
    // Nothing holds the file open, so its survival shows that no immediate deletion was tried.
    EXPECT_TRUE(Exists(file));
    // Only the three attributes set above are looked at; others, such as the archive bit, may be
    // present.
    EXPECT_EQ(GetFileAttributesW(file.DataW()) &
                  (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              0u);
    EXPECT_EQ(report.events, std::vector<std::wstring>{L"scheduled " + Std(file)});
}

// Expected outcome for one set of flags. A deletionError of 0 beside a scheduled event means that
// deleting at once was never tried; otherwise it is the error of the failed attempt.
struct LockedCase {
    int flags;
    bool done;
    const wchar_t* event;
    unsigned long deletionError;
    bool pending;  // a pair (file, nothing) waits for the next start
};

// Scheduling counts as done. With no restart flag the failure is final and the call returns false.
const LockedCase kLockedCases[] = {
    {0, false, L"failed ", ERROR_SHARING_VIOLATION, false},
    {DeletionAtRestartOnFailure, true, L"scheduled ", ERROR_SHARING_VIOLATION, true},
    {DeletionAtRestartOnly, true, L"scheduled ", 0, true},
};

TEST_F(ConditionalDeletionTest, LockedFileByFlags)
{
    String file = In(L"locked.dll");
    WriteFixture(file, "in use");
    // Held through all cases, so every attempt to delete the file meets a sharing violation.
    HeldFile held(file);
    ASSERT_TRUE(held.IsHeld());
    for (const LockedCase& c : kLockedCases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        RecordedReport report;
        EXPECT_EQ(RunConditionalDeletion(Entry(0, "", c.flags), file, report), c.done);
        EXPECT_EQ(report.events, std::vector<std::wstring>{c.event + Std(file)});
        EXPECT_EQ(report.errors[0], c.deletionError);
        std::vector<std::wstring> scheduled;
        if (c.pending)
            scheduled = {L"\\??\\" + Std(file), L""};
        EXPECT_EQ(pending::TailFrom(pending::Read(), Std(Folder())), scheduled);
        // Cleared after each case, because two of them schedule the same file and the next
        // comparison expects at most one pair.
        pending::RemovePairsIn(Std(Folder()));
    }
}

}  // namespace
