// Tree deletion must never reach beyond the tree it was given: every spelling
// of a drive root, a share root, a relative path or a protected folder is
// refused before anything is deleted, and a junction is removed as a link.
#include "core/Folders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileOperations.h"
#include "core/FileSearch.h"
#include "core/ProtectedFolders.h"
#include "core/Win32.h"
#include "tests/support/UnixCommand.h"
#include "tests/unit/core/TestFolder.h"

#include <shlobj.h>
#include <winioctl.h>

namespace {

// Makes link a junction (mount point) to target; false with the system's
// error when the file system cannot.
bool MakeJunction(const String& link, const String& target)
{
    std::wstring substitute = L"\\??\\" + Std(target);
    struct MountPointBuffer {
        DWORD tag;
        WORD dataLength;
        WORD reserved;
        WORD substituteOffset;
        WORD substituteLength;
        WORD printOffset;
        WORD printLength;
        wchar_t paths[MAX_PATH * 2];
    } buffer = {};
    WORD substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    buffer.tag = IO_REPARSE_TAG_MOUNT_POINT;
    buffer.substituteLength = substituteBytes;
    buffer.printOffset = static_cast<WORD>(substituteBytes + sizeof(wchar_t));
    substitute.copy(buffer.paths, substitute.size());
    buffer.dataLength = static_cast<WORD>(8 + buffer.printOffset + sizeof(wchar_t));
    HANDLE handle = CreateFileW(link.DataW(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    BOOL ok = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &buffer, 8 + buffer.dataLength, nullptr, 0,
                              &returned, nullptr);
    DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    return ok != 0;
}

int CountEntries(const String& folder)
{
    return FindFilesW(CombineW(folder, Wide(L"*")), nullptr);
}

std::string Printable(const std::wstring& path)
{
    std::string text;
    for (wchar_t c : path)
        text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

// Wine's name of a Windows path on the Unix side, or "".
std::string UnixPath(const String& path)
{
    using Convert = char*(CDECL*)(const wchar_t*);
    auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return std::string();
    char* name = convert(path.DataW());
    if (!name)
        return std::string();
    std::string unix(name);
    HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

bool AwaitExistence(const std::wstring& path, bool wanted)
{
    for (int wait = 0; wait < 200 && Exists(String(path.c_str())) != wanted; ++wait)
        Sleep(50);
    return Exists(String(path.c_str())) == wanted;
}

// A test's folder may stand in for a whole drive: a drive letter of its own
// points at it (a link in Wine's device folder, made from the Unix side), so
// that every spelling of that drive's root can be tried without putting
// anything real at risk. Test programs running side by side would pick the
// same free letter, so a named mutex lets one test at a time hold it.
class TreeDeletionTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        ASSERT_TRUE(CreateDirectoryTreeW(In(L"tree\\inner")));
        WriteFixture(In(L"outside.txt"), "outside");
        WriteFixture(In(L"tree\\inner\\file.txt"), "inside");
    }

    // Points a free drive letter at the test's folder; letter_ stays 0 when
    // that cannot be done.
    void MapDrive()
    {
        driveLock_ = CreateMutexW(nullptr, FALSE, L"PalisadeTreeDeletionTestDrive");
        ASSERT_NE(driveLock_, nullptr);
        const DWORD waited = WaitForSingleObject(driveLock_, 120000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        const wchar_t letter = AbsentDriveLetter();
        const std::string folder = UnixPath(Folder());
        const std::string systemDrive = UnixPath(Wide(L"C:\\"));
        if (!letter || folder.empty() || systemDrive.empty())
            return;
        drive_ = std::wstring(1, letter) + L":";
        deviceLink_ = systemDrive + "/../dosdevices/" + static_cast<char>(towlower(letter)) + ":";
        // The letter counts only once it shows this very folder.
        const String owner = In(L"owner.txt");
        WriteFixture(owner, folder);
        if (StartUnixCommand("/bin/ln -s \"" + folder + "\" \"" + deviceLink_ + "\"") &&
            AwaitExistence(drive_ + L"\\owner.txt", true) &&
            ReadFixture(String((drive_ + L"\\owner.txt").c_str())) == folder)
            letter_ = letter;
        DeleteFileW(owner.DataW());
    }

    void TearDown() override
    {
        if (!deviceLink_.empty()) {
            StartUnixCommand("/bin/rm -f \"" + deviceLink_ + "\"");
            EXPECT_TRUE(AwaitExistence(drive_ + L"\\", false)) << "the test's drive letter stays";
        }
        if (driveLock_) {
            ReleaseMutex(driveLock_);
            CloseHandle(driveLock_);
        }
        TestFolder::TearDown();
    }

    // Whether the sandbox still holds everything it started with.
    void ExpectUntouched(const std::wstring& spelling)
    {
        EXPECT_EQ(ReadFixture(In(L"outside.txt")), "outside") << Printable(spelling);
        EXPECT_EQ(ReadFixture(In(L"tree\\inner\\file.txt")), "inside") << Printable(spelling);
    }

    void ExpectRefused(const std::wstring& spelling)
    {
        String path(spelling.c_str());
        // Guard first: a broken check must not let the walk loose.
        ASSERT_TRUE(TreeDeletionPath(path).IsEmpty()) << Printable(spelling);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME)) << Printable(spelling);
        EXPECT_FALSE(DeleteTreeW(path)) << Printable(spelling);
        ExpectUntouched(spelling);
    }

    wchar_t letter_ = 0;
    std::wstring drive_;
    std::string deviceLink_;
    HANDLE driveLock_ = nullptr;
};

TEST_F(TreeDeletionTest, RefusesEverySpellingOfADriveRoot)
{
    MapDrive();
    if (!letter_)
        GTEST_SKIP() << "no drive letter can be pointed at the test folder";
    const std::wstring roots[] = {
        drive_ + L"\\",
        drive_,
        drive_ + L"\\.",
        drive_ + L"\\\\",
        drive_ + L"/",
        drive_ + L"\\tree\\..",
        drive_ + L"\\tree\\inner\\..\\..\\",
        L"\\\\?\\" + drive_ + L"\\",
        L"\\\\.\\" + drive_ + L"\\",
        L"\\\\?\\" + drive_ + L"\\tree\\..",
        L"\\\\.\\" + drive_,
    };
    for (const std::wstring& root : roots)
        ExpectRefused(root);
}

TEST_F(TreeDeletionTest, RefusesRelativePathsAndShareRoots)
{
    ASSERT_TRUE(SetCurrentDirectoryW(In(L"tree\\inner").DataW()));
    const std::wstring refused[] = {
        L"..\\..",
        L"..",
        L".",
        L"inner",
        L"..\\..\\..\\..\\..\\..",
        L"C:tree",
        L"\\\\server\\share",
        L"\\\\server\\share\\",
        L"\\\\server",
        L"\\\\?\\UNC\\server\\share",
        L"\\\\.\\UNC\\server\\share\\.",
        L"\\\\server\\share\\dir\\..",
        L"",
    };
    for (const std::wstring& path : refused)
        ExpectRefused(path);
}

TEST_F(TreeDeletionTest, RefusesProtectedFoldersInEverySpelling)
{
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    // The Windows folder with a trailing backslash and in another letter case.
    std::wstring variant = windows;
    for (wchar_t& c : variant)
        c = iswupper(c) ? towlower(c) : towupper(c);
    variant += L"\\";
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    wchar_t profile[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, profile)));
    wchar_t programFiles[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, programFiles)));
    wchar_t common[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, 0, common)));
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(programFiles, shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), std::wstring(programFiles)) << "no 8.3 name to try";
    const std::wstring refused[] = {
        variant,
        std::wstring(windows) + L"\\.",
        std::wstring(windows) + L"\\system32\\..",
        L"\\\\?\\" + std::wstring(windows),
        L"\\\\.\\" + variant,
        std::wstring(L"\\\\?\\") + system,
        system,
        profile,
        programFiles,
        shortName,
        common,
        L"C:\\Program Files",
        L"C:/Program Files/",
    };
    for (const std::wstring& path : refused) {
        String folder(path.c_str());
        // Guard first: a broken check must not let the walk loose on the prefix.
        ASSERT_TRUE(IsProtectedFolder(folder)) << Printable(path);
        int before = CountEntries(folder);
        SetLastError(0);
        EXPECT_FALSE(DeleteTreeW(folder)) << Printable(path);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << Printable(path);
        EXPECT_EQ(CountEntries(folder), before) << Printable(path);
    }
    EXPECT_FALSE(IsProtectedFolder(In(L"windows")));
    EXPECT_FALSE(IsProtectedFolder(CombineW(String(windows), Wide(L"sub"))));
}

TEST_F(TreeDeletionTest, DeletesTheIntendedTreeInAnySpellingAndNothingElse)
{
    MapDrive();
    std::vector<std::wstring> spellings = {L"\\\\?\\" + Std(In(L"tree")),
                                           Std(In(L"tree\\inner\\..\\")) + L"\\"};
    if (letter_)
        spellings.push_back(drive_ + L"\\tree");
    for (const std::wstring& spelling : spellings) {
        ASSERT_TRUE(CreateDirectoryTreeW(In(L"tree\\inner")));
        WriteFixture(In(L"tree\\inner\\file.txt"), "inside");
        EXPECT_TRUE(DeleteTreeW(String(spelling.c_str()))) << Printable(spelling);
        EXPECT_FALSE(Exists(In(L"tree"))) << Printable(spelling);
        EXPECT_EQ(ReadFixture(In(L"outside.txt")), "outside") << Printable(spelling);
    }
}

TEST_F(TreeDeletionTest, RemovesJunctionsAsLinksAtTheTopAndInside)
{
    String target = In(L"target");
    ASSERT_TRUE(CreateDirectoryTreeW(target));
    WriteFixture(CombineW(target, Wide(L"keep.txt")), "kept");
    String top = In(L"top-link");
    String nested = In(L"tree\\link");
    ASSERT_TRUE(CreateDirectoryTreeW(top));
    ASSERT_TRUE(CreateDirectoryTreeW(nested));
    if (!MakeJunction(top, target) || !MakeJunction(nested, target))
        GTEST_SKIP() << "the file system cannot make a junction (error " << GetLastError() << ")";
    ASSERT_TRUE(GetAttributesW(top) & FILE_ATTRIBUTE_REPARSE_POINT);
    ASSERT_EQ(ReadFixture(CombineW(top, Wide(L"keep.txt"))), "kept");

    EXPECT_TRUE(DeleteTreeW(top));
    EXPECT_FALSE(Exists(top));
    EXPECT_EQ(ReadFixture(CombineW(target, Wide(L"keep.txt"))), "kept");

    EXPECT_TRUE(DeleteTreeW(In(L"tree")));
    EXPECT_FALSE(Exists(In(L"tree")));
    EXPECT_EQ(ReadFixture(CombineW(target, Wide(L"keep.txt"))), "kept");
}

}  // namespace
