// The writer against real obstacles: a file held open without sharing, a
// read-only file, a missing drive, a device that does not read back what was
// written, and the replacement at the next restart that a lock leads to.
#include "session/FileWriter.h"

#include "core/FileErrors.h"
#include "engine/FileInstaller.h"
#include "format/ProductFlags.h"
#include "session/FileKinds.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "tests/support/PendingList.h"
#include "tests/unit/core/FatalCapture.h"
#include "tests/unit/engine/FileInstallation.h"
#include "tests/unit/uninstall/HeldFile.h"

#include <vector>

namespace {

// The terminating zero that sizeof counts is taken off again: 18 bytes less 1 gives a size of 17,
// so the written file compares equal to the text.
const char kContent[] = "replacement bytes";
const int kContentSize = static_cast<int>(sizeof kContent - 1);

// Calls the writer directly through Write, or through the installer with InstallRecord, and then
// checks what it leaves behind: the failure summary, the log, the restart bit and the system's
// list of pending renames.
class FileWriterTest : public FileInstallation {
protected:
    // A lock may leave pairs in the system's list: the tests of the prefix
    // that change it take turns.
    pending::ListLock listLock_;

    // The lock is a member, so it is still held while the pairs are removed and is let go only
    // when the fixture object is destroyed.
    void TearDown() override
    {
        // The list belongs to the system and outlives the process: a pair left in it would be
        // carried out at the next restart and would be seen by later tests.
        pending::RemovePairsIn(Std(Folder()));
        FileInstallation::TearDown();
    }

    // Clears waitsForRestart before the call, so a test that uses one variable for several writes
    // never sees the result of an earlier one. The default attributes value stands for a record
    // that asks for none.
    bool Write(const String& path, bool existedBefore, bool& waitsForRestart,
               std::uint32_t attributes = format::kLeaveAttributes)
    {
        waitsForRestart = false;
        PriorFile prior = existedBefore ? PriorFile::Existing : PriorFile::Missing;
        return WriteFileContent(path, kContent, kContentSize, Date(2022, 2, 3, 4, 5, 6), attributes, prior,
                                waitsForRestart);
    }

    // This test's pairs of PendingFileRenameOperations: the temporary file
    // (its short name) and the target.
    std::vector<std::wstring> OwnPendingPairs() const
    {
        // The temporary file is listed by its short name, so the search has to use the short form
        // of the folder too. Source and target are separate strings: one registered replacement
        // gives a size of 2.
        return pending::TailFrom(pending::Read(), Std(ShortPathNameW(Folder())));
    }

    // The bit lies in the same word as the product's options, which is why the tests add their
    // options with |= and leave the other bits alone.
    bool RestartNeeded() const
    {
        return (Installation().script.productFlags & format::product_flag::RestartNeeded) != 0;
    }

    std::string NotWritten(const String& path) const
    {
        return "\r\nCould not write: " + Narrow(path) + "\r\n";
    }
};

// Takes the text from the system at run time, so the expected messages hold in whatever language
// the system reports its errors.
std::string SystemText(DWORD error)
{
    return StdNarrow(SystemErrorText(error));
}

TEST_F(FileWriterTest, LockedFileBecomesAPendingReplacementThroughItsTemporaryFile)
{
    const String target = Product(L"locked.dll");
    WriteFixture(target, "old");
    format::FileRecord record = Record("locked.dll", file_kind::Ordinary, 0, kContent);
    {
        // The hold ends with this block, before the checks, because ReadFixture could not open the
        // target while it is held without sharing.
        HeldFile held(target);
        ASSERT_TRUE(held.IsHeld());
        InstallRecord(record);
    }

    EXPECT_TRUE(RestartNeeded());
    EXPECT_EQ(ReadFixture(target), "old");
    const std::vector<std::wstring> pairs = OwnPendingPairs();
    ASSERT_EQ(pairs.size(), 2u);
    std::wstring temporary = pairs[0];
    temporary.erase(0, temporary.find(L':') - 1);  // without the "\??\" the system puts before it
    EXPECT_EQ(ReadFixture(String(temporary.c_str())), kContent);
    // The temporary file already carries the record's date, so the rename at the restart has
    // nothing left to set.
    EXPECT_EQ(WriteTime(String(temporary.c_str())), Date(2023, 4, 5, 6, 7, 8));
    // Shortening the path again changes nothing, which shows that the listed name was already the
    // short one.
    EXPECT_EQ(String(temporary.c_str()).CompareNoCaseW(ShortPathNameW(String(temporary.c_str()))), 0);
    EXPECT_NE(pairs[1].find(Std(target)), std::wstring::npos);

    // The log keeps both steps in order: first the failed write with its system error, then the
    // registration that makes up for it.
    EXPECT_EQ(LogText(), NotWritten(target) + SystemText(ERROR_SHARING_VIOLATION) + "\r\n\r\n\"" +
                             Narrow(target) +
                             "\" was successfully registered for replacement.\r\nTemporary file is \"" +
                             Narrow(String(temporary.c_str())) + "\"\r\nReboot will be required.\r\n\r\n");
    // A write that the restart will complete is no failure for the user, so the summary stays
    // empty although the log names the error.
    EXPECT_EQ(Summary(), "");
    // Entered for uninstalling, but not among the files written directly.
    EXPECT_NE(UninstallLines().find(Narrow(target)), std::string::npos);
    EXPECT_EQ(InstallationLists().installedFiles.Count(), 0);
}

// The file is there, but the writer is told that it was missing before. Both calls return false;
// only waits tells a plain failure from a replacement left for the restart.
TEST_F(FileWriterTest, LockedNewFileFailsWithOneEntryUnlessBit11AllowsTheRestart)
{
    const String target = Product(L"busy.dat");
    WriteFixture(target, "old");
    HeldFile held(target);
    ASSERT_TRUE(held.IsHeld());
    bool waits = true;
    EXPECT_FALSE(Write(target, false, waits));
    EXPECT_FALSE(waits);
    EXPECT_EQ(Summary(), NotWritten(target) + SystemText(ERROR_SHARING_VIOLATION) + "\r\n\r\n");
    EXPECT_TRUE(OwnPendingPairs().empty());
    EXPECT_FALSE(RestartNeeded());

    // Without this the entry of the first call would still be there, and the empty summary
    // expected below could not be told from it.
    ClearFailureSummary();
    Installation().script.productFlags |= format::product_flag::ReplaceNewFilesAtRestart;
    EXPECT_FALSE(Write(target, false, waits));
    EXPECT_TRUE(waits);
    EXPECT_EQ(Summary(), "");
    EXPECT_EQ(OwnPendingPairs().size(), 2u);
    EXPECT_TRUE(RestartNeeded());
}

// The installer does not ask before writing whether a file stands at the
// target: a record whose file never existed stays out of the restart's list.
TEST_F(FileWriterTest, NewFileThatCannotBeWrittenIsNotLeftForTheRestart)
{
    WriteFixture(Product(L"blocker"), "a file where the folder should be");
    const format::FileRecord record = Record("blocker\\new.bin", file_kind::Ordinary, 0, kContent);
    InstallRecord(record);
    const String target = Product(L"blocker\\new.bin");
    EXPECT_EQ(Summary(), NotWritten(target) + SystemText(ERROR_PATH_NOT_FOUND) + "\r\n\r\n");
    EXPECT_TRUE(OwnPendingPairs().empty());
    EXPECT_FALSE(RestartNeeded());
}

TEST_F(FileWriterTest, MissingDriveIsNamed)
{
    const wchar_t letter = AbsentDriveLetter();
    // Zero means that no drive letter is free, and then there is no path to test with.
    ASSERT_NE(letter, 0);
    std::wstring path = std::wstring(1, letter) + L":\\Product\\file.dat";
    bool waits = false;
    // With this bit and a file said to exist, a replacement would be allowed; it is the absent
    // drive alone that rules it out.
    Installation().script.productFlags |= format::product_flag::ReplaceNewFilesAtRestart;
    EXPECT_FALSE(Write(String(path.c_str()), true, waits));
    EXPECT_FALSE(waits);
    EXPECT_EQ(Summary(), NotWritten(String(path.c_str())) + "Drive " + static_cast<char>(letter) +
                             ": is not present.\r\n");
}

TEST_F(FileWriterTest, InvalidNameIsNeverLeftForTheRestart)
{
    // Windows allows neither "<" nor ">" in a file name, so no restart could make this write
    // succeed.
    const String target = Product(L"bad<name>.dat");
    Installation().script.productFlags |= format::product_flag::ReplaceNewFilesAtRestart;
    bool waits = false;
    EXPECT_FALSE(Write(target, true, waits));
    EXPECT_FALSE(waits);
    EXPECT_EQ(Summary(), NotWritten(target) + SystemText(ERROR_INVALID_NAME) + "\r\n\r\n");
    EXPECT_TRUE(OwnPendingPairs().empty());
}

TEST_F(FileWriterTest, ProtectedFileIsWrittenWithBit19AndGetsTheRecordsAttributes)
{
    const String target = Product(L"readonly.txt");
    WriteFixture(target, "old");
    // A read-only file cannot be opened for writing, so the write succeeds only if the attributes
    // are cleared first.
    ASSERT_TRUE(SetFileAttributesW(target.DataW(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    Installation().script.productFlags |= format::product_flag::ClearAttributesToWrite;
    bool waits = false;
    EXPECT_TRUE(Write(target, true, waits, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(waits);
    EXPECT_EQ(ReadFixture(target), kContent);
    // The file system sets the archive bit on a write, so it is masked out. Read-only must be all
    // that remains: the old hidden attribute is gone.
    EXPECT_EQ(GetFileAttributesW(target.DataW()) & ~DWORD(FILE_ATTRIBUTE_ARCHIVE),
              DWORD(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WriteTime(target), Date(2022, 2, 3, 4, 5, 6));
    // A read-only file cannot be deleted, so the attribute has to go before the test folder is
    // cleaned up.
    SetFileAttributesW(target.DataW(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileWriterTest, ReadBackWithBit18AcceptsAFaithfulFile)
{
    Installation().script.productFlags |= format::product_flag::VerifyWrittenFiles;
    bool waits = false;
    EXPECT_TRUE(Write(Product(L"verified.bin"), false, waits));
    EXPECT_EQ(ReadFixture(Product(L"verified.bin")), kContent);
    EXPECT_EQ(Summary(), "");
}

TEST_F(FileWriterTest, ReadBackWithBit18ReportsADeviceThatLosesTheContent)
{
    // The null device takes every write and reads back nothing.
    const String device(L"\\\\.\\NUL");
    // The first write, without the check, succeeds on the same device, so the failure of the
    // second comes from reading back.
    bool waits = false;
    EXPECT_TRUE(Write(device, false, waits));
    Installation().script.productFlags |= format::product_flag::VerifyWrittenFiles;
    EXPECT_FALSE(Write(device, false, waits));
    EXPECT_FALSE(waits);
    // No system call failed, so an empty line stands where the error text would be. The entry also
    // lacks the leading line break that NotWritten adds.
    EXPECT_EQ(Summary(), "Could not write: \\\\.\\NUL\r\n\r\n\r\n");
}

TEST_F(FileWriterTest, MissingFoldersAreCreatedOnTheFirstFailure)
{
    bool waits = false;
    // Neither "a" nor "a\b" exists yet, so more than one level has to be created.
    EXPECT_TRUE(Write(Product(L"a\\b\\c.txt"), false, waits));
    EXPECT_EQ(ReadFixture(Product(L"a\\b\\c.txt")), kContent);
}

// Without the list's lock, which a death test's child would wait for.
using FileWriterFatalTest = FileInstallation;

// The call runs in a child process, which ends with code 1; the parent then reads the captured
// message and checks that no file was left.
TEST_F(FileWriterFatalTest, NegativeSizeIsTheCorruptInstallerError)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            bool waits = false;
            PriorFile prior = PriorFile::Missing;
            WriteFileContent(Product(L"x.bin"), kContent, -1, Date(2022, 2, 3, 4, 5, 6),
                             format::kLeaveAttributes, prior, waits);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_NE(CapturedFatalMessage().find("Error code: 5"), std::string::npos);
    EXPECT_FALSE(Exists(Product(L"x.bin")));
}

}  // namespace
