/*
 * Runs ParseCommandLine over a table of command lines and checks the usage text that belongs to
 * it. Each row holds a whole command line and either the exact error message or a function that
 * inspects the parsed settings. One parameterised test parses every row into fresh StartupSettings
 * and then takes the error branch or the check branch. A separate test looks at UsageMessage.
 */
#include "engine/CommandLine.h"
#include "session/StartupSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Takes the length from the String instead of stopping at a terminator, so surplus characters
// after the expected text would also fail a comparison.
std::wstring Wide(const String& s)
{
    return std::wstring(s.DataW(), s.LengthW());
}
std::string Narrow(const String& s)
{
    return std::string(s.Data(), s.Length());
}

// The program name is not counted in times. With 18 repeats an appended "bogus" is the 19th token
// after the program name and still gives an error; with 19 repeats it is the 20th and goes
// unnoticed.
std::wstring Repeated(const wchar_t* token, int times)
{
    std::wstring line = L"setup.exe";
    for (int i = 0; i < times; ++i)
        line += std::wstring(L" ") + token;
    return line;
}

// A row with a null error must have a check, because the test calls it without looking and an
// empty std::function throws. A row with an error may leave check null, as it is not called then.
struct ParseCase {
    const char* name;
    std::wstring commandLine;
    const wchar_t* error;  // null: parsing succeeds
    std::function<void(const StartupSettings&)> check;
};

// Names become part of the test names, so they must be unique and hold only letters and digits.
const ParseCase kCases[] = {
    {"QuotedDirectoryWithSpacesIgnoresCase", L"setup.exe /D:\"c:\\a b\"", nullptr,
     [](const StartupSettings& s) {
         EXPECT_EQ(Wide(s.directoryOverride), L"c:\\a b");
         EXPECT_EQ(Narrow(s.directoryOverrideNarrow), "c:\\a b");
     }},
    {"DashIsASwitchCharacter", L"setup.exe -A", nullptr,
     [](const StartupSettings& s) { EXPECT_TRUE(s.automaticMode); }},
    {"QuotedProgramPathIsSkipped", L"\"C:\\Program Files\\setup.exe\" /a /min", nullptr,
     [](const StartupSettings& s) {
         EXPECT_TRUE(s.automaticMode);
         EXPECT_TRUE(s.minimisedBackground);
     }},
    {"AWithMoreLettersIsIllegal", L"setup.exe /Ab", L"Illegal command line atom:\r\nAb", nullptr},
    {"UnknownSwitchIsIllegal", L"setup.exe /x", L"Illegal command line atom:\r\nx", nullptr},
    {"TokenWithoutSwitchCharacter", L"setup.exe foo", L"Unexpected command line parameter:\r\nfoo", nullptr},
    {"DoubleTildeSeparatesBatchLines", L"setup.exe /b1:\"echo one~~echo two\"", nullptr,
     [](const StartupSettings& s) {
         // The quotes around the switch value are dropped and "~~" turns into a CR LF pair, so one
         // switch can carry several batch lines.
         EXPECT_EQ(Narrow(s.batchAdditions[PreInstallationBatch]), "echo one\r\necho two");
     }},
    {"GraveAccentsBecomeQuotes", L"setup.exe /b3:\"copy `a b` c\" /r:\"notepad `C:\\x y.txt`\"", nullptr,
     [](const StartupSettings& s) {
         EXPECT_EQ(Narrow(s.batchAdditions[InstallationExitBatch]), "copy \"a b\" c");
         EXPECT_EQ(Wide(s.launchOnExit), L"notepad \"C:\\x y.txt\"");
     }},
    {"LaterBatchSwitchReplacesEarlier", L"setup.exe /B2:\"first\" /b2:\"second\"", nullptr,
     [](const StartupSettings& s) { EXPECT_EQ(Narrow(s.batchAdditions[PostInstallationBatch]), "second"); }},
    {"LoneSlashIsIgnored", L"setup.exe /a / /min", nullptr,
     [](const StartupSettings& s) {
         EXPECT_TRUE(s.automaticMode);
         EXPECT_TRUE(s.minimisedBackground);
     }},
    {"UninstallWithoutName", L"setup.exe /u", nullptr,
     [](const StartupSettings& s) {
         // A bare /u is valid: the mode is set and the empty product tells that no name was given.
         EXPECT_TRUE(s.uninstallMode);
         EXPECT_TRUE(s.uninstallProduct.IsEmpty());
     }},
    // Wide, so that a name the ANSI code page cannot hold finds its record.
    {"UninstallNameIsUnquotedWide", L"setup.exe /U:\"Caf\u00e9 \u20ac \u4e2d \u0132ssel\"", nullptr,
     [](const StartupSettings& s) {
         EXPECT_TRUE(s.uninstallMode);
         EXPECT_EQ(Wide(s.uninstallProduct), L"Caf\u00e9 \u20ac \u4e2d \u0132ssel");
     }},
    {"ProductNameKeepsWideAndAnsiCopies", L"setup.exe /n:\"Notes \u4e2d\"", nullptr,
     [](const StartupSettings& s) {
         // The wide copy keeps the character; the ANSI copy has "?" where the code page has no
         // match.
         EXPECT_EQ(Wide(s.productNameOverride), L"Notes \u4e2d");
         EXPECT_EQ(Narrow(s.productNameOverrideAnsi), "Notes ?");
     }},
    {"NonAnsiDirectoryGetsMarkedUtf8Copy", L"setup.exe /d:\"C:\\\u4e2d\"", nullptr,
     [](const StartupSettings& s) { EXPECT_EQ(Narrow(s.directoryOverrideNarrow), "|C:\\\xe4\xb8\xad"); }},
    {"TwentiethTokenIsNeverExamined", Repeated(L"/a", 19) + L" bogus", nullptr,
     [](const StartupSettings& s) { EXPECT_TRUE(s.automaticMode); }},
    {"NineteenthTokenIsExamined", Repeated(L"/a", 18) + L" bogus",
     L"Unexpected command line parameter:\r\nbogus", nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, Case)
{
    const ParseCase& c = GetParam();
    StartupSettings settings;
    String error;
    bool ok = ParseCommandLine(c.commandLine.c_str(), settings, error);
    // The expected outcome is asserted first, so a wrong result stops the case before a message or
    // settings are compared.
    if (c.error) {
        ASSERT_FALSE(ok);
        EXPECT_EQ(Wide(error), c.error);
    } else {
        ASSERT_TRUE(ok) << std::string(error.Data());
        c.check(settings);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineParse, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UsageMessage, HeadingProgramNameAndSwitchList)
{
    std::wstring text = Wide(UsageMessage(L"Product name required", L"setup.exe"));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind(L"Product name required\r\n\r\nUsage:\r\nsetup.exe [/a] [/b1:\"commands\"]", 0), 0u);
    EXPECT_NE(text.find(L"\r\n/a                  \tAutomatic mode.\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"/r:\"program\"\tRun the specified program after a successful installation."),
              std::wstring::npos);
    // The parser accepts /min, yet the usage text must not mention it.
    EXPECT_EQ(text.find(L"/min"), std::wstring::npos);
}

}  // namespace
