// The uninstallation's conditional deletions over the recorded entries: only
// those with flag 0x8 run, relative patterns start in the installation
// folder, and what could not be done stays in the list for the record.
#include "uninstall/UninstallationDeletions.h"

#include <gtest/gtest.h>

#include "core/Win32.h"
#include "session/SequenceState.h"
#include "tests/support/PendingList.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/HeldFile.h"
#include "uninstall/ConditionalDeletion.h"
#include "uninstall/DeletionCondition.h"

namespace {

// Sizes travel as text too: the conditional value is a string for each kind, so a size limit is
// written "1000" and not as a number.
FileDeletion Recorded(const char* path, int kind, const char* value, int flags)
{
    FileDeletion entry;
    entry.path = String(path);
    entry.conditionKind = kind;
    entry.conditionValue = String(value);
    entry.flags = flags;
    return entry;
}

class UninstallationDeletionsTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        // Relative patterns such as "*.log" start from this process-wide setting, so it has to
        // point at the fixture folder before the deletions run.
        Sequence().installDir = Folder();
    }

    void TearDown() override
    {
        // The pairs are found by the folder's path, so they go while Folder() can still be asked
        // for it and while the lock is held.
        pending::RemovePairsIn(Std(Folder()));
        Sequence().installDir = String();
        TestFolder::TearDown();
    }

    // As a member the lock is taken before SetUp and released after TearDown, which keeps it
    // around both the test's scheduling and the clean-up of the pending list.
    pending::ListLock lock;
};

TEST_F(UninstallationDeletionsTest, DoneEntriesLeaveTheListTheOthersStay)
{
    // The two sizes sit on either side of the limit: 1000 bytes meets "at least 1000", 999 misses
    // it by one.
    WriteFixture(In(L"big.log"), std::string(1000, 'x'));
    WriteFixture(In(L"small.log"), std::string(999, 'x'));
    WriteFixture(In(L"install-only.tmp"), "x");
    Array<FileDeletion> entries;
    entries.AddCopy(Recorded("*.log", DeleteSizeAtLeast, "1000", DeletionAtUninstallation));
    entries.AddCopy(Recorded("install-only.tmp", DeleteAlways, "", DeletionAtInstallation));
    entries.AddCopy(Recorded("absent.txt", DeleteAlways, "", DeletionAtUninstallation));

    EXPECT_FALSE(RunUninstallationDeletions(entries));

    EXPECT_FALSE(Exists(In(L"big.log")));
    EXPECT_TRUE(Exists(In(L"small.log")));
    EXPECT_TRUE(Exists(In(L"install-only.tmp")));
    // The first entry was removed, so the former entries 1 and 2 move up to 0 and 1 in their old
    // order.
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_STREQ(entries.At(0).path.Data(), "install-only.tmp");
    EXPECT_STREQ(entries.At(1).path.Data(), "absent.txt");
}

TEST_F(UninstallationDeletionsTest, HeldFileScheduledAtRestartLeavesTheListAndAsksForARestart)
{
    WriteFixture(In(L"held.dat"), "x");
    WriteFixture(In(L"kept.dat"), "x");
    HeldFile held(In(L"held.dat"));
    HeldFile alsoHeld(In(L"kept.dat"));
    ASSERT_TRUE(held.IsHeld());
    Array<FileDeletion> entries;
    entries.AddCopy(
        Recorded("held.dat", DeleteAlways, "", DeletionAtUninstallation | DeletionAtRestartOnFailure));
    // Without the restart flag a failed deletion is not scheduled: the entry stays, and the
    // pending list gains nothing for it.
    entries.AddCopy(Recorded("kept.dat", DeleteAlways, "", DeletionAtUninstallation));

    EXPECT_TRUE(RunUninstallationDeletions(entries));

    // A pending deletion is a pair whose second string, the target, is empty; two strings
    // therefore mean one scheduled file.
    const std::vector<std::wstring> tail = pending::TailFrom(pending::Read(), Std(Folder()));
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_NE(tail[0].find(L"held.dat"), std::wstring::npos);
    EXPECT_EQ(tail[1], L"");
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_STREQ(entries.At(0).path.Data(), "kept.dat");
}

}  // namespace
