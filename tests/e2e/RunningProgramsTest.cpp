// The close list of a crafted installer run under Wine in automatic mode:
// a running program whose window matches is closed (or ended) before the
// first file is written; the Retry/Cancel question names the program, and
// Cancel ends the run with nothing installed. The uninstall record keeps
// only the entries meant for uninstallation.
#include "tests/e2e/ProductInstallation.h"

#include "format/ProductFlags.h"
#include "tests/support/RunningProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the installer's handling of running programs against a real probe process. The probe
// tests start a probe with a window, append an entry to `contents_.script.programsToClose`, run
// the installer silently, then read both the installer's exit code and the probe's. Entries must
// be in place before `Run`, and the probe's window must exist by then, or nothing would match. The
// last test needs no probe: it reads the written uninstall record instead.
constexpr wchar_t kProgramName[] = L"Ĳssel Café 東京 & %^()!'; app";

class RunningPrograms : public ProductInstallation {
protected:
    void SetUp() override
    {
        ProductInstallation::SetUp();
        windowClass_ = L"PalisadeE2E" + name_;
        // The highest index set below is 99, so the table needs 100 entries first.
        SizeStringTable(100);
        SetString(99, u"Close %s, then choose Retry.");
        SetString(65, u"Setup of Ĳssel Café 東京");
    }

    // Matches by wildcard: the first three characters of the class are dropped and replaced by
    // `*`, so `PalisadeE2E...` is sought as `*isadeE2E...`. Action 0 asks the window to close, 2
    // puts the question and 3 ends the process; `when` 1 means installing, 2 uninstalling and 3
    // both.
    void CloseWith(int action, int when = 1)
    {
        std::string pattern(windowClass_.begin() + 3, windowClass_.end());
        contents_.script.programsToClose.push_back(
            {"*" + pattern, "", "", static_cast<uint8_t>(action), static_cast<uint8_t>(when)});
    }

    std::wstring windowClass_;
};

TEST_F(RunningPrograms, AMatchingWindowIsClosedBeforeTheFilesAreWritten)
{
    RunningProbe probe(windowClass_, Path(L"app\\readme.txt"));
    ASSERT_NE(probe.Window(), nullptr);
    CloseWith(0);
    EXPECT_EQ(Run(L"/a /d:\"" + Path(L"app") + L"\"").exitCode, 1u);
    EXPECT_EQ(probe.ExitCodeWithin(20000), 10u);  // WM_CLOSE came while readme.txt did not exist
    ExpectInstalledIn(Path(L"app"));
}

TEST_F(RunningPrograms, EndingTheProcessEndsIt)
{
    RunningProbe probe(windowClass_);
    ASSERT_NE(probe.Window(), nullptr);
    CloseWith(3);
    EXPECT_EQ(Run(L"/a /d:\"" + Path(L"app") + L"\"").exitCode, 1u);
    EXPECT_EQ(probe.ExitCodeWithin(20000), 0u);
    ExpectInstalledIn(Path(L"app"));
}

TEST_F(RunningPrograms, CancelInTheQuestionEndsTheRunWithNothingInstalled)
{
    RunningProbe probe(windowClass_);
    ASSERT_NE(probe.Window(), nullptr);
    // Built by hand because the question needs the third field, the name shown to the user. Its
    // leading `|` does not appear in the dialog text expected below. The class is given whole
    // here, without a wildcard.
    contents_.script.programsToClose.push_back(
        {std::string(windowClass_.begin(), windowClass_.end()), "", "|Ĳssel Café 東京 & %^()!'; app", 2, 1});
    const ProgramResult run =
        Run(L"/a /d:\"" + Path(L"app") + L"\"", [](const SeenDialog&) { return IDCANCEL; });
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);  // automatic mode: no cancellation message
    EXPECT_EQ(run.dialogs[0].text, std::wstring(L"Close ") + kProgramName + L", then choose Retry.");
    EXPECT_EQ(run.dialogs[0].caption, L"Setup of Ĳssel Café 東京");
    ExpectNothingIn(Path(L"app"));
    // A wait of 0 only polls: STILL_ACTIVE shows that Cancel left the program running.
    EXPECT_EQ(probe.ExitCodeWithin(0), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(RunningPrograms, RetryAfterTheProgramClosedGoesOn)
{
    RunningProbe probe(windowClass_);
    ASSERT_NE(probe.Window(), nullptr);
    CloseWith(2);
    const HWND window = probe.Window();
    const ProgramResult run = Run(L"/a /d:\"" + Path(L"app") + L"\"", [&](const SeenDialog&) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        // The probe must be gone before Retry is answered; otherwise its window could still be
        // found and a second question would break the count of one dialog below.
        probe.ExitCodeWithin(20000);
        return IDRETRY;
    });
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.dialogs.size(), 1u);
    ExpectInstalledIn(Path(L"app"));
}

TEST_F(RunningPrograms, TheRecordKeepsTheEntriesForUninstallation)
{
    contents_.script.productFlags |= format::product_flag::KeepsUninstallRecord;
    // The last two numbers are action and `when`, so 1, 3 and 2 cover installing, both and
    // uninstalling.
    contents_.script.programsToClose = {{"OnlyInstalling", "", "A", 0, 1},
                                        {"Both", "", "B", 3, 3},
                                        {"OnlyUninstalling", "*, title", "C", 2, 2}};
    EXPECT_EQ(Run(L"/a /d:\"" + Path(L"app") + L"\"").exitCode, 1u);
    const std::string record = ReadText(Path(L"app\\Uninstall.DAT"));
    // The record drops `when` and keeps the action: `{"Both", "", "B", 3, 3}` becomes `Both,,B,3`.
    // A field containing a comma is quoted.
    EXPECT_NE(record.find("\r\n\r\n[AutoClose]\r\nBoth,,B,3\r\nOnlyUninstalling,\"*, title\",C,2\r\n"),
              std::string::npos)
        << record;
    EXPECT_EQ(record.find("OnlyInstalling"), std::string::npos);
}

}  // namespace
