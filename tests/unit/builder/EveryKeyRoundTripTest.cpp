// A project that sets every key; the installer read back carries each value
// in its script field, flag bit or file record.
#include "TestProject.h"

#include "format/Codes.h"

#include <gtest/gtest.h>

namespace {

// Builds an installer from one checked-in TOML project and compares what the reader finds in it
// with literal values. SetUp fills a TestProject with source files, writes the TOML into it,
// builds and reads the result back into contents, so a mistake in either the writing or the
// reading half shows up here. The tests then only look at contents, each at its own part: script
// fields, flag words, lists or file records. The literals mirror every-key.toml, so a changed
// value in that file needs the same change in the test that checks it.
const std::filesystem::path kEveryKey =
    std::filesystem::path(PROJECT_SOURCE) / "tests/fixtures/builder/every-key.toml";

// GoogleTest makes a new fixture object for each TEST_F, so the whole build runs again for each
// test and none depends on what another left behind.
class EveryKey : public ::testing::Test {
protected:
    // The source files have to be in place before the build, because a project that names a
    // missing file or asset is refused (see ProjectErrorTest.cpp).
    void SetUp() override
    {
        // Each file's content is derived from its own path: art/product.ico holds "content of
        // art/product.ico". A field filled from the wrong file therefore fails, and the failure
        // text tells which file it came from.
        for (const char* asset :
             {"art/product.ico", "art/uninstall.ico", "art/background.bmp", "art/folder.ico",
              "texts/licence.rtf", "texts/readme.txt", "texts/changes.txt"})
            project.writeFile(asset, std::string("content of ") + asset);
        for (const char* file :
             {"dist/notes.exe", "dist/lib/core.dll", "dist/lib/debugcore.dll", "dist/lib/ui.dll",
              "dist/setup.msi", "dist/fonts/acme.ttf", "dist/panel.cpl", "dist/agent.exe"})
            project.writeFile(file, std::string("bytes of ") + file);
        // The TOML is copied into the test project instead of being loaded where it lies, so that
        // its relative paths meet the files written above.
        const format::Bytes text = readBytes(kEveryKey);
        project.writeProject(std::string(text.begin(), text.end()));
        contents = project.readBack(project.build());
    }

    static format::Bytes bytes(const std::string& text) { return format::Bytes(text.begin(), text.end()); }

    TestProject project;
    format::InstallerContents contents;
};

// Turns bit numbers into a mask, so {0, 2} gives 1 | 4 = 5. Numbers must lie in 0 to 63, since a
// wider shift is undefined. A repeated number changes nothing, because the bits are joined with
// OR.
uint64_t bits(std::initializer_list<int> numbers)
{
    uint64_t mask = 0;
    // The 64-bit 1ull is needed: the callers pass numbers up to 62, which would shift a plain int
    // past its width.
    for (int n : numbers)
        mask |= 1ull << n;
    return mask;
}

TEST_F(EveryKey, ProductAndInstallFields)
{
    const format::Script& s = contents.script;
    EXPECT_EQ(s.productName, "Acme Notes");
    EXPECT_EQ(s.displayVersion, "2.1.0");
    EXPECT_EQ(s.publisher, "Acme Ltd");
    EXPECT_EQ(s.productDescription, "Notes for everyone");
    EXPECT_EQ(s.greetingLink, bytes("https://acme.example/notes"));
    EXPECT_EQ(s.productIcon, bytes("content of art/product.ico"));
    EXPECT_EQ(s.productRegistry, "Acme\\Notes");
    EXPECT_EQ(s.defaultInstallDir, "Acme\\Notes");
    EXPECT_EQ(s.bitness, 1);
    // Three bits joined, 0x4 + 0x8 + 0x100 = 0x10C; all the systems the project excludes share
    // this one word.
    EXPECT_EQ(s.excludedSystems, 0x4u | 0x8u | 0x100u);
    EXPECT_EQ(s.masterUninstallKey, "AcmeSuite");
    EXPECT_EQ(s.masterDisplayName, "Acme Suite");
    EXPECT_EQ(s.installPassword, "opensesame");
    EXPECT_EQ(s.automaticMode, 2);
    EXPECT_EQ(s.shortcutMode, 1);
    EXPECT_EQ(s.productStartMenu, u16("Acme\\Notes"));
    EXPECT_EQ(s.sharedPath, "Acme Shared");
    EXPECT_EQ(s.sharedFolderBase, 1);
    EXPECT_EQ(s.extraDiskSpace, 1048576u);
    EXPECT_EQ(s.dataAreaInFile, 1);
    EXPECT_EQ(s.mustUninstallBelow, "1.0");
    EXPECT_EQ(s.oldVersionThreshold, "1.5");
    EXPECT_EQ(s.noDowngradeBelow, bytes("2.0"));
    EXPECT_EQ(s.previousLocationValue, "HKLM\\Software\\Acme\\Notes\\Path");
    EXPECT_EQ(s.removableSharedPath, "Shared");
}

TEST_F(EveryKey, FlagWords)
{
    // Every named switch set the other way from its default, plus the raw bit 45.
    const uint64_t product = bits({0,  2,  4,  5,  6,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21,
                                   22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 35, 36, 37, 38, 40, 41, 42,
                                   43, 44, 45, 46, 47, 49, 50, 52, 53, 54, 55, 56, 57, 59, 60, 61, 62});
    // Bits 1, 7, 34 and 51, which are set in the minimal project of MinimalProjectTest.cpp, are
    // absent here, while 2 and 5 are set in both. A switch with a new default changes the
    // expectations in both files.
    EXPECT_EQ(contents.script.productFlags, product);
    // The sum is 0x7FFDF: bits 0 to 18 without bit 5 (0x20), which is the one bit the minimal
    // project sets in this word. Bit 0x1000 is 4096, the archive value that ProjectErrorTest.cpp
    // shows being refused without a cipher key, so the key checked below belongs with it.
    const uint32_t archive = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 |
                             0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000;
    EXPECT_EQ(contents.header.productFlags2, archive);
    EXPECT_TRUE(contents.header.enciphered());
    EXPECT_EQ(contents.header.cipherKey, (format::CipherKey{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}));
}

TEST_F(EveryKey, UninstallFields)
{
    const format::Script& s = contents.script;
    EXPECT_EQ(s.uninstallSubdir, "Remove");
    EXPECT_EQ(s.uninstallerFileName, "remove.exe");
    EXPECT_EQ(s.uninstallKeyName, "AcmeNotes");
    EXPECT_EQ(s.uninstallerIcon, bytes("content of art/uninstall.ico"));
    // The fields run year, month, day, hour, minute, second. All six values differ, so two swapped
    // fields cannot go unnoticed.
    EXPECT_EQ(s.uninstallerDate, (format::DateFields{2024, 3, 4, 5, 6, 7}));
    // ASSERT_EQ leaves the test at once on a wrong size; EXPECT_EQ would go on and index past the
    // end of the list.
    ASSERT_EQ(s.uninstallValues.size(), 2u);
    EXPECT_EQ(s.uninstallValues[0], (format::UninstallValue{"HelpLink", 1, "https://acme.example/help"}));
    // The backslash stays inside the value's name; it is not split into a subkey and a name.
    EXPECT_EQ(s.uninstallValues[1], (format::UninstallValue{"Extra\\Level", 4, "7"}));
}

TEST_F(EveryKey, PagesAndStrings)
{
    const format::Script& s = contents.script;
    ASSERT_EQ(s.languageNames.size(), 2u);
    EXPECT_EQ(s.languageNames[1], u16("Deutsch"));
    // The first argument is the string number, the second the index into languageNames. String 0
    // is thus read once for language 0 and once for Deutsch, language 1, and the two texts differ.
    EXPECT_EQ(s.localisedString(0, 0), u16("Acme Notes Installer"));
    EXPECT_EQ(s.localisedString(0, 1), u16("Acme Notes Installation"));
    ASSERT_EQ(s.licenceTexts.size(), 1u);
    EXPECT_EQ(s.licenceTexts[0], bytes("content of texts/licence.rtf"));
    ASSERT_EQ(s.readmeTexts.size(), 2u);
    EXPECT_EQ(s.readmeTexts[1], bytes("content of texts/changes.txt"));
    // The <product> placeholder is stored as written; the builder does not fill it in.
    EXPECT_EQ(s.bannerText, u16("Installing <product>"));
    EXPECT_EQ(s.sideBitmapFrame, 2);
    EXPECT_EQ(s.pageLayouts, (std::array<int32_t, 8>{0, 2, 1, 0, 2, 0, 2, 0}));
    EXPECT_EQ(s.progressPlacement, 2u | 8u);
    EXPECT_EQ(s.statusMinimumMs, 750);
    EXPECT_EQ(s.exitProgram, "%InstallDir%\\notes.exe");
    EXPECT_EQ(s.exitDocument, "readme.txt");
    EXPECT_EQ(s.exitSecondDocument, "https://acme.example/welcome");
}

TEST_F(EveryKey, BackgroundWindow)
{
    const format::Script& s = contents.script;
    EXPECT_EQ(s.taskbarText, "Acme Setup");
    EXPECT_EQ(s.displayTitle, u16("Acme Notes 2"));
    // 1.5 and the 0.75 below have exact binary forms, so the comparison does not hang on rounding.
    EXPECT_DOUBLE_EQ(s.titleSize, 1.5);
    // Each colour has three different bytes, so a reversed channel order would show: 0x030201
    // would come back as 0x010203.
    EXPECT_EQ(s.titleColor, 0x302010u);
    EXPECT_EQ(s.titleShadow, 3);
    EXPECT_EQ(s.titlePosition, 6);
    EXPECT_EQ(s.titleFont, "Arial Black");
    EXPECT_EQ(s.topColor, 0x030201u);
    EXPECT_EQ(s.bottomColor, 0x060504u);
    EXPECT_EQ(s.backgroundBitmap, bytes("content of art/background.bmp"));
    EXPECT_EQ(s.bitmapTpi, 5u);
    EXPECT_EQ(s.bitmapSize, 40);
    EXPECT_EQ(s.stretchMode, 3);
    EXPECT_EQ(s.copyrightPos, 2);
    EXPECT_EQ(s.copyrightColor, 0x0C0B0Au);
    EXPECT_DOUBLE_EQ(s.copyrightSize, 0.75);
    EXPECT_EQ(s.copyrightText, (std::u16string{0xA9} + u16(" Acme Ltd")));
    EXPECT_EQ(s.copyrightFont, "Verdana");
}

TEST_F(EveryKey, ShortcutLists)
{
    const format::Script& s = contents.script;
    ASSERT_EQ(s.shortcuts.size(), 1u);
    // Filled by position, so the values must follow the member order of ShortcutEntry.
    // Neighbouring members of one type could be swapped here without a compile error.
    format::ShortcutEntry expected{"%InstallDir%\\notes.exe",
                                   "Acme Notes",
                                   "notes.ico",
                                   "--fresh",
                                   "%InstallDir%",
                                   1,
                                   0,
                                   1,
                                   "%AppDataDir%\\Acme",
                                   2,
                                   1};
    EXPECT_EQ(s.shortcuts[0], expected);
    EXPECT_EQ(s.desktopFolderName, "Acme");
    EXPECT_EQ(s.desktopFolderIcon, bytes("content of art/folder.ico"));
    EXPECT_EQ(s.driveRootCommand, u16("\"%InstallDir%\\notes.exe\" --portable"));
    EXPECT_EQ(s.driveRootName, "Acme Notes (portable)");
    EXPECT_EQ(s.taskbarPinCommand, u16("%InstallDir%\\notes.exe"));
    EXPECT_EQ(s.taskbarPinName, u16("Notes"));
}

TEST_F(EveryKey, RegistryAndAssociations)
{
    const format::Script& s = contents.script;
    // Values first, then the keys the uninstaller removes when empty, deepest first.
    EXPECT_EQ(s.registryEntries, "\"\\HKLM\\Software\\Acme\\Notes\",\"Path\",2,\"%InstallDir%\",1,1\r\n"
                                 "\"\\HKAU\\Software\\Acme\",\"Count\",4,\"3\",0,0\r\n"
                                 "\"\\HKLM\\Software\\Acme\\Notes\"\r\n"
                                 "\"\\HKCU\\Software\\Acme\"");
    ASSERT_EQ(s.fileAssociations.size(), 1u);
    format::FileAssociationEntry expected{1,
                                          ".acme",
                                          "Acme.Note",
                                          "Acme note",
                                          "open",
                                          "&Open with Acme Notes",
                                          "\"%InstallDir%\\notes.exe\" \"%1\"",
                                          u16("Deutsch"),
                                          "%InstallDir%\\notes.exe,1"};
    EXPECT_EQ(s.fileAssociations[0], expected);
}

TEST_F(EveryKey, SystemLists)
{
    const format::Script& s = contents.script;
    // Entries are parted by CR LF and their four fields by semicolons; the first field can be a
    // port, as 8080, or a program, as notes.exe.
    EXPECT_EQ(s.firewallExceptions, "8080;Acme sync;2;1\r\nnotes.exe;Acme Notes;0;0");
    ASSERT_EQ(s.programsToClose.size(), 1u);
    EXPECT_EQ(s.programsToClose[0], (format::AutoCloseEntry{"AcmeNotesMain", "*Acme", "Acme Notes", 3, 3}));
    ASSERT_EQ(s.conditionalDeletions.size(), 2u);
    // The third member is text whatever the condition compares: a date and time here, the number
    // "1000" in the next entry. The flags add up to 0xE here and to 5 there.
    EXPECT_EQ(
        s.conditionalDeletions[0],
        (format::ConditionalDeletion{"%InstallDir%\\old.dll", 3, "2020-01-31 12:30:00", 0x4 | 0x8 | 0x2}));
    EXPECT_EQ(s.conditionalDeletions[1], (format::ConditionalDeletion{"*.tmp", 5, "1000", 0x4 | 0x1}));
}

TEST_F(EveryKey, BatchesAndNotifications)
{
    const format::Script& s = contents.script;
    // Each batch has its own text, so a command stored in a neighbouring field is caught; the
    // notification addresses below differ for the same reason.
    EXPECT_EQ(s.preInstallBatch, "echo pre");
    EXPECT_EQ(s.postInstallBatch, "echo post");
    EXPECT_EQ(s.installExitBatch, "echo exit");
    EXPECT_EQ(s.upgradeBatch, "echo upgrade");
    EXPECT_EQ(s.reinstallBatch, "echo reinstall");
    EXPECT_EQ(s.uninstallBatch1, "echo before");
    EXPECT_EQ(s.uninstallBatch2, "echo after");
    // %version% must still be there unexpanded, since the script carries the address as the
    // project wrote it.
    EXPECT_EQ(s.notifyInstallUrl, "https://acme.example/i?v=%version%");
    EXPECT_EQ(s.notifyUpgradeUrl, "https://acme.example/u");
    EXPECT_EQ(s.notifyDowngradeUrl, "https://acme.example/d");
    EXPECT_EQ(s.notifyReinstallUrl, "https://acme.example/r");
    EXPECT_EQ(s.notifyUninstallUrl, "https://acme.example/x");
}

TEST_F(EveryKey, FileRecords)
{
    // SetUp writes eight files under dist. The checks below go by position, so an entry added
    // early in the fixture shifts the indexes after it.
    ASSERT_EQ(contents.files.size(), 7u);  // debugcore.dll is excluded
    const format::FileRecord& notes = contents.files[0];
    EXPECT_EQ(notes.name, "notes.exe");
    EXPECT_EQ(notes.kind, 0u);
    // The sum is 0x173; the 16 is decimal and stands for bit 0x10.
    EXPECT_EQ(notes.fileFlags, 0x1u | 0x2u | 16u | 0x20u | 0x40u | 0x100u);
    EXPECT_EQ(notes.attributes, 0x21u);
    EXPECT_EQ(notes.dateTime, (format::DateFields{2023, 12, 24, 18, 0, 0}));
    EXPECT_EQ(notes.label, "Acme Notes");
    EXPECT_EQ(notes.shortcutIcon, "notes.ico");
    EXPECT_EQ(notes.shortcutArguments, "--start");
    EXPECT_EQ(notes.shortcutWorkingDirectory, "%InstallDir%\\data");
    EXPECT_EQ(notes.content, bytes("bytes of dist/notes.exe"));

    const format::FileRecord& core = contents.files[1];
    EXPECT_EQ(core.name, "bin\\core.dll");
    EXPECT_EQ(core.kind, 9u);
    EXPECT_EQ(core.fileFlags, 8u);
    EXPECT_EQ(core.label, "3.4.5");
    // Month 0 marks a record without a date, though the file on disk has a time stamp of its own.
    EXPECT_EQ(core.dateTime.month, 0);
    EXPECT_EQ(core.targetFolder, "%AppDataDir%\\Acme\\");
    EXPECT_EQ(contents.files[2].name, "bin\\ui.dll");

    const format::FileRecord& msi = contents.files[3];
    EXPECT_EQ(msi.kind, 11u);
    EXPECT_EQ(msi.kindParameter, 3u);
    EXPECT_EQ(msi.fileFlags, 0x80u);
    // For this record the folder field holds a complete path with the file name, unlike the folder
    // with a trailing backslash of core.dll.
    EXPECT_EQ(msi.targetFolder, "%TEMP%\\acme.msi");
    // An hour of -1 is no real hour, which keeps a date without a time apart from midnight, where
    // the hour is 0.
    EXPECT_EQ(msi.dateTime, (format::DateFields{2021, 6, 7, -1, 0, 0}));

    EXPECT_EQ(contents.files[4].kind, 4u);
    EXPECT_EQ(contents.files[4].label, "Acme Sans");
    // The same marker that a file gets in MinimalProjectTest.cpp, where the project says nothing
    // about attributes; notes.exe above carries a real value instead.
    EXPECT_EQ(contents.files[4].attributes, format::kLeaveAttributes);
    EXPECT_EQ(contents.files[5].kind, 12u);
    EXPECT_EQ(contents.files[5].label, "Acme Panel");
    EXPECT_EQ(contents.files[5].fileFlags, 4u);
    EXPECT_EQ(contents.files[6].kind, 5u);
    EXPECT_EQ(contents.files[6].fileFlags, 12u);
}

}  // namespace
