// The installation settings derived from the script: defaults that depend on
// other fields, narrow and wide copies, the command line's product name, the
// fallback language and the banner text.
#include "tests/unit/engine/ArchiveTestSupport.h"

#include "core/SystemFolders.h"
#include "format/Codes.h"
#include "session/StringTable.h"
#include "tests/support/CraftedInstaller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

std::string Narrow(const String& s)
{
    return std::string(s.Data(), s.Length());
}
std::wstring Wide(const String& s)
{
    return std::wstring(s.DataW(), s.LengthW());
}

// Reads the sample product, changed by `change`, through the engine.
std::unique_ptr<EngineRead> Read(const std::function<void(format::Script&)>& change,
                                 const StartupSettings& startup = {})
{
    // The change is made before the installer is built, so the changed script is written out and
    // read back like a real one. The archive and the mapped installer end with this function; only
    // the returned read goes on to the test.
    format::ArchiveContents contents = SampleProduct();
    change(contents.script);
    MappedInstaller installer(contents, SmallBlocks());
    SetupArchive archive;
    return OpenThroughEngine(archive, installer.Path(), installer.Image(), startup);
}

TEST(ScriptDefaults, EmptyFieldsTakeTheProductName)
{
    auto read = Read([](format::Script& s) {
        // With a publisher the shared folder would be named after it, and the product name would
        // not be reached.
        s.publisher.clear();
        s.productFlags |= format::product_flag::NeedsMasterProduct;
        // Equal top and bottom colours are what makes monoColor true below.
        s.topColor = s.bottomColor = 0x123456;
    });
    const InstallSettings& settings = read->settings;
    EXPECT_EQ(Narrow(settings.productName), "Sample");
    EXPECT_EQ(Wide(settings.productNameW), L"Sample");
    EXPECT_EQ(Narrow(settings.description), "Sample");
    EXPECT_EQ(Wide(settings.descriptionW), L"Sample");
    EXPECT_EQ(Narrow(settings.sharedPath), "Sample");
    EXPECT_EQ(Wide(settings.startMenuFolderW), L"Sample");
    EXPECT_EQ(Narrow(settings.startMenuFolder), "Sample");
    EXPECT_EQ(Narrow(settings.uninstallKeyName), "Sample");
    EXPECT_EQ(Narrow(settings.masterUninstallKey), "Sample");
    EXPECT_EQ(Narrow(settings.masterDisplayName), "Sample");
    EXPECT_TRUE(settings.monoColor);
}

// The shared folder has three sources in turn: the script's own path, the publisher, the product
// name. The sample gives "Sample Makers", the test above without a publisher gives "Sample", and
// the test below with a path gives "Shared\Folder".
TEST(ScriptDefaults, SharedFolderIsThePublisherFirst)
{
    auto read = Read([](format::Script&) {});
    EXPECT_EQ(Narrow(read->settings.sharedPath), "Sample Makers");
    EXPECT_EQ(Wide(read->settings.sharedPathW), L"Sample Makers");
}

TEST(ScriptDefaults, GivenValuesStayWithTheirWideCopies)
{
    auto read = Read([](format::Script& s) {
        // The leading "|" marks the bytes after it as UTF-8; the wide copy drops it. The
        // description below has no marker and is read by code page instead.
        s.productName = "|Caf\xc3\xa9";
        s.productDescription = "Caf\xe9 Deluxe";  // code page 1252
        s.sharedPath = "Shared\\Folder";
        // This field is UTF-16 in the script, so its narrow copy has to be made: it comes out as
        // UTF-8 with the marker in front.
        s.productStartMenu = u"Caf\u00e9 Menu";
        s.displayVersion = "2.10b";
        s.uninstallKeyName = "SampleKey";
        // The placeholders are written in three different ways of using capitals, and all of them
        // are replaced: their case does not matter.
        s.bannerText = u"Install <PRODUCT> (<Description>) into <os>";
    });
    const InstallSettings& settings = read->settings;
    EXPECT_EQ(Wide(settings.productNameW), L"Caf\u00e9");
    EXPECT_EQ(Wide(settings.descriptionW), L"Caf\u00e9 Deluxe");
    EXPECT_EQ(Wide(settings.sharedPathW), L"Shared\\Folder");
    EXPECT_EQ(Wide(settings.startMenuFolderW), L"Caf\u00e9 Menu");
    EXPECT_EQ(Narrow(settings.startMenuFolder), "|Caf\xc3\xa9 Menu");
    EXPECT_EQ(Narrow(settings.version), "2.10b");
    EXPECT_EQ(Wide(settings.versionW), L"2.10b");
    EXPECT_EQ(Narrow(settings.uninstallKeyName), "SampleKey");
    // The Windows folder is asked for rather than spelled out, so the expected text fits the
    // machine.
    EXPECT_EQ(Wide(BannerText()), L"Install Caf\u00e9 (Caf\u00e9 Deluxe) into " + Wide(WindowsFolderW()));
}

TEST(ScriptDefaults, CommandLineNameReplacesTheScriptsName)
{
    StartupSettings startup;
    // The wide and the narrow name are given separately, because the last letter has no
    // counterpart in the narrow one and is a "?" there. The uninstall key name follows the narrow
    // form.
    startup.productNameOverride = String(L"Other \x0141");
    startup.productNameOverrideAnsi = String("Other ?");
    auto read = Read([](format::Script&) {}, startup);
    EXPECT_EQ(Wide(read->settings.productNameW), L"Other \x0141");
    EXPECT_EQ(Narrow(read->settings.productName), "Other ?");
    EXPECT_EQ(Narrow(read->settings.uninstallKeyName), "Other ?");
    // The replaced name also reaches the string table, where this text contains the product's
    // name.
    EXPECT_EQ(Wide(Text(21)), L"Other \x0141 Setup");
}

// The unchanged script leaves the command line's choice alone. A 1 switches the mode on without
// the command line, a 2 switches it off against the command line, and a 3 does not switch it on by
// itself.
TEST(ScriptDefaults, ScriptOverridesAutomaticMode)
{
    StartupSettings automatic;
    automatic.automaticMode = true;
    EXPECT_TRUE(Read([](format::Script&) {}, automatic)->settings.automaticMode);
    EXPECT_FALSE(Read([](format::Script& s) { s.automaticMode = 2; }, automatic)->settings.automaticMode);
    EXPECT_TRUE(Read([](format::Script& s) { s.automaticMode = 1; })->settings.automaticMode);
    EXPECT_FALSE(Read([](format::Script& s) { s.automaticMode = 3; })->settings.automaticMode);
}

TEST(ScriptStringTable, TwoLanguagesThreeStringsStringByString)
{
    auto read = Read([](format::Script& s) {
        s.languageNames = {u"English", u"Deutsch"};
        s.stringsPerLanguage = 3;
        // The strings are stored string by string, with all languages of one string together: the
        // index is string * 2 + language. String 2 in language 1 is therefore entry 2 * 2 + 1 = 5,
        // "s2 de".
        s.localisedStrings = {u"s0 en", u"s0 de", u"s1 en\nnext", u"s1 de", u"<product> en", u"s2 de"};
    });
    EXPECT_EQ(LanguageCount(), 2);
    EXPECT_EQ(Wide(LanguageName(1)), L"Deutsch");
    EXPECT_EQ(CurrentLanguage(), 0);
    // A single line feed in the script becomes a carriage return and line feed in the table's
    // text.
    EXPECT_EQ(Wide(Text(1)), L"s1 en\r\nnext");
    EXPECT_EQ(Wide(Text(2)), L"Sample en");
    // Text looks up the current language at each call, so the same numbers now give the German
    // strings.
    SetLanguage(1);
    EXPECT_EQ(Wide(Text(0)), L"s0 de");
    EXPECT_EQ(Wide(Text(2)), L"s2 de");
}

TEST(ScriptStringTable, WithoutEnglishTheFirstLanguage)
{
    auto read = Read([](format::Script& s) {
        // "english" in small letters is not taken for English, so the choice falls back to index 0
        // and not to index 1.
        s.languageNames = {u"Deutsch", u"english", u"Fran\u00e7ais"};
        s.stringsPerLanguage = 1;
        s.localisedStrings = {u"de", u"en", u"fr"};
    });
    EXPECT_EQ(CurrentLanguage(), 0);
    EXPECT_EQ(Wide(Text(0)), L"de");
}

// The machine field of the PE image that this process sees as the system
// folder's kernel32.dll: 0x14C for the 32-bit one, 0x8664 for the 64-bit one.
unsigned SystemKernelMachine()
{
    wchar_t path[MAX_PATH];
    GetWindowsDirectoryW(path, MAX_PATH);
    // In a 32-bit process with redirection on, this path leads to the 32-bit system folder, so the
    // same name can give two different files.
    const std::wstring dll = std::wstring(path) + L"\\system32\\kernel32.dll";
    const format::Bytes image = ReadWholeFile(dll);
    // A DOS header takes 64 bytes, and its last field, at offset 60, holds the position of the PE
    // header. A file that could not be read or is too short gives 0, which matches neither
    // machine.
    if (image.size() < 64)
        return 0;
    const uint32_t pe = image[60] | image[61] << 8;
    // The machine field follows the four signature bytes, low byte first: the bytes 0x64 and 0x86
    // give 0x8664. The bound pe + 6 covers both bytes read.
    return pe + 6 <= image.size() ? static_cast<unsigned>(image[pe + 4] | image[pe + 5] << 8) : 0;
}

// A 64-bit product switches the file-system redirection off while its
// script is read (in a child process, which the switch must not outlive).
TEST(ScriptBitness, SixtyFourBitProductSeesTheSystemFolderUnredirected)
{
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    if (!wow64)
        GTEST_SKIP() << "no file-system redirection on this system";
    // Checked before the product is read, so that the 64-bit value in the child can only come from
    // the switch.
    ASSERT_EQ(SystemKernelMachine(), 0x14Cu);
    EXPECT_EXIT(
        {
            auto read = Read([](format::Script& s) { s.bitness = 1; });
            std::exit(!read->settings.redirectionSwitchFailed && SystemKernelMachine() == 0x8664 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// One row of the table: the script's directory field and bitness, and the folder they must resolve
// to. The name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct DirectoryCase {
    const char* name;
    const char* field;
    std::uint8_t bitness;
    std::wstring expected;
};

// GoogleTest finds this function by its name and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const DirectoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptDefaultDirectory : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(ScriptDefaultDirectory, IsResolvedWhenTheScriptIsRead)
{
    const DirectoryCase& c = GetParam();
    // The change runs while Read is still working, so capturing the case by reference is enough.
    auto read = Read([&](format::Script& s) {
        s.defaultInstallDir = c.field;
        s.bitness = c.bitness;
    });
    EXPECT_EQ(Wide(read->settings.defaultDirectoryW), c.expected);
}

// The expected paths are fixed text, compared with regard to case, so the table assumes a system
// on drive C: with these folder names. A relative field goes under Program Files by bitness:
// "Notes" with bitness 1 gives "C:\Program Files\Notes", while bitness 0 uses the "(x86)" folder.
// "<Master>" and registry references are kept unresolved, but only "HKLM" in capitals counts as a
// registry root.
const DirectoryCase kDirectoryCases[] = {
    {"EmptyIsTheProductName", "", 0, L"C:\\Program Files (x86)\\Sample"},
    {"RelativeGoesUnderProgramFiles", "Acme\\Notes", 0, L"C:\\Program Files (x86)\\Acme\\Notes"},
    {"SixtyFourBitProductUsesTheSixtyFourBitFolder", "Notes", 1, L"C:\\Program Files\\Notes"},
    {"OsPlaceholderIsTheWindowsFolder", "<OS>\\Notes", 0, L"C:\\windows\\Notes"},
    {"VariablesAreExpanded", "%ProgramsDir64%\\Notes", 0, L"C:\\Program Files\\Notes"},
    {"AbsolutePathStays", "D:\\Apps\\Notes", 0, L"D:\\Apps\\Notes"},
    {"MasterStays", "<Master>", 0, L"<Master>"},
    {"RegistryReferenceStays", "HKLM\\Software\\Acme,Path", 0, L"HKLM\\Software\\Acme,Path"},
    // The "|" of a UTF-8 text is no part of it.
    {"MarkedRegistryReferenceStays", "|HKLM\\Software\\Soci\xc3\xa9t\xc3\xa9,Path", 0,
     L"HKLM\\Software\\Soci\u00e9t\u00e9,Path"},
    {"MarkedUserRegistryReferenceStays", "|HKCU\\Software\\\xe6\x9d\xb1\xe4\xba\xac,Path", 0,
     L"HKCU\\Software\\\u6771\u4eac,Path"},
    {"MarkedMasterStays", "|<master>", 0, L"<master>"},
    {"LowerCaseRegistryWordIsAFolder", "hklm\\Acme", 0, L"C:\\Program Files (x86)\\hklm\\Acme"},
};

INSTANTIATE_TEST_SUITE_P(Table, ScriptDefaultDirectory, ::testing::ValuesIn(kDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
