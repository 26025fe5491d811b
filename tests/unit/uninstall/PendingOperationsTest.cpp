// The clean-up of the system's pending operations over a crafted list: the
// test's pairs go behind whatever the prefix already holds, and only they
// are looked at and removed afterwards.
#include "uninstall/PendingOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Win32.h"
#include "session/InstallLog.h"
#include "tests/support/PendingList.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/InstallationLogText.h"

namespace {

using Entries = std::vector<std::wstring>;

// Wine's shell recycles into the freedesktop.org trash of the Unix user,
// reached through drive Z:; empty when the run is not under such a Wine.
std::wstring RecycledCopy(const std::wstring& name)
{
    wchar_t value[MAX_PATH];
    std::wstring data;
    if (GetEnvironmentVariableW(L"XDG_DATA_HOME", value, MAX_PATH) > 0)
        data = std::wstring(L"Z:") + value;
    else if (GetEnvironmentVariableW(L"WINEHOMEDIR", value, MAX_PATH) > 0)
        data = std::wstring(value).substr(4) + L"/.local/share";  // after "\??\"
    else
        return std::wstring();
    std::wstring path = data + L"/Trash/files/" + name;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// The list is shared by the whole prefix, so these tests never compare all of it with a fixed
// value; they look at their own tail through Mine().
class PendingOperationsTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        // Entries are read in twos, source and target. With an odd start the test's first entry
        // would become the target of a foreign source, and each expectation about pairs would be
        // off by one.
        ASSERT_EQ(pending::Read().size() % 2, 0u) << "the prefix's pending list is odd already";
    }

    void TearDown() override
    {
        // The pairs are found by the folder's path, so this also works after a test that failed
        // half-way and left its entries in the list.
        pending::RemovePairsIn(Std(Folder()));
        TestFolder::TearDown();
    }

    std::wstring Nt(const wchar_t* name) const { return L"\\??\\" + Std(In(name)); }

    void AddInstalled(const wchar_t* name)
    {
        // The keys are lower-cased full paths, so an entry written as Installed.DLL is found only
        // if the clean-up lowers it as well.
        String path = In(name);
        path.ToLowerW();
        installed.Set(path, true);
    }

    // The logged form of a path in the folder: lower-cased, in the ANSI code page.
    std::string Lower(const wchar_t* name) const
    {
        String path = In(name);
        path.ToLowerW();
        String narrow;
        String::WideToMulti(path.DataW(), path.LengthW(), narrow);
        return StdNarrow(narrow);
    }

    // Read afresh at each call, so it shows the list as the clean-up left it.
    Entries Mine() const { return pending::TailFrom(pending::Read(), Std(Folder())); }

    // As a member it lives from before SetUp until after TearDown, so the parity check, the test's
    // changes and the removal of its pairs all happen within its lifetime.
    pending::ListLock lock;
    List<String, bool> installed;
};

// Five pairs cover the cases: a move onto an installed file, a move onto another file, a deletion
// of an installed file, a deletion of another file, and a pair whose source is the bare prefix.
// The first, third and fifth go, the other two stay in their old order.
TEST_F(PendingOperationsTest, PairsOfInstalledFilesAreDroppedAndLogged)
{
    InstallationLogText log(Folder());
    WriteFixture(In(L"new.tmp"), "older replacement");
    WriteFixture(In(L"staged.tmp"), "other replacement");
    AddInstalled(L"Installed.dll");
    AddInstalled(L"installed.txt");
    pending::Append({Nt(L"new.tmp"), L"!" + Nt(L"Installed.DLL"), Nt(L"staged.tmp"), L"!" + Nt(L"other.dll"),
                     Nt(L"INSTALLED.TXT"), L"", Nt(L"obsolete.txt"), L"", L"\\??\\", L""});

    LogLine("before");
    CleanPendingOperations(installed, true);

    EXPECT_EQ(Mine(), (Entries{Nt(L"staged.tmp"), L"!" + Nt(L"other.dll"), Nt(L"obsolete.txt"), L""}));
    // The pair without a path names no folder, so Mine() could miss it; the whole list is
    // searched, in steps of two.
    Entries all = pending::Read();
    for (size_t i = 0; i + 1 < all.size(); i += 2)
        EXPECT_FALSE(all[i] == L"\\??\\" && all[i + 1].empty()) << "the pair without a path stayed";
    EXPECT_FALSE(Exists(In(L"new.tmp")));
    EXPECT_EQ(ReadFixture(In(L"staged.tmp")), "other replacement");
    // The dropped move's source is no longer needed and goes to the trash, not straight into
    // deletion. Where the trash can be reached, the copy and its information file are removed, so
    // that the next run finds the plain name free again.
    std::wstring recycled = RecycledCopy(L"new.tmp");
    if (!recycled.empty()) {
        EXPECT_EQ(ReadFixture(String(recycled.c_str())), "older replacement");
        ::DeleteFileW(recycled.c_str());
        ::DeleteFileW(
            (recycled.substr(0, recycled.rfind(L"\\files\\")) + L"\\info\\new.tmp.trashinfo").c_str());
    }

    // A move is logged by its target and a deletion by its source. The blank line after "before"
    // comes ahead of the clean-up's own lines.
    EXPECT_TRUE(HasInOrder(
        log.Text(),
        {"before\r\n\r\n",
         "File \"" + Lower(L"installed.dll") + "\" was removed from the list of pending moves.\r\n",
         "File \"" + Lower(L"installed.txt") + "\" was removed from the list of pending deletions.\r\n",
         "File \"\" was removed from the list of pending deletions.\r\n"}));
}

// Three entries on an even list leave lone.txt without a partner. It is not installed, so it stays
// and gets an empty target, which makes the list even again. The source a.tmp does not exist on
// disk, and its pair goes all the same.
TEST_F(PendingOperationsTest, OddListIsPaddedWithAnEmptyTarget)
{
    AddInstalled(L"installed.dll");
    pending::Append({Nt(L"a.tmp"), L"!" + Nt(L"installed.dll"), Nt(L"lone.txt")});

    CleanPendingOperations(installed, false);

    EXPECT_EQ(Mine(), (Entries{Nt(L"lone.txt"), L""}));
}

// The missing target counts as empty, so the single entry is a deletion, and as its file is
// installed it is dropped and logged as one.
TEST_F(PendingOperationsTest, PaddedLastEntryIsAPendingDeletion)
{
    InstallationLogText log(Folder());
    AddInstalled(L"lone.txt");
    pending::Append({Nt(L"LONE.TXT")});

    CleanPendingOperations(installed, true);

    EXPECT_TRUE(Mine().empty());
    EXPECT_TRUE(HasInOrder(log.Text(), {"File \"" + Lower(L"lone.txt") +
                                        "\" was removed from the list of pending deletions.\r\n"}));
}

TEST_F(PendingOperationsTest, WithoutLogNothingIsLogged)
{
    // The log is open here as in the tests above, so only the false argument can be what keeps the
    // lines out.
    InstallationLogText log(Folder());
    AddInstalled(L"installed.dll");
    pending::Append({Nt(L"a.tmp"), L"!" + Nt(L"installed.dll")});

    CleanPendingOperations(installed, false);

    EXPECT_TRUE(Mine().empty());
    EXPECT_EQ(log.Text().find("was removed from the list"), std::string::npos);
}

}  // namespace
