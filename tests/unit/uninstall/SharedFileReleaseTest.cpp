// Shared files at uninstallation, with their real counts under SharedDLLs
// and real files in the test's folder.
#include "uninstall/SharedFileRelease.h"

#include <gtest/gtest.h>

#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"

namespace {

// Below this machine-wide key a value has a file's full path as its name and the number of its
// users as its DWORD data.
constexpr const wchar_t* kSharedDlls = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Stands in for the question whether a released file may be deleted; this one agrees, the next one
// refuses.
bool AlwaysDelete(const String&)
{
    return true;
}
bool NeverDelete(const String&)
{
    return false;
}

class SharedFileReleaseTest : public TestFolder {
protected:
    // Values that the release has already removed make the call fail, which is ignored. The others
    // must go, because the key belongs to the whole system.
    void TearDown() override
    {
        for (const std::wstring& name : names_)
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, name.c_str());
        TestFolder::TearDown();
    }

    // A file of the folder with its count (-1: no count value).
    std::wstring Shared(const wchar_t* name, int count)
    {
        const std::wstring path = Std(In(name));
        WriteFixture(String(path.c_str()), "dll");
        // Noted before the count is written, so TearDown covers the name whatever happens next.
        names_.push_back(path);
        if (count >= 0) {
            const DWORD value = static_cast<DWORD>(count);
            EXPECT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str(), REG_DWORD, &value,
                                      sizeof value),
                      ERROR_SUCCESS);
        }
        return path;
    }

    // Returns -1 when there is no DWORD value, so a removed count can be told apart from a count
    // of 0.
    static int Count(const std::wstring& path)
    {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                         &size) != ERROR_SUCCESS)
            return -1;
        return static_cast<int>(value);
    }

    // The marker stands inside the quotes, directly behind the path, so a permanent file's entry
    // ends in a blank and a quote.
    static String Quoted(const std::wstring& path, const char* marker)
    {
        return String::Formatted("\"%s%s\"", std::string(path.begin(), path.end()).c_str(), marker);
    }

    std::vector<std::wstring> names_;
};

// One list with six entries, separated by semicolons. Counts of 3 and 2 fall to 2 and 1, and those
// files stay. A count of 1 falls to nothing, so its value is removed and the file deleted, also
// with the "^" marker. With the blank marker the value goes but the file stays. The entry without
// a count is left alone although the callback would agree.
TEST_F(SharedFileReleaseTest, CountsGoDownAndFilesNobodyHoldsAreDeleted)
{
    const std::wstring held = Shared(L"held.dll", 3);
    const std::wstring last = Shared(L"last.dll", 1);
    const std::wstring permanent = Shared(L"permanent.dll", 1);
    const std::wstring server = Shared(L"server.dll", 1);
    const std::wstring library = Shared(L"types.tlb", 2);
    const std::wstring uncounted = Shared(L"uncounted.dll", -1);
    String list = Quoted(held, "");
    for (const String& entry : {Quoted(last, ""), Quoted(permanent, " "), Quoted(server, "^"),
                                Quoted(library, "\xA9"), Quoted(uncounted, "")}) {
        list.Append(";");
        list.Append(entry);
    }

    ASSERT_TRUE(ReleaseSharedFiles(list, AlwaysDelete));

    EXPECT_EQ(Count(held), 2);
    EXPECT_TRUE(Exists(String(held.c_str())));
    EXPECT_EQ(Count(last), -1);
    EXPECT_FALSE(Exists(String(last.c_str())));
    EXPECT_EQ(Count(permanent), -1);
    EXPECT_TRUE(Exists(String(permanent.c_str()))) << "a permanent file is never deleted";
    EXPECT_EQ(Count(server), -1);
    EXPECT_FALSE(Exists(String(server.c_str())));
    EXPECT_EQ(Count(library), 1);
    EXPECT_TRUE(Exists(String(library.c_str())));
    EXPECT_TRUE(Exists(String(uncounted.c_str()))) << "a file without a count is not released";
}

// A count of 0 has no user left to subtract and releases the file just as 1 does. The refusal
// concerns only the file: the count of declined.dll is removed all the same.
TEST_F(SharedFileReleaseTest, ZeroCountReleasesAndDeclinedFileStays)
{
    const std::wstring zero = Shared(L"zero.dll", 0);
    const std::wstring declined = Shared(L"declined.dll", 1);

    ASSERT_TRUE(ReleaseSharedFiles(Quoted(zero, ""), AlwaysDelete));
    ASSERT_TRUE(ReleaseSharedFiles(Quoted(declined, ""), NeverDelete));

    EXPECT_FALSE(Exists(String(zero.c_str())));
    EXPECT_EQ(Count(declined), -1);
    EXPECT_TRUE(Exists(String(declined.c_str())));
}

}  // namespace
