// The file list of the record removed from real files and registry values;
// folders are collected, and a held file stays in the list and is named in
// the errors.
#include "uninstall/FileListRemoval.h"

#include <gtest/gtest.h>

#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "session/StringTable.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/HeldFile.h"
#include "tests/unit/uninstall/RegistryProbe.h"

namespace {

// Adds a registry key under the current user, named with the process id, to the test folder.
// TearDown deletes it even when the test stopped early.
class FileListRemovalTest : public TestFolder {
protected:
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
        TestFolder::TearDown();
    }

    const std::wstring key_ = L"Software\\PalisadeFileListTest" + std::to_wstring(GetCurrentProcessId());
};

TEST_F(FileListRemovalTest, FilesValuesAndFoldersOfTheList)
{
    // String 58 is the text put before each path in the errors; the expected message below is
    // built from it.
    RestoreStringEntry(58, "Unable to delete:");
    ASSERT_TRUE(CreateDirectoryW(In(L"sub").DataW(), nullptr));
    WriteFixture(In(L"sub\\gone.txt"), "x");
    WriteFixture(In(L"held.txt"), "x");
    const DWORD one = 1;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"Setting", REG_DWORD, &one, sizeof one),
              ERROR_SUCCESS);
    HeldFile held(In(L"held.txt"));
    ASSERT_TRUE(held.IsHeld());
    const std::string heldLine = AsciiText(Std(In(L"held.txt"))) + "\r\n";
    // Each line ends with CR LF. A bare path is a file, "~" marks a folder, and "!\HKCU\" leads to
    // a registry value, whose name is the part after the last backslash.
    String list((AsciiText(Std(In(L"sub\\gone.txt"))) + "\r\n~" + AsciiText(Std(In(L"sub"))) + "\r\n" +
                 heldLine + "!\\HKCU\\" + AsciiText(key_) + "\\Setting\r\n" +
                 AsciiText(Std(In(L"never-there.txt"))) + "\r\n")
                    .c_str());

    FileListRemoval result;
    RemoveListedFiles(list, kRegistryAccess, nullptr, result);

    EXPECT_FALSE(Exists(In(L"sub\\gone.txt")));
    EXPECT_TRUE(Exists(In(L"sub"))) << "folders wait for their turn";
    // The list is changed in place: lines that are dealt with disappear, among them the file that
    // never existed, and the held file's line stays exactly as written.
    EXPECT_EQ(StdNarrow(list), heldLine);
    EXPECT_EQ(Std(result.errors), L"Unable to delete: " + Std(In(L"held.txt")) + L"\r\n");
    ASSERT_EQ(result.folders.Count(), 1);
    EXPECT_EQ(Std(result.folders.At(0)), Std(In(L"sub")));
    // Deleted files are looked up by their path in lower case, so the key has to be lowered first.
    String lower = In(L"sub\\gone.txt");
    lower.ToLowerW();
    EXPECT_NE(result.deleted.Lookup(lower), nullptr);
    // The file that was never there leaves the list but does not count as deleted.
    EXPECT_EQ(result.deleted.Count(), 1);
    EXPECT_EQ(
        RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), L"Setting", RRF_RT_ANY, nullptr, nullptr, nullptr),
        ERROR_FILE_NOT_FOUND);
}

}  // namespace
