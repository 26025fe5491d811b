// Shared files between products: every installation with an uninstall
// record takes one reference under SharedDLLs per shared file, and the
// uninstaller, run through QuietUninstallString, gives it back; a file goes
// only with its last reference.
#include "tests/e2e/SharedFileProducts.h"

namespace {

// Follows the reference counts of shared files through installing and removing several products on
// one machine. `Install` returns the quiet uninstall command, which the test keeps and later hands
// to `Uninstall` with the same suffix, so the order of those calls decides each expected count. A
// count whose value is gone reads back as type REG_NONE. Here `common.dll` goes 1, 2, 1, gone,
// while `own.dll` goes 1, gone.
TEST_F(SharedFileCounts, AnotherProductsReferenceKeepsTheFileAndOursGoesAtZero)
{
    const std::wstring other = Install(L"Other", {"common.dll"});
    ASSERT_EQ(Count(L"common.dll").Dword(), 1);
    const std::wstring ours = Install(L"Ours", {"common.dll", "own.dll"});
    EXPECT_EQ(Count(L"common.dll").Dword(), 2);
    EXPECT_EQ(Count(L"own.dll").Dword(), 1);
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + name_ + L"Ours", L"SharedFiles").Text(),
              L"\"" + SharedFile(L"common.dll") + L"\";\"" + SharedFile(L"own.dll") + L"\"");

    Uninstall(ours, L"Ours");

    EXPECT_EQ(Count(L"common.dll").Dword(), 1);
    EXPECT_TRUE(Exists(SharedFile(L"common.dll")));
    EXPECT_EQ(Count(L"own.dll").type, static_cast<DWORD>(REG_NONE));
    EXPECT_FALSE(Exists(SharedFile(L"own.dll")));

    Uninstall(other, L"Other");

    EXPECT_EQ(Count(L"common.dll").type, static_cast<DWORD>(REG_NONE));
    EXPECT_FALSE(Exists(SharedFile(L"common.dll")));
    EXPECT_FALSE(Exists(Path(L"shared")));
}

// Starts from two references so that removing ours leaves more than one behind: the count goes 2,
// 3, 2, and the last two removals take it to nothing.
TEST_F(SharedFileCounts, TwoReferencesBecomeThreeAndTwoAgain)
{
    const std::wstring first = Install(L"First", {"common.dll"});
    const std::wstring second = Install(L"Second", {"common.dll"});
    ASSERT_EQ(Count(L"common.dll").Dword(), 2);

    // The duplicate name checks that counting is per distinct path; counting per record would give
    // 4.
    const std::wstring ours = Install(L"Ours", {"common.dll", "common.dll"});
    EXPECT_EQ(Count(L"common.dll").Dword(), 3) << "a file listed twice is counted once";

    Uninstall(ours, L"Ours");

    EXPECT_EQ(Count(L"common.dll").Dword(), 2);
    EXPECT_TRUE(Exists(SharedFile(L"common.dll")));
    Uninstall(second, L"Second");
    Uninstall(first, L"First");
    EXPECT_FALSE(Exists(SharedFile(L"common.dll")));
}

// Installs by the UTF-8 record names but checks by the wide names, so a path that lost or changed
// its last character on the way would miss both the file and its count.
TEST_F(SharedFileCounts, NamesEndingLikeAMarkerAreCountedAndRemovedUnderTheirOwnPaths)
{
    const std::wstring ours = Install(L"Ours", {kCopyrightRecordName, kUtf8EndRecordName});
    for (const wchar_t* name : {kCopyrightName, kUtf8EndName}) {
        ASSERT_TRUE(Exists(SharedFile(name)));
        EXPECT_EQ(Count(name).Dword(), 1) << Ascii(SharedFile(name));
    }

    Uninstall(ours, L"Ours");

    for (const wchar_t* name : {kCopyrightName, kUtf8EndName}) {
        EXPECT_EQ(Count(name).type, static_cast<DWORD>(REG_NONE));
        EXPECT_FALSE(Exists(SharedFile(name))) << Ascii(SharedFile(name));
    }
}

}  // namespace
