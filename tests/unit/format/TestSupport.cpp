/*
 * Builds the data that the format tests share: the stub's bytes, a minimal and a full script, four
 * file records, and archive contents made from them. sampleContents takes fullScript and
 * sampleFiles and then sets the flags that depend on the chosen Layout. The stub is read once and
 * shared by reference; the rest is built anew on each call, so a test can change its copy without
 * affecting others.
 */
#include "TestSupport.h"

#include "format/Codes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace format::test {

// The file is read on the first call and kept until the program ends. If opening it throws, the
// static stays uninitialised and the next call tries again.
const Bytes& stubExecutable()
{
    static const Bytes stub = [] {
        // Binary mode keeps Windows from translating line ends or stopping at a Ctrl-Z byte.
        // FORMAT_TEST_STUB must be a string literal, since it is also joined to the message below.
        std::ifstream in(FORMAT_TEST_STUB, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot open the test stub " FORMAT_TEST_STUB);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return stub;
}

Script minimalScript()
{
    Script s;
    s.productName = "Minimal";
    s.languageNames = {u"English"};
    s.stringsPerLanguage = 1;
    // The number of texts must be languages times strings per language, here 1 * 1.
    s.localisedStrings = {u"Hello"};
    return s;
}

Script fullScript()
{
    Script s;
    // Bits 40 and 63 lie above the low 32, so a codec that kept only half of the flags would fail
    // the round trip.
    s.productFlags = product_flag::KeepsUninstallRecord | product_flag::CompressedDataBlocks |
                     product_flag::NeedsMasterProduct | (1ull << 63) | (1ull << 40);
    s.automaticMode = 2;
    s.taskbarText = "Taskbar";
    s.displayTitle = u"Display \u00e9 title";
    s.titleSize = 18.5;
    s.progressPlacement = 27;
    // The highest value the reader accepts; 10000 is refused. The bitmap size of 100 below is at
    // its limit too.
    s.statusMinimumMs = 9999;
    s.shortcutMode = 1;
    s.uninstallerDate = {2024, 5, 17, 13, 45, 59};
    s.publisher = "Publisher Ltd";
    s.productName = "|Product \xc3\xa9";
    s.productDescription = "Description";
    s.bitness = 2;
    s.sharedFolderBase = 1;
    s.sharedPath = "Shared";
    s.removableSharedPath = "RemovableShared";
    s.productStartMenu = u"Start menu";
    s.displayVersion = "1.2.3b";
    s.defaultInstallDir = "<os>\\Product";
    s.productRegistry = "HKLM\\Software\\Product";
    s.registryEntries = "[Registry2]\r\nkey=value";
    s.bitmapSize = 100;
    // A negative value shows that the sign survives.
    s.stretchMode = -3;
    s.greetingLink = {'h', 't', 't', 'p'};
    // The empty second text and the zero byte inside the third come back intact only if each text
    // is stored with its length and not ended by a terminator.
    s.licenceTexts = {{'L', '1'}, {}, {'L', '3', 0, 'x'}};
    s.readmeTexts = {{'R'}};
    s.uninstallSubdir = "uninst";
    s.uninstallerFileName = "uninstall.exe";
    s.uninstallKeyName = "ProductKey";
    s.previousLocationValue = "HKLM\\Software\\Product\\Path";
    s.bannerText = u"Banner <product>";
    s.sideBitmapFrame = 2;
    s.titleColor = 0x00FF8040;
    s.titleShadow = 1;
    s.titlePosition = 3;
    s.titleFont = "Tahoma";
    s.topColor = 0x112233;
    s.bottomColor = 0x445566;
    s.backgroundBitmap = {'B', 'M', 1, 2, 3};
    s.bitmapTpi = 96;
    s.copyrightPos = 4;
    s.copyrightColor = 0xABCDEF;
    s.copyrightSize = 9.25;
    s.copyrightText = u"(c) 2024";
    s.copyrightFont = "Arial";
    s.masterUninstallKey = "MasterKey";
    s.masterDisplayName = "Master Product";
    s.desktopFolderName = "Desktop folder";
    s.desktopFolderIcon = {0, 0, 1, 0};
    s.preInstallBatch = "echo pre";
    s.postInstallBatch = "echo post";
    s.installExitBatch = "echo exit";
    s.uninstallBatch1 = "echo u1";
    s.uninstallBatch2 = "echo u2";
    s.upgradeBatch = "echo upgrade";
    s.reinstallBatch = "echo reinstall";
    // Counting up from 1 gives neighbouring bytes different values, so a shifted or swapped byte
    // shows.
    for (size_t i = 0; i < s.unused51.size(); ++i)
        s.unused51[i] = static_cast<uint8_t>(i + 1);
    s.excludedSystems = 0x30;
    s.dataAreaInFile = 0;
    s.exitDocument = "readme.txt";
    s.exitProgram = "product.exe";
    s.exitSecondDocument = "notes.txt";
    s.notifyInstallUrl = "http://127.0.0.1/install";
    s.notifyUpgradeUrl = "http://127.0.0.1/upgrade";
    s.notifyDowngradeUrl = "http://127.0.0.1/downgrade";
    s.notifyReinstallUrl = "http://127.0.0.1/reinstall";
    s.notifyUninstallUrl = "http://127.0.0.1/uninstall";
    s.oldVersionThreshold = "1.0";
    s.noDowngradeBelow = {'0', '.', '9'};
    s.installPassword = "secret";
    s.mustUninstallBelow = "0.5";
    s.firewallExceptions = "80;Web;6;0";
    // Needs more than 32 bits, so a cut to 32 would show.
    s.extraDiskSpace = 0x123456789ull;
    s.pageLayouts = {0, 1, 2, 0, 1, 2, 0, 1};
    s.uninstallerIcon = {1, 2, 3};
    s.conditionalDeletions = {{"*.tmp", 1, "2024-01-01", 3}, {"old.dll", 0, "", 0}};
    s.fileAssociations = {{1, ".prd", "Product.Doc", "Product document", "open", "&Open",
                           "\"%InstallDir%\\product.exe\" \"%1\"", u"Deutsch", "product.ico"}};
    s.shortcuts = {{"%InstallDir%\\product.exe", "Product \xc3\xa9", "icon.ico", "-x", "%InstallDir%", 1, 1,
                    0, "Other", 3, 1}};
    s.driveRootCommand = u"run.exe";
    s.driveRootName = "Root \xc3\xa9";
    s.taskbarPinCommand = u"pin.exe";
    s.taskbarPinName = u"Pin";
    s.uninstallValues = {{"HelpLink", 1, "http://127.0.0.1/help"}, {"NoModify", 4, "1"}};
    s.productIcon = {9, 8, 7};
    s.programsToClose = {{"WindowClass", "Title", "product.exe", 1, 2}};
    s.languageNames = {u"English", u"Deutsch"};
    s.stringsPerLanguage = 3;
    // Three strings in two languages, string by string. The line break is already \r\n because the
    // codec turns a bare \n into that, and the script would then no longer equal what was written.
    s.localisedStrings = {u"s0 en", u"s0 de", u"s1 en\r\nline", u"s1 de", u"s2 en", u"s2 de"};
    return s;
}

// The records differ in what they exercise: a long repetitive content with shortcut texts, an
// empty file, a package with a kind parameter, and content that hardly compresses.
std::vector<FileRecord> sampleFiles()
{
    std::vector<FileRecord> files(4);
    files[0].name = "product.exe";
    files[0].kind = 0;
    files[0].fileFlags = 0x21;  // desktop shortcut: icon text stored
    files[0].dateTime = {2024, 1, 2, 3, 4, 5};
    files[0].label = "Product";
    files[0].shortcutIcon = "product.ico";
    files[0].shortcutArguments = "-run";
    files[0].targetFolder = "bin";
    files[0].shortcutWorkingDirectory = "%InstallDir%";
    // The text has 13 characters with its space, so i % 13 never reaches the terminator. 70000
    // bytes is also more than 64 KiB.
    for (int i = 0; i < 70000; ++i)
        files[0].content.push_back(static_cast<uint8_t>("compressible "[i % 13]));

    files[1].name = "|empty \xc3\xa9.txt";
    files[1].attributes = 0x20;

    files[2].name = "setup.msi";
    files[2].kind = kPackageKind;
    files[2].kindParameter = 5;
    files[2].content = {1, 2, 3, 4, 5, 6, 7};

    files[3].name = "random.bin";
    // A fixed start value gives the same bytes on every run. Bits 16 to 23 are used because the
    // low bits of such a generator repeat after short cycles; the unsigned overflow is well
    // defined.
    uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1103515245u + 12345u;
        files[3].content.push_back(static_cast<uint8_t>(state >> 16));
    }
    return files;
}

ArchiveContents sampleContents(const Layout& layout)
{
    ArchiveContents contents;
    contents.script = fullScript();
    // fullScript sets this flag, so it only has to be cleared for an uncompressed layout.
    if (!layout.compressed)
        contents.script.productFlags &= ~product_flag::CompressedDataBlocks;
    contents.script.dataAreaInFile = layout.dataInFile ? 1 : 0;
    contents.files = sampleFiles();
    contents.productFlags2 =
        product_flag2::StripSetupSection | (layout.enciphered ? product_flag2::Enciphered : 0);
    // The key is filled in for every layout; only the Enciphered flag above varies.
    contents.cipherKey = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    return contents;
}

}  // namespace format::test
