// Recorded folders removed longest first, each with the parents it leaves
// empty, up to but not including the installation folder.
#include "uninstall/FolderRemoval.h"

#include <gtest/gtest.h>

#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"

namespace {

class FolderRemovalTest : public TestFolder {};

TEST_F(FolderRemovalTest, EmptiedFoldersGoUpToTheInstallationFolder)
{
    const String installDir = In(L"Product");
    // Parents come before their children, since CreateDirectoryW creates one level only.
    for (const wchar_t* folder : {L"Product", L"Product\\a", L"Product\\a\\b", L"Product\\a\\b\\c",
                                  L"Product\\kept", L"Product\\kept\\inner"})
        ASSERT_TRUE(CreateDirectoryW(In(folder).DataW(), nullptr));
    WriteFixture(In(L"Product\\kept\\user.txt"), "mine");
    // A folder that holds nothing but desktop.ini still has to go.
    WriteFixture(In(L"Product\\a\\b\\c\\desktop.ini"), "[.ShellClassInfo]");
    Array<String> folders;
    // The paths are deliberately not added longest first. Product\a is not recorded at all and
    // must go only because removing b leaves it empty.
    folders.AddCopy(In(L"Product\\kept\\inner"));
    folders.AddCopy(In(L"Product\\a\\b"));
    folders.AddCopy(In(L"Product\\a\\b\\c"));

    RemoveRecordedFolders(folders, installDir, nullptr);

    EXPECT_FALSE(Exists(In(L"Product\\a")));
    EXPECT_FALSE(Exists(In(L"Product\\kept\\inner")));
    // The user's file keeps its folder, so the climb from the removed inner folder ends there.
    EXPECT_TRUE(Exists(In(L"Product\\kept\\user.txt")));
    EXPECT_TRUE(Exists(installDir));
}

}  // namespace
