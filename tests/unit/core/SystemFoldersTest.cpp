/*
 * Checks the Windows and temporary folder lookups against the environment and the file system,
 * including that temporary paths end without a backslash.
 */
#include "core/SystemFolders.h"

#include <gtest/gtest.h>

#include "core/Environment.h"
#include "core/Win32.h"

namespace {

// Sets TMP for one test and puts the old value back.
class TemporaryTmp {
public:
    explicit TemporaryTmp(const wchar_t* value)
    {
        // The old value must be read before it is overwritten.
        hadOld_ = GetEnvironment(L"TMP", old_);
        SetEnvironmentVariableW(L"TMP", value);
    }
    // A null value removes the variable, which restores the state in which TMP was not set at all.
    ~TemporaryTmp() { SetEnvironmentVariableW(L"TMP", hadOld_ ? old_.DataW() : nullptr); }

private:
    String old_;
    bool hadOld_;
};

TEST(SystemFolders, WindowsFolderIsTheSystemRoot)
{
    String systemRoot;
    ASSERT_TRUE(GetEnvironment(L"SystemRoot", systemRoot));
    EXPECT_TRUE(WindowsFolderW().EqualsNoCaseW(systemRoot.DataW()));
    EXPECT_TRUE(WindowsFolder().EqualsNoCase("C:\\windows"));
}

TEST(SystemFolders, TempFolderDropsTheTrailingBackslash)
{
    TemporaryTmp tmp(L"C:\\windows\\temp\\");
    EXPECT_STREQ(L"C:\\windows\\temp", TempFolderW().DataW());
    EXPECT_STREQ("C:\\windows\\temp", TempFolder().Data());
}

TEST(SystemFolders, TempFolderOfTheUserExists)
{
    const String folder = TempFolderW();
    ASSERT_FALSE(folder.IsEmpty());
    // Reading the last character requires a non-empty path, hence the ASSERT before it.
    EXPECT_NE(L'\\', folder.AtW(folder.LengthW() - 1));
    const DWORD attributes = GetFileAttributesW(folder.DataW());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
