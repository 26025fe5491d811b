// The shortcut steps on an installation to removable media; run by
// RemovableDriveTest.sh, where R: is a removable drive.
#include "format/ProductFlags.h"
#include "integration/DriveRootShortcut.h"
#include "integration/ShortcutList.h"
#include "integration/TaskbarPin.h"
#include "tests/unit/integration/ShortcutTestSupport.h"

namespace {

// Copies the text unit by unit. A wchar_t holds 16 bits on Windows, so surrogate pairs come
// through unchanged.
std::u16string U16(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

class RemovableDrive : public ShortcutTest {
protected:
    // The drive check comes first, and a fatal failure here keeps the test body from running. The
    // flags and the folder are set after the base SetUp because that replaces Installation() and
    // Sequence() as a whole and would wipe them.
    void SetUp() override
    {
        ASSERT_EQ(GetDriveTypeW(L"R:\\"), static_cast<UINT>(DRIVE_REMOVABLE))
            << "R: is not a removable drive";
        ShortcutTest::SetUp();
        Installation().script.productFlags = format::product_flag::DetailedLog;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Each test installs into a folder of its own named after it, such as
        // R:\NoPinFromRemovableMedia. TearDown deletes that tree again.
        Sequence().installDir = String((L"R:\\" + std::wstring(name.begin(), name.end())).c_str());
        ASSERT_TRUE(CreateDirectoryTreeW(Sequence().installDir));
    }

    void TearDown() override
    {
        EXPECT_TRUE(DeleteTreeW(Sequence().installDir));
        ShortcutTest::TearDown();
    }
};

TEST_F(RemovableDrive, RootShortcutStartsTheProgramOnTheMedium)
{
    const std::wstring installDir = Std(Sequence().installDir);
    Installation().script.driveRootCommand = U16(L"\"%InstallDir%\\my app.exe\" /portable \"x y\"");
    // The bytes C3 A9 are the UTF-8 form of U+00E9. With the product name Demo the stored text has
    // to become "Demo Café", which is the file name expected in the root of R:.
    Installation().script.driveRootName = "<product> Caf\xC3\xA9";
    SetPlaceholderValues(String(L"Demo"), String(), String());
    const String path(L"R:\\Demo Caf\u00E9.lnk");

    CreateDriveRootShortcut();

    const LinkContent link = ReadLink(path);
    EXPECT_EQ(Lower(link.target), Lower(installDir + L"\\my app.exe"));
    EXPECT_EQ(link.arguments, L"/portable \"x y\"");
    EXPECT_EQ(Lower(link.workingDir), Lower(installDir));
    EXPECT_EQ(Lower(link.icon), Lower(link.target));
    EXPECT_EQ(link.showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(Log(), "Root Shortcut(" + Narrow(String(L"Demo Caf\u00E9")) + ") >>> " + Narrow(path) + "\r\n");
    EXPECT_EQ(RecordedLines(), NarrowPath(path).Data() + std::string("\r\n"));
    EXPECT_EQ(Failures(), "");
    // The link lies in the drive's root, outside installDir, so the tree deletion in TearDown does
    // not reach it.
    DeleteFileW(path);
}

TEST_F(RemovableDrive, ShortcutListIsSkippedOnlyWithItsFlag)
{
    ShortcutEntry entry;
    entry.target = String(L"app.exe");
    entry.name = String(L"App");
    entry.folder = NarrowPath(In(L"other"));
    InstallationLists().shortcuts.AddCopy(entry);

    // The same list is processed twice, first with the flag and then without, so the flag alone
    // decides whether the link appears. DetailedLog is on, hence the empty log shows that the
    // first call did not even begin its log section.
    Installation().productFlags2 = format::product_flag2::NoShortcutsOnRemovableMedia;
    ProcessShortcutList();
    EXPECT_FALSE(Exists(In(L"other\\App.LNK")));
    EXPECT_EQ(Log(), "");

    Installation().productFlags2 = 0;
    ProcessShortcutList();
    EXPECT_TRUE(Exists(In(L"other\\App.LNK")));
}

// No product flag forbids the pin here: installDir on R: is enough for PinToTaskbar to leave both
// the log and the uninstall list empty.
TEST_F(RemovableDrive, NoPinFromRemovableMedia)
{
    Installation().script.taskbarPinCommand = U16(L"C:\\windows\\notepad.exe");
    PinToTaskbar();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(RecordedLines(), "");
}

}  // namespace
