/*
 * Checks how the shortcut list is filled before any link is made: from the script's own entries,
 * for the uninstaller and for the installation log. Each function appends to the shared
 * InstallationLists().shortcuts, guided by the product flags and texts in Installation(). For the
 * uninstaller an icon file is written first, since the entries refer to it by path. One test
 * passes the result on to PrepareShortcut to see the arguments as they will reach the link.
 */
#include "integration/ShortcutSources.h"

#include "format/ProductFlags.h"
#include "integration/PreparedShortcut.h"
#include "tests/unit/integration/ShortcutTestSupport.h"

namespace {

using ShortcutSourcesTest = ShortcutTest;

const Array<ShortcutEntry>& List()
{
    return InstallationLists().shortcuts;
}

// The target keeps its placeholder here and is just marked for expansion later. The name's UTF-8
// bytes are decoded to wide text, while the icon, arguments and folders stay narrow.
TEST_F(ShortcutSourcesTest, ScriptEntriesKeepTheirFieldsAndExpandTheirTarget)
{
    format::ShortcutEntry stored;
    stored.target = "%InstallDir%\\app.exe";
    stored.name = "Caf\xC3\xA9\\App";
    stored.icon = "app.ico";
    stored.arguments = "/a";
    stored.workingDirectory = "C:\\w";
    stored.startMenu = 1;
    stored.otherFolder = "C:\\other";
    stored.runMode = 2;
    stored.keep = 1;
    // The second entry is blank and still counts: empty entries are not filtered out at this
    // stage.
    Installation().script.shortcuts = {stored, format::ShortcutEntry{}};

    AddScriptShortcuts();

    ASSERT_EQ(List().Count(), 2);
    const ShortcutEntry& entry = *List().begin();
    EXPECT_EQ(Std(entry.target), L"%InstallDir%\\app.exe");
    EXPECT_EQ(Std(entry.name), L"Caf\u00E9\\App");
    EXPECT_EQ(StdNarrow(entry.icon), "app.ico");
    EXPECT_EQ(StdNarrow(entry.arguments), "/a");
    EXPECT_EQ(StdNarrow(entry.workingDir), "C:\\w");
    EXPECT_EQ(StdNarrow(entry.folder), "C:\\other");
    EXPECT_TRUE(entry.expandTarget && entry.startMenu && entry.keep);
    EXPECT_FALSE(entry.desktop || entry.startup || entry.quiet);
    EXPECT_EQ(entry.runMode, 2);
}

// One entry is added for each of the three places, all sharing target, arguments, name and icon.
// They are quiet, so a failure to create one does not reach the failure summary.
TEST_F(ShortcutSourcesTest, UninstallerShortcutsAreQuietWithTheirIconFile)
{
    Installation().script.productFlags =
        format::product_flag::KeepsUninstallRecord | format::product_flag::UninstallerInStartMenu |
        format::product_flag::UninstallerOnDesktop | format::product_flag::UninstallerInUninstallFolder;
    Installation().script.uninstallerFileName = "remove.exe";
    Installation().script.uninstallerIcon = format::Bytes{0, 0, 1, 0, 7};
    Installation().uninstallKeyName = String("Product Key");

    AddUninstallerShortcuts();

    const String icon = CombineW(Sequence().uninstallDir, String(L"uninstall.ico"));
    // The icon holds zero bytes, hence the explicit length of 5.
    EXPECT_EQ(ReadFixture(icon), std::string("\0\0\1\0\7", 5));
    EXPECT_EQ(RecordedLines(), Narrow(icon) + "\r\n");
    ASSERT_EQ(List().Count(), 3);
    // Follows the order in which the entries are added: start menu, desktop, uninstall folder. The
    // last one carries "%UninstallDir%" unexpanded as its folder.
    int place = 0;
    for (const ShortcutEntry& entry : List()) {
        EXPECT_TRUE(entry.quiet);
        EXPECT_FALSE(entry.expandTarget || entry.keep);
        EXPECT_EQ(Std(entry.target), Std(CombineW(Sequence().uninstallDir, String(L"remove.exe"))));
        EXPECT_EQ(StdNarrow(entry.arguments), "/u:\"Product Key\"");
        EXPECT_EQ(Std(entry.name), L"Uninstall");
        EXPECT_EQ(StdNarrow(entry.icon), Narrow(icon));
        EXPECT_EQ(entry.startMenu, place == 0);
        EXPECT_EQ(entry.desktop, place == 1);
        EXPECT_EQ(StdNarrow(entry.folder), place == 2 ? "%UninstallDir%" : "");
        ++place;
    }
}

// The key name is a marked narrow text: the shortcut's arguments carry it
// decoded, whatever code page its characters belong to.
TEST_F(ShortcutSourcesTest, UninstallerShortcutArgumentsCarryTheDecodedKeyName)
{
    Installation().script.productFlags =
        format::product_flag::KeepsUninstallRecord | format::product_flag::UninstallerInStartMenu;
    Installation().script.uninstallerFileName = "remove.exe";
    // A leading "|" marks the rest as UTF-8, so C3 A9 and the unmarked single byte E9 both give é.
    // The third case mixes scripts that no single ANSI code page holds, and its lone "%" has to
    // survive the expansion of placeholders.
    const struct {
        const char* marked;
        const wchar_t* expected;
    } cases[] = {
        {"|Caf\xC3\xA9", L"/u:\"Caf\u00E9\""},
        {"Caf\xE9", L"/u:\"Caf\u00E9\""},
        {"|\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC & 100%",
         L"/u:\"\u0132ssel Caf\u00E9 \u6771\u4EAC & 100%\""},
    };
    for (const auto& c : cases) {
        // AddUninstallerShortcuts appends, so without clearing, the count would grow and begin()
        // would still give the first case's entry.
        InstallationLists().shortcuts.Clear();
        Installation().uninstallKeyName = String(c.marked);
        AddUninstallerShortcuts();
        ASSERT_EQ(List().Count(), 1);
        EXPECT_EQ(Std(PrepareShortcut(*List().begin()).arguments), c.expected);
    }
}

// The uninstall folder lies below one that does not exist, so the icon cannot be written. The
// shortcut is added all the same, with an empty icon rather than a path to a missing file.
TEST_F(ShortcutSourcesTest, UninstallerIconThatCannotBeWrittenIsLoggedAndLeftOut)
{
    Installation().script.productFlags =
        format::product_flag::KeepsUninstallRecord | format::product_flag::UninstallerInStartMenu;
    Installation().script.uninstallerIcon = format::Bytes{1};
    Sequence().uninstallDir = In(L"missing\\folder");

    AddUninstallerShortcuts();

    const std::string path = Narrow(CombineW(Sequence().uninstallDir, String(L"uninstall.ico")));
    // Checks the beginning of the log and leaves open what follows the first line. With 0 as the
    // position, rfind can match at the start alone.
    EXPECT_EQ(Log().rfind("Failed to install uninstaller icon to " + path + "\r\n", 0), 0u);
    EXPECT_EQ(RecordedLines(), "");
    ASSERT_EQ(List().Count(), 1);
    EXPECT_TRUE((*List().begin()).icon.IsEmpty());
}

// KeepsUninstallRecord is absent, and the two placement flags do nothing without it. An icon is
// supplied so that its missing file shows that nothing was written before the flag was checked.
TEST_F(ShortcutSourcesTest, WithoutUninstallerFlagNothingIsAdded)
{
    Installation().script.productFlags =
        format::product_flag::UninstallerInStartMenu | format::product_flag::UninstallerOnDesktop;
    Installation().script.uninstallerIcon = format::Bytes{1};
    AddUninstallerShortcuts();
    EXPECT_EQ(List().Count(), 0);
    EXPECT_FALSE(Exists(CombineW(Sequence().uninstallDir, String(L"uninstall.ico"))));
}

TEST_F(ShortcutSourcesTest, InstallLogShortcutOnlyWithItsFlag)
{
    Installation().script.uninstallSubdir = "uninstall";
    AddInstallLogShortcut();
    EXPECT_EQ(List().Count(), 0);

    Installation().script.productFlags = format::product_flag::InstallLogInStartMenu;
    AddInstallLogShortcut();
    ASSERT_EQ(List().Count(), 1);
    const ShortcutEntry& entry = *List().begin();
    EXPECT_TRUE(entry.startMenu);
    EXPECT_FALSE(entry.desktop || entry.quiet);
    EXPECT_EQ(Std(entry.name), L"Installation log");
    // The target is put together from installDir, uninstallSubdir and the log's file name. Case is
    // ignored, as Windows does for file names.
    EXPECT_EQ(Lower(Std(entry.target)), Lower(Std(Sequence().installDir) + L"\\uninstall\\Install.LOG"));
}

}  // namespace
