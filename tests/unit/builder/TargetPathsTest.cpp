// Target texts of [[files]]: normal form, the checks, and the one spelling
// under which Windows' equal names compare equal.
#include "builder/TargetPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(TargetPaths, NormalFormKeepsAShareAndDropsDoubledAndTrailingBackslashes)
{
    EXPECT_EQ(windowsPath("a/b//c\\\\"), "a\\b\\c");
    // Only the leading pair of backslashes survives, because it marks a network share.
    EXPECT_EQ(windowsPath("\\\\server\\share\\\\x\\"), "\\\\server\\share\\x");
    EXPECT_EQ(windowsPath("%InstallDir%\\"), "%InstallDir%");
}

// A true result means that a problem was found. The last argument tells whether the text may be
// absolute: "%AppDataDir%\Acme" is refused with false and accepted with true.
TEST(TargetPaths, RelativeTextsStayBelowTheirBase)
{
    EXPECT_FALSE(targetTextProblem("docs\\en", false));
    EXPECT_FALSE(targetTextProblem("", false));
    for (const char* text : {"..\\..\\Escaped", "a\\.\\b", "C:\\AbsDest", "C:rel", "\\\\server\\share",
                             "\\root", "%AppDataDir%\\Acme", "bad|name", "trailing.\\x", "blank \\x"})
        EXPECT_TRUE(targetTextProblem(text, false)) << text;
    EXPECT_FALSE(targetTextProblem("%AppDataDir%\\Acme", true));
    EXPECT_FALSE(targetTextProblem("\\\\server\\share\\Acme", true));
    // Permission to be absolute does not lift the other checks: ".." and a colon after the drive's
    // are still refused.
    EXPECT_TRUE(targetTextProblem("%AppDataDir%\\..\\Acme", true));
    EXPECT_TRUE(targetTextProblem("C:\\a:b", true));
}

TEST(TargetPaths, TheWholeTargetAsTheEngineMakesIt)
{
    EXPECT_EQ(targetPath(0, 0, "Uninstall", "", "docs\\a.txt"), "%InstallDir%\\docs\\a.txt");
    EXPECT_EQ(targetPath(1, 0, "Uninstall", "", "a.dll"), "%SharedDir%\\a.dll");
    EXPECT_EQ(targetPath(7, 0, "Uninstall", "", "a.dll"), "%SystemDir%\\a.dll");
    // The same folder number 0 as above, but flag 0x40 puts the file below the folder named by the
    // third argument.
    EXPECT_EQ(targetPath(0, 0x40, "Uninstall", "", "help.txt"), "%InstallDir%\\Uninstall\\help.txt");
    // An override ending in a backslash is a folder that receives only the file's name:
    // "sub\a.exe" loses "sub". A relative override stays below %InstallDir%, while one starting
    // with a variable replaces it.
    EXPECT_EQ(targetPath(0, 0, "Uninstall", "bin\\", "sub\\a.exe"), "%InstallDir%\\bin\\a.exe");
    EXPECT_EQ(targetPath(0, 0, "Uninstall", "%AppDataDir%\\Acme\\", "a.ini"), "%AppDataDir%\\Acme\\a.ini");
    // Without the trailing backslash the override is the complete target, file name included, so
    // setup.msi becomes acme.msi.
    EXPECT_EQ(targetPath(11, 0, "Uninstall", "%TEMP%\\acme.msi", "setup.msi"), "%TEMP%\\acme.msi");
}

TEST(TargetPaths, NamesCompareAsWindowsComparesThem)
{
    // Case is ignored beyond ASCII too; these pairs cover accented Latin, Cyrillic and Greek
    // letters.
    EXPECT_EQ(comparableTarget("%InstallDir%\\\u00e9t\u00e9.txt", "Uninstall"),
              comparableTarget("%INSTALLDIR%\\\u00c9T\u00c9.TXT", "Uninstall"));
    EXPECT_EQ(comparableTarget("%InstallDir%\\\u0434\u043e\u043c\\\u03c3", "Uninstall"),
              comparableTarget("%installdir%\\\u0414\u041e\u041c\\\u03a3", "Uninstall"));
    // %UninstallDir% is resolved to the named folder below %InstallDir%, so two spellings of one
    // file are found to be equal.
    EXPECT_EQ(comparableTarget("%UninstallDir%\\help.txt", "Uninstall"),
              comparableTarget("%InstallDir%\\uninstall\\HELP.TXT", "Uninstall"));
    EXPECT_NE(comparableTarget("%InstallDir%\\a.txt", "Uninstall"),
              comparableTarget("%InstallDir%\\b.txt", "Uninstall"));
}

}  // namespace
