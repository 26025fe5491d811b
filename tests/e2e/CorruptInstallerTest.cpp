// Installers crafted from the real engine image, each with one deliberate
// fault of its header or script, run under Wine: the engine shows the
// corrupt-installer message with the code in an error box and ends with 1.
// Before the string table is read the message is the built-in English text
// under the caption "Error". Faults that the system's loader itself refuses
// (PE header offset, section count, raw data beyond the file) are shown in
// process instead, in the engine's archive tests.
#include "tests/support/CraftedInstaller.h"
#include "tests/support/CraftedPaths.h"
#include "tests/support/ProgramRun.h"

#include "format/Codes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using format::WriterFault;

std::wstring BuiltInCorruptText(int code)
{
    return L"This installation program is corrupt.  This is usually caused by a faulty download, but it can "
           L"also be caused by a virus on your computer.  The installation cannot proceed.\r\n\r\n"
           L"Delete the corrupted installer (to prevent caching), then re-download it.  If the problem "
           L"persists, check your system for viruses.\r\n\r\nError code: " +
           std::to_wstring(code);
}

const wchar_t kNoInstallationData[] = L"This program performs installations and uninstallations.\r\n"
                                      L"There is no installation data present.\r\n"
                                      L"No uninstallation parameters were specified.\r\n\r\n"
                                      L"You should not delete this program or execute it directly.";

struct ErrorBox {
    std::wstring caption;
    std::wstring text;
};

// Runs the installer; expects exactly one error box and exit code 1.
void ExpectOneErrorBox(const std::wstring& installer, const ErrorBox& expected)
{
    ProgramResult run = RunProgram(L"\"" + installer + L"\"");
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, expected.caption);
    EXPECT_EQ(run.dialogs[0].text, expected.text);
}

std::wstring Crafted(const format::ArchiveContents& contents, const format::WriterOptions& options)
{
    const std::wstring path = CraftedPath(FileNameForCurrentTest());
    const std::string error = CraftInstaller(WindowsPath(PALISADE_ENGINE), contents, options, path);
    EXPECT_EQ(error, "");
    return path;
}

struct CorruptCase {
    const char* name;
    std::function<void(format::ArchiveContents&, format::WriterOptions&)> damage;
    int code;  // 0: no installation data
};

void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.name;
}

std::function<void(format::ArchiveContents&, format::WriterOptions&)> Fault(WriterFault fault)
{
    return [fault](format::ArchiveContents&, format::WriterOptions& options) { options.faults = {fault}; };
}

std::function<void(format::ArchiveContents&, format::WriterOptions&)>
Script(std::function<void(format::Script&)> change)
{
    return [change](format::ArchiveContents& contents, format::WriterOptions&) { change(contents.script); };
}

class CorruptHeaderOrScript : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptHeaderOrScript, ShowsTheCodeInEnglish)
{
    format::ArchiveContents contents = SampleProduct();
    format::WriterOptions options = SmallBlocks();
    GetParam().damage(contents, options);
    const int code = GetParam().code;
    ExpectOneErrorBox(Crafted(contents, options),
                      {L"Error", code ? BuiltInCorruptText(code) : std::wstring(kNoInstallationData)});
}

const CorruptCase kCorruptCases[] = {
    {"NameOnlyBeginsWithSetup", Fault(WriterFault::SectionNameExtended), 0},
    {"RawOffsetZero", Fault(WriterFault::RawOffsetZero), 9},
    {"BadMagic", Fault(WriterFault::BadMagic), 20},
    {"ScriptSize0", Fault(WriterFault::ScriptSizeZero), 22},
    {"ScriptSize52428800", Fault(WriterFault::ScriptSizeTooLarge), 22},
    {"ScriptChecksum", Fault(WriterFault::ScriptChecksumWrong), 25},
    {"FileCountNegative", Fault(WriterFault::FileCountNegative), 27},
    {"ContentSizeNegative", Fault(WriterFault::ContentSizeNegative), 28},
    {"ContentSizeTooLarge", Fault(WriterFault::ContentSizeTooLarge), 28},
    {"DataAreaSizeNegative", Fault(WriterFault::DataAreaSizeNegative), 29},
    {"ArchiveSizeNegative", Fault(WriterFault::ArchiveSizeNegative), 45},
    {"ScriptNotInflatable", Fault(WriterFault::ScriptStreamDamaged), 47},
    {"StatusTime10000", Script([](format::Script& s) { s.statusMinimumMs = 10000; }), 19},
    {"LicenceTexts21", Script([](format::Script& s) { s.licenceTexts.resize(21); }), 24},
    {"ReadmeTexts21", Script([](format::Script& s) { s.readmeTexts.resize(21); }), 26},
    {"StringsPerLanguage0", Script([](format::Script& s) {
         s.stringsPerLanguage = 0;
         s.localisedStrings.clear();
     }),
     31},
    {"EndMarkerMissed",
     Script([](format::Script& s) { s.localisedStrings.back() = std::u16string(u"cut\0short", 9); }), 32},
    {"Associations1001", Script([](format::Script& s) { s.fileAssociations.resize(1001); }), 36},
    {"UninstallValues1001", Script([](format::Script& s) { s.uninstallValues.resize(1001); }), 37},
    {"ConditionalDeletions1002", Script([](format::Script& s) {
         s.conditionalDeletions.assign(1002, {"*.tmp", 0, "", 0});
     }),
     38},
    {"BitmapSize101", Script([](format::Script& s) { s.bitmapSize = 101; }), 39},
    {"ProgramsToClose1001", Script([](format::Script& s) {
         s.programsToClose.assign(1001, {"Class", "Title", "prog.exe", 0, 0});
     }),
     41},
    {"Shortcuts1001", Script([](format::Script& s) { s.shortcuts.resize(1001); }), 48},
};

INSTANTIATE_TEST_SUITE_P(Table, CorruptHeaderOrScript, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageCount, ZeroStopsWithThirty)
{
    format::ArchiveContents contents = SampleProduct();
    contents.script.languageNames.clear();
    contents.script.stringsPerLanguage = 0;
    contents.script.localisedStrings.clear();
    ExpectOneErrorBox(Crafted(contents, SmallBlocks()), {L"Error", BuiltInCorruptText(30)});
}

TEST(EngineVersion, MismatchNamesTheVersionFound)
{
    format::WriterOptions options = SmallBlocks();
    options.faults = {WriterFault::WrongEngineVersion};
    ExpectOneErrorBox(Crafted(SampleProduct(), options),
                      {L"Error",
                       L"The installer version (31.0.5) does not match the version of Palisade Setup "
                       L"(31.0.4).  Close all applications and reinstall Palisade Setup."});
}

TEST(PlainEngine, HasNoInstallationData)
{
    ExpectOneErrorBox(WindowsPath(PALISADE_ENGINE), {L"Error", kNoInstallationData});
}

// A well-formed archive is read completely and the installation begins; its
// first page is not part of this build, and the message says so under the
// localised caption.
TEST(WellFormedInstaller, IsReadUpToTheInstallation)
{
    ExpectOneErrorBox(Crafted(SampleProduct(), SmallBlocks()),
                      {L"Sample Setup", L"The greeting page is not available in this build."});
}

// The stub checksum fails after the whole script, string table included, has
// been read: the message is the product's own string 13.
TEST(StubChecksum, MismatchShowsTheLocalisedText)
{
    format::ArchiveContents contents = SampleProduct();
    contents.script.productFlags |= format::product_flag::CheckStubChecksum;
    format::WriterOptions options = SmallBlocks();
    options.faults = {WriterFault::StubChecksumWrong};
    ExpectOneErrorBox(Crafted(contents, options),
                      {L"Sample Setup", L"Sample Sample is damaged (code 40, 100%)"});
}

}  // namespace
