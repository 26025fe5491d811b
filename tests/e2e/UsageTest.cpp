// The engine started with a bad command line shows the usage message in an
// error box and ends with exit code 1.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// Runs the engine once for each row of a table of bad argument strings and expects a single error
// box, whose text opens with the row's heading and the usage line, and exit code 1. A new case
// needs only a new row.
std::wstring EngineCommand(const wchar_t* arguments)
{
    return L"\"" + WindowsPath(PALISADE_ENGINE) + L"\" " + arguments;
}

struct UsageCase {
    const char* name;
    const wchar_t* arguments;
    const wchar_t* heading;
};

// Makes GoogleTest print a failing case by its name and not as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class EngineUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(EngineUsage, ShowsUsageAndExitsWithOne)
{
    ProgramResult run = RunProgram(EngineCommand(GetParam().arguments));
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"Error");
    // For "/u" this gives "Product name required", an empty line, "Usage:" and the first usage
    // line.
    std::wstring expected =
        std::wstring(GetParam().heading) + L"\r\n\r\nUsage:\r\npalisade-setup.exe [/a] [/b1:\"commands\"]";
    // Only the beginning is compared, so options listed after "/b1" may change freely.
    EXPECT_EQ(run.dialogs[0].text.rfind(expected, 0), 0u) << run.dialogs[0].text;
}

const UsageCase kUsageCases[] = {
    {"IllegalAtom", L"/x", L"Illegal command line atom:\r\nx"},
    {"UnexpectedParameter", L"foo", L"Unexpected command line parameter:\r\nfoo"},
    {"UninstallWithoutName", L"/u", L"Product name required"},
};

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, EngineUsage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
