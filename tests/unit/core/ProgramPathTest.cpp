/*
 * Checks how the running executable is named and how the program is cut from the front of a
 * command line. The first test compares ProgramPath with ProgramFileName; the table feeds fixed
 * command lines to CommandLineProgram.
 */
#include "core/ProgramPath.h"

#include <ostream>

#include <gtest/gtest.h>

namespace {

TEST(ProgramPath, NamesTheRunningExecutable)
{
    const String path = ProgramPath();
    const String name = ProgramFileName();
    // Tied to the name of the test binary; renaming that target means changing this text here and
    // below.
    EXPECT_TRUE(name.EqualsNoCaseW(L"core_tests.exe"));
    ASSERT_GT(path.LengthW(), name.LengthW());
    // One unit more than the name takes in the separator: for the 14 characters of core_tests.exe,
    // the last 15 must start with a backslash.
    EXPECT_TRUE(path.RightW(name.LengthW() + 1).EqualsNoCaseW(L"\\core_tests.exe"));
    EXPECT_EQ(L':', path.AtW(1));
}

struct ProgramCase {
    const wchar_t* commandLine;
    const wchar_t* program;
};

void PrintTo(const ProgramCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.commandLine);
}

class CommandLineProgramTable : public testing::TestWithParam<ProgramCase> {};

TEST_P(CommandLineProgramTable, TakesTheFirstToken)
{
    EXPECT_STREQ(GetParam().program, CommandLineProgram(String(GetParam().commandLine)).DataW());
}

// A quoted program keeps its quotes, and blanks inside them do not end it. Without quotes a space
// or a tab ends the token. An unclosed quote takes the rest of the line, and no closing quote is
// added.
INSTANTIATE_TEST_SUITE_P(Tokens, CommandLineProgramTable,
                         testing::Values(ProgramCase{L"\"C:\\Program Files\\App\\app.exe\" /s \"x y\"",
                                                     L"\"C:\\Program Files\\App\\app.exe\""},
                                         ProgramCase{L"C:\\App\\app.exe /s", L"C:\\App\\app.exe"},
                                         ProgramCase{L"C:\\App\\app.exe\t/s", L"C:\\App\\app.exe"},
                                         ProgramCase{L"app.exe", L"app.exe"},
                                         ProgramCase{L"\"C:\\unterminated quote",
                                                     L"\"C:\\unterminated quote"},
                                         ProgramCase{L"\"\" rest", L"\"\""}, ProgramCase{L"", L""}));

}  // namespace
