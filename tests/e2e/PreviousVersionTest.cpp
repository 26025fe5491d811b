// An installation over a previous one, outside automatic mode: the version
// question worded by the comparison, the batches that depend on it, and the
// must-uninstall rule that even automatic mode cannot skip.
#include "format/ProductFlags.h"
#include "tests/e2e/ProductInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Casts each character to one byte, which keeps ASCII text alone intact.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class OverPreviousVersion : public ProductInstallation {
protected:
    void SetUp() override
    {
        ProductInstallation::SetUp();
        std::filesystem::create_directories(Path(L"old"));
        // Has to follow the base SetUp, which assigns productFlags afresh and would drop the flag
        // this call adds.
        RecordPreviousInstallation(Path(L"old"));
        contents_.script.productFlags |=
            format::product_flag::NoGreeting | format::product_flag::NoClosingMessage;
        // The table is sized before the strings are set: sizing empties it, and SetString throws
        // past the end. Number 98 is the highest used, hence 99.
        SizeStringTable(99);
        SetString(2, u"Installed before");
        SetString(3, u"Reinstall:%s%s%s%s");
        // The four %s receive a line break, the old folder, a blank line and string 7, which gives
        // "Upgrade:", the folder and "Go on?" as the version test expects.
        SetString(4, u"Same:%s%s%s%s");
        SetString(5, u"Upgrade:%s%s%s%s");
        SetString(6, u"Downgrade:%s%s%s%s");
        SetString(7, u"Go on?");
        SetString(9, u"No uninstaller");
        SetString(65, u"Setup");
        SetString(98, u"Cancelled");
    }

    void SetOldVersion(const wchar_t* version)
    {
        WriteRegistryText(HKEY_LOCAL_MACHINE, UninstallKey(), L"DisplayVersion", version);
    }

    // A batch that leaves a file behind as proof that it ran. The word touches the > so that no
    // space is written; a single digit there would be read as a handle number.
    std::string BatchWriting(const wchar_t* file, const char* word)
    {
        return std::string("echo ") + word + "> \"" + Narrow(Path(file)) + "\"";
    }
};

struct VersionCase {
    const wchar_t* oldVersion;
    const char* newVersion;
    bool compare;
    const wchar_t* wording;
    bool upgrade;
    bool same;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << Narrow(c.oldVersion) << " -> " << c.newVersion << (c.compare ? " compared" : "");
}

class VersionQuestion : public OverPreviousVersion, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionQuestion, IsWordedByTheComparisonAndDecidesTheBatches)
{
    const VersionCase& c = GetParam();
    SetOldVersion(c.oldVersion);
    contents_.script.displayVersion = c.newVersion;
    if (c.compare)
        contents_.script.productFlags |= format::product_flag::CompareVersions;
    // With this flag the reinstall batch is expected for equal versions alone: the downgrade and
    // the uncompared rows run neither batch.
    contents_.productFlags2 = format::product_flag2::ReinstallOnlySameVersion;
    contents_.script.upgradeBatch = BatchWriting(L"upgrade.txt", "up");
    contents_.script.reinstallBatch = BatchWriting(L"reinstall.txt", "re");

    const ProgramResult run = Run(L"", [](const SeenDialog&) { return IDYES; });

    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"Installed before");
    EXPECT_EQ(run.dialogs[0].text, c.wording + (L":\r\n" + Path(L"old") + L"\r\n\r\nGo on?"));
    ExpectInstalledIn(Path(L"old"));
    EXPECT_EQ(Exists(Path(L"upgrade.txt")), c.upgrade);
    EXPECT_EQ(Exists(Path(L"reinstall.txt")), c.same);
}

// "2.0" to "2.0.0" counts as an upgrade, so a version with a further part is newer even if that
// part is zero. A blank old version falls back to the Reinstall wording although comparison is on,
// with neither batch.
const VersionCase kVersionCases[] = {
    {L"2.0", "2.0.0", true, L"Upgrade", true, false},  {L"2.0", "2.0", true, L"Same", false, true},
    {L"3.0", "2.0", true, L"Downgrade", false, false}, {L"2.0", "3.0", false, L"Reinstall", false, false},
    {L" ", "3.0", true, L"Reinstall", false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, VersionQuestion, ::testing::ValuesIn(kVersionCases));

TEST_F(OverPreviousVersion, NoToTheVersionQuestionCancels)
{
    // The handler answers No to both dialogs: the question and the cancel message, whose caption
    // and text are strings 65 and 98.
    const ProgramResult run = Run(L"", [](const SeenDialog&) { return IDNO; });
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 2u);
    EXPECT_EQ(run.dialogs[1].caption, L"Setup");
    EXPECT_EQ(run.dialogs[1].text, L"Cancelled");
    ExpectNothingIn(Path(L"old"));
}

// Without a threshold every previous version must be uninstalled first, and
// the page that offers it is asked for even in automatic mode.
TEST_F(OverPreviousVersion, MustUninstallIsNotSkippedInAutomaticMode)
{
    // The recorded command is what separates this test from the next, where its absence leads to
    // string 9 instead of the page.
    WriteRegistryText(HKEY_LOCAL_MACHINE, UninstallKey(), L"UninstallString", L"uninstall.exe");
    contents_.script.productFlags |= format::product_flag::MustUninstallBelowThreshold;
    const ProgramResult run = Run(L"/a");
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].text, L"The MustUninstall page is not available in this build.");
    ExpectNothingIn(Path(L"old"));
}

TEST_F(OverPreviousVersion, MustUninstallWithoutAnUninstallerIsRefusedAloud)
{
    contents_.script.productFlags |= format::product_flag::MustUninstallBelowThreshold;
    const ProgramResult run = Run(L"/a");
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].text, L"No uninstaller");
    ExpectNothingIn(Path(L"old"));
}

}  // namespace
