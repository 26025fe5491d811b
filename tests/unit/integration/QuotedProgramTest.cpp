/*
 * Checks how a command text is split at its quoted program name into the program and the trimmed
 * arguments.
 */
#include "integration/QuotedProgram.h"

#include "tests/unit/core/TestFolder.h"

namespace {

TEST(QuotedProgram, QuotedTextIsTheProgramAndTheTrimmedRestStays)
{
    struct Case {
        const wchar_t* text;
        int quote;
        const wchar_t* program;
        const wchar_t* rest;
    };
    // The second number is the index of the opening quote, 1 where "~" stands before it. Doubled
    // quotes inside become one, and an unclosed quote gives the whole remainder to the program.
    for (const Case& c : {
             Case{L"\"C:\\a b\\x.exe\"  /s /t ", 0, L"C:\\a b\\x.exe", L"/s /t"},
             Case{L"~\"say \"\"hi\"\".exe\" -q", 1, L"say \"hi\".exe", L"-q"},
             Case{L"\"x.exe\"", 0, L"x.exe", L""},
             Case{L"\"never closed /s", 0, L"never closed /s", L""},
         }) {
        String program;
        String rest;
        SplitQuotedProgram(String(c.text), c.quote, program, rest);
        EXPECT_EQ(Std(program), c.program) << Std(String(c.text));
        EXPECT_EQ(Std(rest), c.rest) << Std(String(c.text));
    }
}

}  // namespace
