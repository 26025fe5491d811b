// How long a status stays up: HoldStatus waits for the rest of the time
// since the status was set, and not at all in automatic mode, after a quit
// message, or when the status has been up long enough. Only lower bounds
// are exact; the returns "at once" are checked against a fraction of the
// time a wait would have taken, so a busy machine does not fail them.
#include "session/InstallSettings.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>

namespace {

constexpr unsigned kLongHoldMs = 9999;
constexpr DWORD kFarBelowLongHoldMs = 5000;

DWORD SinceStatus()
{
    return GetTickCount() - StatusChangedAt();
}

struct HoldCase {
    const char* name;
    bool automaticMode;
    bool quitPosted;
    unsigned ms;
    bool waits;  // the whole time; otherwise it returns at once
};

void PrintTo(const HoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class HoldStatusTest : public ::testing::TestWithParam<HoldCase> {
protected:
    void TearDown() override { Installation().automaticMode = false; }
};

TEST_P(HoldStatusTest, WaitsOrReturns)
{
    const HoldCase& c = GetParam();
    Installation().automaticMode = c.automaticMode;
    SetStatus(8);
    if (c.quitPosted)
        PostQuitMessage(0);
    HoldStatus(c.ms);
    if (c.waits)
        EXPECT_GE(SinceStatus(), c.ms);
    else
        EXPECT_LT(SinceStatus(), kFarBelowLongHoldMs);
}

const HoldCase kCases[] = {
    {"RightAfterSetStatus", false, false, 600, true},
    {"AutomaticMode", true, false, kLongHoldMs, false},
    {"QuitMessageEndsTheWait", false, true, kLongHoldMs, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HoldStatusTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HoldStatus, AgainWithoutANewStatusReturnsAtOnce)
{
    SetStatus(8);
    HoldStatus(600);
    const DWORD secondStart = GetTickCount();
    HoldStatus(600);
    EXPECT_LT(GetTickCount() - secondStart, 600u);
}

// A detail line (the path being written) changes the text, not the time the
// status was set: a hold that is over stays over.
TEST(HoldStatus, ADetailLineDoesNotRestartTheTime)
{
    SetStatus(8);
    HoldStatus(600);
    SetDetail(String(L"C:\\Product\\readme.txt"));
    const DWORD start = GetTickCount();
    HoldStatus(600);
    EXPECT_LT(GetTickCount() - start, 600u);
}

// In a process of its own, where no status has been set.
TEST(HoldStatus, BeforeTheFirstStatusNotesTheTimeAndReturns)
{
    EXPECT_EXIT(
        {
            if (StatusChangedAt() != 0)
                ExitProcess(2);
            const DWORD start = GetTickCount();
            HoldStatus(kLongHoldMs);
            if (StatusChangedAt() - start > GetTickCount() - start)
                ExitProcess(3);
            ExitProcess(GetTickCount() - start < kFarBelowLongHoldMs ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
