/*
 * Runs the file, search and drive helpers against real files and drives. A typical case builds
 * fixtures below its test folder, calls the wide or narrow form of a helper, then checks the
 * return value, the last-error code and what is left on disk. Error codes are read straight after
 * the call that set them, because a later system call may replace them. Cases that queue work for
 * the next system start hold the list lock and take their own pairs out again. The search case
 * feeds a collecting sink and a filter that are defined beside it.
 */
#include "core/FileOperations.h"

#include "tests/support/PendingList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Drives.h"
#include "core/FileSearch.h"
#include "core/Folders.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"

namespace {

// Adds nothing of its own: TEST_F takes the suite name from the class, so the subclass gives these
// cases their own suite over the shared fixture.
class FileOperationsTest : public TestFolder {};

// The system's list of operations for the next start: pairs of source and
// target, kept in one multi-string value that every test of this prefix
// shares, so a test removes only its own pairs.

TEST_F(FileOperationsTest, ExistenceOfFilesAndFolders)
{
    String file = In(L"file.txt");
    WriteFixture(file, "abc");
    EXPECT_TRUE(FileExistsW(file));
    EXPECT_TRUE(FileExists(NarrowPath(file)));
    EXPECT_FALSE(FileExistsW(In(L"missing.txt")));
    EXPECT_TRUE(DirectoryExistsW(Folder()));
    EXPECT_TRUE(DirectoryExists(NarrowPath(Folder())));
    EXPECT_FALSE(DirectoryExistsW(In(L"missing")));
    // A path that names a file is no folder, so the check has to look at the directory attribute
    // and not only at existence.
    EXPECT_FALSE(DirectoryExistsW(file));
    EXPECT_FALSE(DirectoryExistsW(String()));
    // The folder check must leave the process's current directory alone, which a check made by
    // changing into the folder would not.
    String before = CurrentDirectoryW();
    DirectoryExistsW(Folder());
    EXPECT_EQ(Std(CurrentDirectoryW()), Std(before));
}

TEST_F(FileOperationsTest, FileHeldWithoutSharingStillExists)
{
    String file = In(L"held.txt");
    WriteFixture(file, "abc");
    // A share mode of 0 makes a second open for reading fail with a sharing violation, so an
    // existence check that opened the file this way would call it missing.
    HANDLE held = CreateFileW(file.DataW(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FileExistsW(file));
    CloseHandle(held);
}

TEST_F(FileOperationsTest, AttributesAndSize)
{
    String file = In(L"sized.txt");
    WriteFixture(file, "12345");
    EXPECT_EQ(FileSizeW(file), 5);
    EXPECT_EQ(FileSize(NarrowPath(file)), 5);
    // A missing file gives -1, because 0 is a valid size.
    EXPECT_EQ(FileSizeW(In(L"missing.txt")), -1);
    EXPECT_FALSE(IsReadOnlyW(file));
    ASSERT_TRUE(SetAttributesW(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(IsReadOnlyW(file));
    // The mask drops other bits the system may set by itself, such as the archive bit of a new
    // file.
    EXPECT_EQ(GetAttributesW(file) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<unsigned long>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // INVALID_FILE_ATTRIBUTES has all bits set, the read-only bit among them, so a missing file
    // must be ruled out before that bit is tested.
    EXPECT_FALSE(IsReadOnlyW(In(L"missing.txt")));
    EXPECT_EQ(GetAttributesW(In(L"missing.txt")), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileOperationsTest, CreateDirectoryTree)
{
    String deep = In(L"a\\b\\c");
    EXPECT_TRUE(CreateDirectoryTreeW(deep));
    EXPECT_TRUE(DirectoryExistsW(deep));
    // Asking again for a tree that already exists counts as success.
    EXPECT_TRUE(CreateDirectoryTreeW(deep));
    // The trailing separator must not be taken for one more level with an empty name.
    EXPECT_TRUE(CreateDirectoryTree(NarrowPath(In(L"x\\y\\"))));
    EXPECT_TRUE(DirectoryExistsW(In(L"x\\y")));
    // Clears what earlier calls left behind, so ERROR_DIRECTORY can only come from the call with
    // the empty path.
    SetLastError(0);
    EXPECT_FALSE(CreateDirectoryTreeW(String()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    // A file standing where a parent folder is needed makes the whole call fail.
    WriteFixture(In(L"plain"), "");
    EXPECT_FALSE(CreateDirectoryTreeW(In(L"plain\\sub")));
}

TEST_F(FileOperationsTest, RemoveDirectory)
{
    // A drive root is refused with ERROR_BAD_PATHNAME, with or without its trailing separator.
    EXPECT_FALSE(RemoveDirectoryW(Wide(L"C:\\")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
    EXPECT_FALSE(RemoveDirectory(String("C:")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));

    String shell = In(L"shell");
    ASSERT_TRUE(CreateDirectoryW(shell.DataW(), nullptr));
    WriteFixture(CombineW(shell, Wide(L"Thumbs.db")), "t");
    WriteFixture(CombineW(shell, Wide(L"desktop.ini")), "d");
    // The system refuses to delete a read-only file, so the removal further down has to get past
    // this attribute to empty the folder.
    SetFileAttributesW(CombineW(shell, Wide(L"desktop.ini")).DataW(),
                       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // With RemoveKeepShellFiles the two shell files count as contents and the folder stays.
    // Without the flag the later call removes them together with the folder.
    EXPECT_FALSE(RemoveDirectoryW(shell, RemoveKeepShellFiles));
    EXPECT_TRUE(Exists(CombineW(shell, Wide(L"Thumbs.db"))));
    String withSeparator = shell;
    EnsureTrailingSeparatorW(withSeparator);
    EXPECT_TRUE(RemoveDirectoryW(withSeparator));
    EXPECT_FALSE(Exists(shell));

    // The parent folder exists, yet the code expected for a missing folder is ERROR_PATH_NOT_FOUND
    // and not ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(RemoveDirectoryW(In(L"missing")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The shell's files make a folder count as empty only when nothing else is
// there: beside the user's own file they stay, and so does the folder.
TEST_F(FileOperationsTest, RemoveDirectoryKeepsShellFilesBesideOtherEntries)
{
    // One pass puts a file beside the shell's files and the other a subfolder, since either must
    // keep the folder. Both passes use the same folder name, so the delete at the end of the loop
    // has to succeed before the next pass can create it.
    const wchar_t* others[] = {L"notes.txt", L"sub"};
    for (const wchar_t* other : others) {
        String folder = In(L"shared");
        ASSERT_TRUE(CreateDirectoryW(folder.DataW(), nullptr));
        WriteFixture(CombineW(folder, Wide(L"desktop.ini")), "[.ShellClassInfo]");
        WriteFixture(CombineW(folder, Wide(L"Thumbs.db")), "t");
        if (std::wstring(other) == L"sub")
            ASSERT_TRUE(CreateDirectoryW(CombineW(folder, Wide(other)).DataW(), nullptr));
        else
            WriteFixture(CombineW(folder, Wide(other)), "mine");
        EXPECT_FALSE(RemoveDirectoryW(folder));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
        EXPECT_EQ(ReadFixture(CombineW(folder, Wide(L"desktop.ini"))), "[.ShellClassInfo]");
        EXPECT_EQ(ReadFixture(CombineW(folder, Wide(L"Thumbs.db"))), "t");
        EXPECT_TRUE(Exists(CombineW(folder, Wide(other))));
        ASSERT_TRUE(DeleteTreeW(folder));
    }
}

TEST_F(FileOperationsTest, DeleteTreeRemovesEverythingBeneath)
{
    String tree = In(L"tree");
    ASSERT_TRUE(CreateDirectoryTreeW(CombineW(tree, Wide(L"sub\\deeper"))));
    WriteFixture(CombineW(tree, Wide(L"a.txt")), "a");
    WriteFixture(CombineW(tree, Wide(L"sub\\b.txt")), "b");
    WriteFixture(CombineW(tree, Wide(L"sub\\deeper\\c.txt")), "c");
    // A read-only file below the top level checks that the attribute is also dealt with during the
    // descent into subfolders.
    SetFileAttributesW(CombineW(tree, Wide(L"sub\\b.txt")).DataW(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteTreeW(tree, DeleteTreePumpMessages));
    EXPECT_FALSE(Exists(tree));
    // A tree that was never there counts as deleted, unlike RemoveDirectoryW, which fails for a
    // missing folder.
    EXPECT_TRUE(DeleteTreeW(In(L"never-there")));
}

TEST_F(FileOperationsTest, DeleteTreeGoesOnAfterAFailureAndReportsIt)
{
    String tree = In(L"tree");
    ASSERT_TRUE(CreateDirectoryTreeW(CombineW(tree, Wide(L"sub"))));
    String kept = CombineW(tree, Wide(L"kept.txt"));
    WriteFixture(kept, "k");
    WriteFixture(CombineW(tree, Wide(L"sub\\gone.txt")), "g");
    SetFileAttributesW(kept.DataW(), FILE_ATTRIBUTE_READONLY);
    // DeleteKeepReadOnly makes kept.txt the one obstacle. The rest of the tree still has to go,
    // sub and its file included, and the error reported must be that of the obstacle, not one left
    // by the deletions that worked.
    EXPECT_FALSE(DeleteTreeW(tree, DeleteKeepReadOnly));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists(kept));
    EXPECT_FALSE(Exists(CombineW(tree, Wide(L"sub"))));
    // Clears the attribute so that an ordinary delete can remove the file afterwards.
    SetFileAttributesW(kept.DataW(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileOperationsTest, DeleteFileClearsReadOnlyUnlessAsked)
{
    String file = In(L"ro.txt");
    WriteFixture(file, "x");
    SetFileAttributesW(file.DataW(), FILE_ATTRIBUTE_READONLY);
    // The flag lets the attribute block the deletion; the same call without it clears the
    // attribute and deletes the file.
    EXPECT_FALSE(DeleteFileW(file, DeleteKeepReadOnly));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFileW(file));
    EXPECT_FALSE(Exists(file));
}

TEST_F(FileOperationsTest, DeleteFileOfMissingFiles)
{
    EXPECT_FALSE(DeleteFileW(In(L"missing.txt")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The flag has to cover two different system errors: the file missing from an existing folder,
    // and the folder itself missing.
    EXPECT_TRUE(DeleteFileW(In(L"missing.txt"), DeleteMissingIsSuccess));
    EXPECT_TRUE(DeleteFileW(In(L"missing\\x.txt"), DeleteMissingIsSuccess));
    EXPECT_FALSE(DeleteFileW(String()));
}

TEST_F(FileOperationsTest, DeleteFileOnlyEmpty)
{
    String full = In(L"full.txt");
    String empty = In(L"empty.txt");
    WriteFixture(full, "content");
    WriteFixture(empty, "");
    // A file with contents is refused with false and left in place; only one of 0 bytes is deleted
    // under this flag.
    EXPECT_FALSE(DeleteFile(NarrowPath(full), DeleteOnlyEmpty));
    EXPECT_TRUE(Exists(full));
    EXPECT_TRUE(DeleteFileW(empty, DeleteOnlyEmpty));
    EXPECT_FALSE(Exists(empty));
}

TEST_F(FileOperationsTest, DeleteFileSchedulesForTheNextStart)
{
    // Lives until the end of the test, so it spans adding, reading and removing the pair.
    pending::ListLock lock;
    String file = In(L"later.txt");
    WriteFixture(file, "x");
    ASSERT_TRUE(DeleteFileW(file, DeleteAtRestart));
    // Scheduling leaves the file where it is; the trace of the call is an entry in the pending
    // list that names this test's folder.
    EXPECT_TRUE(Exists(file));
    EXPECT_FALSE(pending::TailFrom(pending::Read(), Std(Folder())).empty());
    // Without this the pair would outlive the test and wait in the list for the next start.
    pending::RemovePairsIn(Std(Folder()));
    EXPECT_TRUE(pending::TailFrom(pending::Read(), Std(Folder())).empty());
}

TEST_F(FileOperationsTest, DeleteFileSchedulesWhatIsInUse)
{
    pending::ListLock lock;
    String file = In(L"busy.txt");
    WriteFixture(file, "x");
    // Sharing 0 also withholds delete sharing, so the file cannot be deleted while this handle is
    // open.
    HANDLE held = CreateFileW(file.DataW(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(file));
    // The same failure becomes a success here because the file is queued for the next start
    // instead.
    EXPECT_TRUE(DeleteFileW(file, DeleteAtRestartOnFailure));
    CloseHandle(held);
    EXPECT_FALSE(pending::TailFrom(pending::Read(), Std(Folder())).empty());
    pending::RemovePairsIn(Std(Folder()));
}

// Wine's shell recycles into the freedesktop.org trash of the Unix user
// (files/ holds the file, info/ a .trashinfo naming its original place),
// reached here through drive Z:.
std::wstring UnixTrashFolder()
{
    // The result stays empty when neither variable is set, and the caller takes that as the sign
    // to skip.
    wchar_t value[MAX_PATH];
    std::wstring folder;
    if (GetEnvironmentVariableW(L"XDG_DATA_HOME", value, MAX_PATH) > 0) {
        folder = L"Z:" + std::wstring(value) + L"\\Trash";
    } else if (GetEnvironmentVariableW(L"WINEHOMEDIR", value, MAX_PATH) > 0) {
        // "\??\Z:\home\user"
        folder = value;
        if (folder.rfind(L"\\??\\", 0) == 0)
            folder.erase(0, 4);
        folder += L"\\.local\\share\\Trash";
    }
    for (wchar_t& c : folder)
        if (c == L'/')
            c = L'\\';
    return folder;
}

TEST_F(FileOperationsTest, DeleteFileToTheRecycleBin)
{
    std::wstring trash = UnixTrashFolder();
    if (trash.empty())
        GTEST_SKIP()
            << "neither XDG_DATA_HOME nor WINEHOMEDIR is set: not Wine, or Wine without a Unix trash";
    // The trash is shared with earlier runs. Process id and tick count keep the name from meeting
    // an older one, in which case the file could be stored under another name and the lookups
    // below would miss it.
    std::wstring name = L"palisade-recycled-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount()) + L".txt";
    String file = In(name.c_str());
    WriteFixture(file, "to the bin");
    // A read-only file must be recycled as well, without a flag that asks for it.
    SetFileAttributesW(file.DataW(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(DeleteFileW(file, DeleteToRecycleBin)) << "error " << GetLastError();
    EXPECT_FALSE(Exists(file));
    String recycled((trash + L"\\files\\" + name).c_str());
    String info((trash + L"\\info\\" + name + L".trashinfo").c_str());
    EXPECT_EQ(ReadFixture(recycled), "to the bin");
    std::string record = ReadFixture(info);
    // The newline ties the name to the end of a line, so the recorded original place has to end in
    // exactly this file name.
    EXPECT_NE(record.find(std::string(name.begin(), name.end()) + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("Path="), std::string::npos) << record;
    // These two files lie outside the test folder, so the test removes them itself, straight
    // through the system call. That call refuses read-only files, hence the attribute is cleared
    // first.
    SetFileAttributesW(recycled.DataW(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(recycled.DataW());
    ::DeleteFileW(info.DataW());
}

TEST_F(FileOperationsTest, CopyFile)
{
    String source = In(L"source.txt");
    WriteFixture(source, "source");
    String target = In(L"copy.txt");
    EXPECT_TRUE(CopyFileW(source, target));
    EXPECT_EQ(ReadFixture(target), "source");
    WriteFixture(target, "older");
    EXPECT_FALSE(CopyFileW(source, target, CopyFailIfExists));
    EXPECT_EQ(ReadFixture(target), "older");
    // CopyOnlyOverEmpty reports success even when it leaves a target with contents alone, so true
    // does not prove that a copy was made. Here "older" stays, and after the target is emptied the
    // same call copies.
    EXPECT_TRUE(CopyFileW(source, target, CopyOnlyOverEmpty));
    EXPECT_EQ(ReadFixture(target), "older");
    WriteFixture(target, "");
    EXPECT_TRUE(CopyFileW(source, target, CopyOnlyOverEmpty));
    EXPECT_EQ(ReadFixture(target), "source");
    // The target names a folder here: CopyCreateFolder makes both missing levels, and
    // CopyIntoFolder appends the source's name, which gives new\folder\source.txt.
    EXPECT_TRUE(
        CopyFile(NarrowPath(source), NarrowPath(In(L"new\\folder")), CopyIntoFolder | CopyCreateFolder));
    EXPECT_EQ(ReadFixture(In(L"new\\folder\\source.txt")), "source");
    EXPECT_FALSE(CopyFileW(source, In(L"absent\\copy.txt")));
    SetLastError(0);
    EXPECT_FALSE(CopyFileW(String(), target));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(FileOperationsTest, MoveFile)
{
    String source = In(L"source.txt");
    String target = In(L"target.txt");
    // The refusals run in a fixed order, each adding one fixture or attribute to the state before
    // it. A refused move must leave both files untouched, because the following calls use them
    // again.
    EXPECT_FALSE(MoveFileW(source, target));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    WriteFixture(source, "moved");
    EXPECT_FALSE(MoveFileW(source, target, MoveDestMustExist));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    WriteFixture(target, "old");
    EXPECT_FALSE(MoveFileW(source, target, MoveDestMustNotExist));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    SetFileAttributesW(target.DataW(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(MoveFileW(source, target, MoveRefuseReadOnlyDest));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Without MoveRefuseReadOnlyDest a read-only target is replaced like any other.
    EXPECT_TRUE(MoveFileW(source, target, MoveDestMustExist));
    EXPECT_FALSE(Exists(source));
    EXPECT_EQ(ReadFixture(target), "moved");
    // Source and target are the same file, also when the names differ only in case. Clearing the
    // target away first would lose the contents, which the last check of the test still expects to
    // read.
    EXPECT_TRUE(MoveFileW(target, target));
    EXPECT_TRUE(MoveFileW(target, In(L"TARGET.TXT")));
    EXPECT_TRUE(MoveFile(NarrowPath(target), NarrowPath(In(L"deep\\er")), MoveIntoFolder | MoveCreateFolder));
    EXPECT_EQ(ReadFixture(In(L"deep\\er\\target.txt")), "moved");
}

TEST_F(FileOperationsTest, MoveFileAtRestartLeavesErrorBusy)
{
    pending::ListLock lock;
    String source = In(L"new.dll");
    String target = In(L"old.dll");
    WriteFixture(source, "new");
    WriteFixture(target, "old");
    // Cleared because the last error is checked below although the call succeeds.
    SetLastError(0);
    ASSERT_TRUE(MoveFileW(source, target, MoveAtRestart));
    // 170 is ERROR_BUSY. After a true result it marks a move that is only scheduled, and the old
    // target still has its contents.
    EXPECT_EQ(GetLastError(), 170u);
    EXPECT_EQ(ReadFixture(target), "old");
    const std::vector<std::wstring> tail = pending::TailFrom(pending::Read(), Std(Folder()));
    // Stops the test before the two index accesses. A pair is stored as source first, then target.
    ASSERT_GE(tail.size(), 2u);
    EXPECT_NE(tail[0].find(L"new.dll"), std::wstring::npos);
    EXPECT_NE(tail[1].find(L"old.dll"), std::wstring::npos);
    pending::RemovePairsIn(Std(Folder()));
    EXPECT_TRUE(pending::TailFrom(pending::Read(), Std(Folder())).empty());
}

TEST_F(FileOperationsTest, TempFileName)
{
    String name = TempFileNameW(Folder(), String());
    EXPECT_TRUE(SamePathW(DirectoryPartW(name), Folder()));
    EXPECT_EQ(Std(FileNamePartW(name)).rfind(L"MWT", 0), 0u);
    EXPECT_TRUE(Exists(name));
    String suffixed = TempFileName(NarrowPath(Folder()), String(".bat"));
    // The suffix is added after the usual extension, so the last 8 characters are ".tmp" and
    // ".bat".
    EXPECT_EQ(StdNarrow(suffixed).substr(suffixed.Length() - 8), ".tmp.bat");
    EXPECT_TRUE(Exists(WidePath(suffixed)));
    // Cutting the 4 characters of the suffix gives the plain .tmp name. No file of that name may
    // be left beside the suffixed one.
    EXPECT_FALSE(Exists(WidePath(suffixed.Left(suffixed.Length() - 4))));
    EXPECT_TRUE(TempFileNameW(In(L"missing"), String(), TempNoFallback).IsEmpty());
    // Without TempNoFallback a missing folder is no failure: the file is created in the system's
    // temp folder, so it is deleted by hand at the end.
    String fallback = TempFileNameW(In(L"missing"), String());
    ASSERT_FALSE(fallback.IsEmpty());
    String temp = TempFolderW();
    StripTrailingSeparatorW(temp);
    EXPECT_TRUE(SamePathW(DirectoryPartW(fallback), temp));
    DeleteFileW(fallback);
}

TEST(DrivesTest, FreeDiskSpaceAndQueries)
{
    // Neither value can validly be -1, so the range checks below also show that both outputs were
    // written.
    std::int64_t free = -1;
    std::int64_t total = -1;
    ASSERT_TRUE(FreeDiskSpaceW(Wide(L"C:\\some\\folder"), free, total));
    EXPECT_GT(total, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, total);
    // A network share path has no drive letter, and this query fails for it.
    EXPECT_FALSE(FreeDiskSpace(String("\\\\server\\share"), free, total));
    EXPECT_TRUE(DriveExists(L'C'));
    EXPECT_TRUE(DriveExists(L'c'));
    EXPECT_FALSE(DriveExists(AbsentDriveLetter()));
    EXPECT_EQ(DriveTypeW(Wide(L"C:\\windows")), static_cast<unsigned>(DRIVE_FIXED));
    EXPECT_FALSE(IsNetworkDriveW(Wide(L"C:\\")));
    EXPECT_FALSE(IsRemovableDrive(String("C:\\")));
    VolumeDetails details;
    ASSERT_TRUE(VolumeInfoW(Wide(L"C:\\windows"), details));
    EXPECT_FALSE(details.fileSystem.IsEmpty());
}

// Copies each reported entry into found, so a test can examine the results after the search has
// returned.
class Collector final : public FileInfoSink {
public:
    void AddFile(const FileInfo& info) override { found.push_back(info); }
    std::vector<FileInfo> found;
};

// Answers Stop for the one name it was given, Skip for names that begin with "skip", and Keep for
// the rest. The stop name is tested first, so it would win even if it began with "skip".
class StopAt final : public FindFilter {
public:
    explicit StopAt(const wchar_t* name) : stop_(name) {}
    FindAnswer Check(const FileInfo& info) override
    {
        if (Std(info.name) == stop_)
            return FindAnswer::Stop;
        return Std(info.name).rfind(L"skip", 0) == 0 ? FindAnswer::Skip : FindAnswer::Keep;
    }

private:
    std::wstring stop_;
};

TEST_F(FileOperationsTest, FindFilesWithFilter)
{
    WriteFixture(In(L"keep.txt"), "12345");
    WriteFixture(In(L"skip.txt"), "1");
    CreateDirectoryW(In(L"folder").DataW(), nullptr);
    HANDLE file = CreateFileW(In(L"keep.txt").DataW(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The third field is the day of the week, which the conversion ignores, so this is 9 July
    // 2020, 08:07:06. No time zone shift takes place, and the same hour is expected back.
    SYSTEMTIME when = {2020, 7, 0, 9, 8, 7, 6, 0};
    FILETIME stamp;
    SystemTimeToFileTime(&when, &stamp);
    SetFileTime(file, nullptr, nullptr, &stamp);
    CloseHandle(file);

    Collector all;
    // Two files and one folder make 3, so the "." and ".." entries are not reported.
    EXPECT_EQ(FindFilesW(In(L"*"), &all), 3);
    Collector kept;
    // No fixture is named "-", so this filter never stops the search; skip.txt is left out of both
    // the sink and the count.
    StopAt none(L"-");
    EXPECT_EQ(FindFilesW(In(L"*.txt"), &kept, &none), 1);
    ASSERT_EQ(kept.found.size(), 1u);
    EXPECT_EQ(Std(kept.found[0].name), L"keep.txt");
    EXPECT_EQ(kept.found[0].size, 5);
    EXPECT_FALSE(kept.found[0].IsFolder());
    EXPECT_EQ(StdNarrow(kept.found[0].written.Text()), "2020/07/09 08:07:06");

    StopAt atFolder(L"folder");
    Collector some;
    // A stop gives -1 and its own error code, however many entries came before it.
    EXPECT_EQ(FindFilesW(In(L"*"), &some, &atFolder), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
    // Finding nothing is a count of 0, while a folder that cannot be searched gives -1. Both calls
    // also show that the sink may be null.
    EXPECT_EQ(FindFilesW(In(L"*.none"), nullptr), 0);
    EXPECT_EQ(FindFiles(NarrowPath(In(L"missing\\*")), nullptr), -1);
}

}  // namespace
