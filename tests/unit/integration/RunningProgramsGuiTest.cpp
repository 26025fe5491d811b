/*
 * Runs CloseRunningPrograms against a real window in a separate probe process and judges by the
 * probe's exit code which action reached it. The entries are tried in order, and one applies when
 * its patterns fit the window and its "when" bits share a bit with the mask passed in. The tests
 * build a list in which a wrong choice of entry would give another exit code. The window must
 * exist before the call, so each test first asserts that the probe has one.
 */
#include "integration/RunningPrograms.h"

#include "tests/support/RunningProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The process id keeps the class name apart from that of a test run going on at the same time, and
// the suffix keeps the cases apart.
std::string ProbeClass(const char* suffix)
{
    return "PalisadeProbe" + std::to_string(GetCurrentProcessId()) + suffix;
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

format::AutoCloseEntry Entry(const std::string& windowClass, const std::string& title, int action, int when)
{
    return {windowClass, title, "Probe", static_cast<uint8_t>(action), static_cast<uint8_t>(when)};
}

struct ClosingCase {
    const char* name;
    int firstAction, firstWhen;
    int secondAction, secondWhen;
    bool firstByTitleOnly;
    int mask;
    // Tells which action was carried out: in the table, action 0 gives 10, action 1 gives 30 and
    // action 3 gives 0.
    DWORD exitCode;  // of the probe
};

class Closing : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(Closing, TheFirstEntryThatAppliesHandlesTheWindow)
{
    const ClosingCase& c = GetParam();
    const std::string windowClass = ProbeClass(c.name);
    RunningProbe probe(Wide(windowClass));
    ASSERT_NE(probe.Window(), nullptr);
    Array<format::AutoCloseEntry> entries;
    if (c.firstByTitleOnly)
        entries.AddCopy(Entry("", "*probe", c.firstAction, c.firstWhen));
    else
        entries.AddCopy(Entry(windowClass, "", c.firstAction, c.firstWhen));
    // Covers a leading wildcard together with a title. Cutting three characters off
    // "PalisadeProbe123Close" gives the pattern "*isadeProbe123Close", which still fits the class.
    entries.AddCopy(
        Entry("*" + windowClass.substr(3), "Palisade window probe", c.secondAction, c.secondWhen));
    EXPECT_TRUE(CloseRunningPrograms(entries, c.mask, 65));
    EXPECT_EQ(probe.ExitCodeWithin(20000), c.exitCode);
}

// The first three cases and ByTitle have a first entry that applies, so the second must stay
// without effect. In the others the first is passed over because of its "when": for UninstallPass,
// 1 & 2 is 0 while 3 & 2 is 2, so the second entry's action 0 gives exit code 10.
INSTANTIATE_TEST_SUITE_P(Table, Closing,
                         ::testing::Values(ClosingCase{"Close", 0, 1, 1, 1, false, 1, 10},
                                           ClosingCase{"Quit", 1, 1, 0, 1, false, 1, 30},
                                           ClosingCase{"End", 3, 1, 0, 1, false, 1, 0},
                                           ClosingCase{"OtherWhen", 1, 2, 0, 1, false, 1, 10},
                                           ClosingCase{"UninstallPass", 1, 1, 0, 3, false, 2, 10},
                                           ClosingCase{"AskingPass", 1, 2, 0, 4, false, 4, 10},
                                           ClosingCase{"ByTitle", 1, 1, 0, 1, true, 1, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Closing, AnEntryWithoutPatternsNamesNoWindow)
{
    const std::string windowClass = ProbeClass("Empty");
    RunningProbe probe(Wide(windowClass));
    ASSERT_NE(probe.Window(), nullptr);
    Array<format::AutoCloseEntry> entries;
    // If empty patterns matched every window, this entry's action 1 would win and the exit code
    // would be 30 instead of 10.
    entries.AddCopy(Entry("", "", 1, 1));
    entries.AddCopy(Entry(windowClass, "", 0, 1));
    EXPECT_TRUE(CloseRunningPrograms(entries, 1, 65));
    EXPECT_EQ(probe.ExitCodeWithin(20000), 10u);
}

// Swallows WM_CLOSE so that a close request cannot destroy the window; DestroyWindow still does at
// the end of the test.
LRESULT CALLBACK KeepOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_CLOSE ? 0 : DefWindowProcW(window, message, wParam, lParam);
}

TEST(Closing, WindowsOfTheOwnProcessAreNeverTouched)
{
    const std::wstring windowClass = Wide(ProbeClass("Own"));
    WNDCLASSW own = {};
    own.lpfnWndProc = KeepOpen;
    own.hInstance = GetModuleHandleW(nullptr);
    own.lpszClassName = windowClass.c_str();
    ASSERT_NE(RegisterClassW(&own), 0);
    HWND window =
        CreateWindowW(windowClass.c_str(), L"Own", 0, 0, 0, 10, 10, nullptr, nullptr, own.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    // Window classes are registered per process, so the probe can use the same class name. The
    // entry therefore fits both windows, and just the owning process tells them apart.
    RunningProbe probe(windowClass);
    ASSERT_NE(probe.Window(), nullptr);
    ASSERT_NE(probe.Window(), window);
    Array<format::AutoCloseEntry> entries;
    entries.AddCopy(Entry(std::string(windowClass.begin(), windowClass.end()), "", 3, 1));
    EXPECT_TRUE(CloseRunningPrograms(entries, 1, 65));
    EXPECT_EQ(probe.ExitCodeWithin(20000), 0u);
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

}  // namespace
