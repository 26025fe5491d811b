/*
 * Checks the pieces from which a batch file's text is built. RemovePauseLines drops lines that
 * only pause, EncodeBatchFile picks the code page and makes the bytes, and BatchVariableLines
 * writes the SET lines that hand the installer's variables to the batch. The tests compare whole
 * texts, line ends included.
 */
#include "integration/BatchFileText.h"

#include "session/SequenceState.h"
#include "session/Variables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(const String& s)
{
    // Taking the length from the string compares all of its bytes, even past an embedded null.
    return std::string(s.Data(), static_cast<size_t>(s.Length()));
}

struct PauseCase {
    const char* text;
    const char* kept;
};

class PauseLines : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseLines, OnlyLinesThatArePauseGo)
{
    String text(GetParam().text);
    RemovePauseLines(text);
    EXPECT_EQ(Bytes(text), GetParam().kept);
}

// A line goes if it holds only the word pause in any case, with blanks around it and at most one
// "@" before it. "@@pause" and "pause >nul" therefore stay. The line goes with its own line end,
// so "echo a\r\nPAUSE" keeps the break after "echo a".
INSTANTIATE_TEST_SUITE_P(
    Texts, PauseLines,
    ::testing::Values(PauseCase{"pause", ""}, PauseCase{"pause\r\npause\r\n", ""},
                      PauseCase{"echo a\r\n  @  Pause \t\r\necho b\r\n", "echo a\r\necho b\r\n"},
                      PauseCase{"echo a\nPAUSE\necho b", "echo a\necho b"},
                      PauseCase{"echo a\r\nPAUSE", "echo a\r\n"}, PauseCase{"@@pause\r\n", "@@pause\r\n"},
                      PauseCase{"pause >nul\r\n", "pause >nul\r\n"},
                      PauseCase{"echo pause\r\n", "echo pause\r\n"}, PauseCase{"\r\n\r\n", "\r\n\r\n"}));

// ASCII characters have the same bytes in both code pages, so the flag that allows UTF-8 changes
// nothing here. The missing line end after the last command is added.
TEST(BatchEncoding, AsciiTextStaysInTheWesternCodePageEvenWhereUtf8IsTaken)
{
    EXPECT_EQ(Bytes(EncodeBatchFile(String(L"@echo off\r\necho hi"), true)),
              "@chcp 1252 >nul\r\n@echo off\r\necho hi\r\n");
}

TEST(BatchEncoding, NonAsciiTextIsUtf8WhereTheConsoleTakesIt)
{
    // In UTF-8, U+00E9 becomes C3 A9 and U+0100 becomes C4 80, so both characters survive.
    EXPECT_EQ(Bytes(EncodeBatchFile(String(L"echo caf\u00e9 \u0100\r\n"), true)),
              "@chcp 65001 >nul\r\necho caf\xC3\xA9 \xC4\x80\r\n");
}

TEST(BatchEncoding, NonAsciiTextIsWesternOnOlderSystemsWithQuestionMarksForTheRest)
{
    // Code page 1252 has U+00E9 as the single byte E9 but has no U+0100, which becomes "?".
    EXPECT_EQ(Bytes(EncodeBatchFile(String(L"echo caf\u00e9 \u0100\r\n"), false)),
              "@chcp 1252 >nul\r\necho caf\xE9 ?\r\n");
}

TEST(BatchEncoding, LoneLineFeedsBecomeCrLfAndLoneCarriageReturnsStay)
{
    // The existing "\r\n" must not grow a second "\r", and the empty line from "\n\n" must remain.
    EXPECT_EQ(Bytes(EncodeBatchFile(String(L"a\nb\r\nc\rd\n\ne"), true)),
              "@chcp 1252 >nul\r\na\r\nb\r\nc\rd\r\n\r\ne\r\n");
}

// The names as the batch files define them, in their order.
constexpr const wchar_t* kNames[] = {
    L"InstallDir",      L"InstallDrive",      L"Bits",           L"UninstallDir",
    L"SharedDir",       L"InstallerFilepath", L"InstallerDir",   L"InstallerFilename",
    L"InstallerDrive",  L"SystemDir",         L"DeviceDir",      L"MediaDir",
    L"FavoritesDir",    L"FavoritesAllDir",   L"FontDir",        L"DesktopDir",
    L"DesktopAllDir",   L"DocumentDir",       L"DocumentAllDir", L"ProductName",
    L"ProgramsDir",     L"ProgramsDir32",     L"ProgramsDir64",  L"StartMenuAllDir",
    L"StartMenuChosen", L"StartMenuDir",      L"SMProgramsDir",  L"SMProgramsAllDir",
    L"StartupDir",      L"StartupAllDir",     L"BootDrive",      L"CommonDir",
    L"CommonDir32",     L"CommonDir64",       L"Inetpub",        L"AppDataDir",
    L"AppDataAllDir",   L"Version",           L"OldVersion",     L"OldVersionMajor",
    L"OldVersionMinor",
};

std::wstring Wide(const String& s)
{
    return std::wstring(s.DataW(), static_cast<size_t>(s.LengthW()));
}

// The expected text is built from the same VariableValue calls, so this checks names, order and
// form rather than the values themselves.
TEST(BatchVariables, EveryVariableInOrderWithTheInstallerDriveColon)
{
    Sequence().installDir = String(L"C:\\Program Files (x86)\\Batch Product");
    std::wstring expected;
    for (const wchar_t* name : kNames) {
        std::wstring value = Wide(VariableValue(name));
        // VariableValue gives the bare letter for this variable, and the SET line adds the colon.
        // InstallDrive already has its colon, as the last check shows.
        if (std::wstring(name) == L"InstallerDrive") {
            ASSERT_EQ(value.size(), 1u) << "the running test program lies on a drive";
            value += L':';
        }
        expected += L"SET " + std::wstring(name) + L"=" + value + L"\r\n";
    }
    const std::wstring lines = Wide(BatchVariableLines());
    EXPECT_EQ(lines, expected);
    EXPECT_NE(lines.find(L"SET InstallDir=C:\\Program Files (x86)\\Batch Product\r\n"), std::wstring::npos);
    EXPECT_NE(lines.find(L"SET InstallDrive=C:\r\n"), std::wstring::npos);
}

TEST(BatchVariables, ValueWithCommandCharactersIsQuotedWithItsPercentSignsDoubled)
{
    Sequence().installDir = String(L"C:\\Tom & Jerry 100% <x>");
    const std::wstring lines = Wide(BatchVariableLines());
    // The search at position 0 means "starts with". The quotes enclose name and value together, so
    // "&" and "<" do not act as operators, and "%%" is read back as one "%". The plain value C:
    // stays unquoted, as did the path with blanks and parentheses above.
    EXPECT_EQ(lines.rfind(L"SET \"InstallDir=C:\\Tom & Jerry 100%% <x>\"\r\nSET InstallDrive=C:\r\n", 0), 0u)
        << std::string(lines.begin(), lines.end());
}

}  // namespace
