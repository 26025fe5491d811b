/*
 * Creates shortcuts with CreateLink, CreateDesktopLink and CreateStartMenuLink and loads them
 * again through ReadLink, so the checks concern what the shell finds in the file. Each function
 * also hands back the path it wrote, which can differ from the one passed in by an added
 * extension. Links inside the test folder go away with it, while those in the shell's folders are
 * registered through InShellFolder for removal.
 */
#include "integration/ShellLink.h"

#include "tests/unit/integration/ShortcutTestSupport.h"

namespace {

using ShellLinkTest = ShortcutTest;

TEST_F(ShellLinkTest, LinkReadsBackWithItsFieldsInAFolderItCreates)
{
    const String target = In(L"app.exe");
    String written;
    // Neither folder a nor b exists yet. The working directory carries outer spaces and two
    // closing backslashes, and all of them have to be gone from the stored "C:\work".
    ASSERT_TRUE(CreateLink(In(L"a\\b\\App"), target, String(L"/x \"y z\""), String(L"  C:\\work\\\\ "),
                           String(L"C:\\icons\\app.ico"), 0, written));

    EXPECT_EQ(Std(written), Std(In(L"a\\b\\App.LNK")));
    const LinkContent link = ReadLink(written);
    EXPECT_EQ(Lower(link.target), Lower(Std(target)));
    EXPECT_EQ(link.arguments, L"/x \"y z\"");
    EXPECT_EQ(link.workingDir, L"C:\\work");
    EXPECT_EQ(link.icon, L"C:\\icons\\app.ico");
    EXPECT_EQ(link.iconIndex, 0);
    EXPECT_EQ(link.showCommand, SW_SHOWNORMAL);
}

TEST_F(ShellLinkTest, WithoutIconTheTargetGivesIt)
{
    const String target = In(L"app.exe");
    String written;
    ASSERT_TRUE(CreateLink(In(L"App"), target, String(), String(), String(), 0, written));
    EXPECT_EQ(Lower(ReadLink(written).icon), Lower(Std(target)));
}

// With both flags set, minimised wins over maximised. LinkAllUsers has no influence on the show
// command.
TEST_F(ShellLinkTest, ShowCommandFollowsTheFlags)
{
    struct Case {
        int flags;
        int showCommand;
    };
    for (const Case& c : {Case{0, SW_SHOWNORMAL}, Case{LinkMinimised, SW_SHOWMINNOACTIVE},
                          Case{LinkMaximised, SW_SHOWMAXIMIZED}, Case{LinkAllUsers, SW_SHOWNORMAL},
                          Case{LinkMinimised | LinkMaximised, SW_SHOWMINNOACTIVE}}) {
        String written;
        ASSERT_TRUE(CreateLink(In(L"App"), In(L"app.exe"), String(), String(), String(), c.flags, written));
        EXPECT_EQ(ReadLink(written).showCommand, c.showCommand) << "flags " << c.flags;
    }
}

// Trimming " C: " leaves "C:", which to Windows means the current directory on that drive; the
// backslash makes it the root.
TEST_F(ShellLinkTest, BareDriveWorkingDirectoryGetsItsBackslash)
{
    String written;
    ASSERT_TRUE(CreateLink(In(L"App"), In(L"app.exe"), String(), String(L" C: "), String(), 0, written));
    EXPECT_EQ(ReadLink(written).workingDir, L"C:\\");
}

TEST_F(ShellLinkTest, PathHoldingLnkInAnyCaseKeepsItsName)
{
    String written;
    ASSERT_TRUE(CreateLink(In(L"App.lnk"), In(L"app.exe"), String(), String(), String(), 0, written));
    EXPECT_EQ(Std(written), Std(In(L"App.lnk")));
    ASSERT_TRUE(
        CreateLink(In(L"My.LnK files\\App"), In(L"app.exe"), String(), String(), String(), 0, written));
    EXPECT_EQ(Std(written), Std(In(L"My.LnK files\\App")));
    EXPECT_TRUE(Exists(written));
}

TEST_F(ShellLinkTest, EmptyTargetFailsAndWritesNothing)
{
    String written;
    EXPECT_FALSE(CreateLink(In(L"App"), String(), String(), String(), String(), 0, written));
    EXPECT_FALSE(Exists(In(L"App.LNK")));
}

TEST_F(ShellLinkTest, DesktopLinkIgnoresTheRunModeAndReturnsItsPath)
{
    const String name = uniqueName_;
    String file = name;
    file.AppendW(L".LNK");
    // Asking for the path before creating the link also registers it for removal, so it is cleaned
    // up even if a later check fails.
    const String expected = InShellFolder(L"DesktopDir", file);
    String path;
    // LinkMaximised is passed on purpose: the link still has to come out with SW_SHOWNORMAL.
    ASSERT_TRUE(CreateDesktopLink(name, In(L"app.exe"), String(), String(), String(), LinkMaximised, path));
    EXPECT_EQ(Std(path), Std(expected));
    EXPECT_EQ(ReadLink(path).showCommand, SW_SHOWNORMAL);
}

TEST_F(ShellLinkTest, StartMenuLinkHonoursTheRunModeWithoutSecondCopyOnThisWindows)
{
    const String folder = InShellFolder(L"SMProgramsDir", uniqueName_);
    String path;
    // Starts with a text so that the final check proves the function empties it when it makes no
    // second link.
    String second(L"stale");
    ASSERT_TRUE(CreateStartMenuLink(CombineW(uniqueName_, String(L"App")), In(L"app.exe"), String(), String(),
                                    String(), LinkMinimised, path, second));
    EXPECT_EQ(Std(path), Std(CombineW(folder, String(L"App.LNK"))));
    EXPECT_EQ(ReadLink(path).showCommand, SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(second.IsEmpty());
}

}  // namespace
