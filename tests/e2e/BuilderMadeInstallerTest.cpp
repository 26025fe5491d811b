// The publisher's road: a project file built by palisade-build (its Windows
// console form), then the installer run unattended.
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/CraftedInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class BuilderMadeInstaller : public ProductInstallation {};

TEST_F(BuilderMadeInstaller, InstallsItsFilesUnattended)
{
    std::filesystem::create_directories(Path(L"project\\dist\\docs"));
    const format::Bytes readme{'r', 'e', 'a', 'd', '\r', '\n'};
    format::Bytes manual;
    for (int i = 0; i < 70000; ++i)
        manual.push_back(static_cast<uint8_t>(i * 31 + i / 7));
    ASSERT_TRUE(WriteWholeFile(Path(L"project\\dist\\readme.txt"), readme));
    ASSERT_TRUE(WriteWholeFile(Path(L"project\\dist\\docs\\manual.bin"), manual));
    const std::string project = "[product]\nname = \"" + contents_.script.productName +
                                "\"\nversion = \"1.0\"\npublisher = \"Palisade Tests\"\n\n"
                                "[[files]]\nsource = \"dist/**\"\n";
    BuildProject(project);

    const ProgramResult run = RunProgram(L"\"" + Path(L"setup.exe") + L"\" /a /d:\"" + Path(L"app") + L"\"");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(ReadWholeFile(Path(L"app\\readme.txt")), readme);
    EXPECT_EQ(ReadWholeFile(Path(L"app\\docs\\manual.bin")), manual);
}

// A product that asks for the summary page, run with its pages: greeting,
// directory and Start-menu pages off, so that the summary is the only page.
// OK on it (its box unticked) and the run goes on: Install.LOG, the exit
// batch, the removal of empty folders and the /r command.
TEST_F(BuilderMadeInstaller, SummaryPageThenTheRestOfTheRun)
{
    std::filesystem::create_directories(Path(L"project\\dist"));
    const format::Bytes readme{'r', 'e', 'a', 'd', '\r', '\n'};
    ASSERT_TRUE(WriteWholeFile(Path(L"project\\dist\\readme.txt"), readme));
    const std::wstring exitMarker = Path(L"exit batch ran.txt");
    const std::string project =
        "[product]\nname = \"" + contents_.script.productName +
        "\"\nversion = \"1.0\"\npublisher = \"Palisade Tests\"\n\n"
        "[install]\nask_directory = false\nask_start_menu = false\nlog = \"always\"\n\n"
        "[ui]\ngreeting = false\n\n[ui.summary]\ndocument = \"readme.txt\"\n\n"
        "[batch.exit]\ncommands = 'echo exit> \"" +
        std::string(exitMarker.begin(), exitMarker.end()) +
        "\"'\n\n"
        "[[files]]\nsource = \"dist/**\"\n";
    BuildProject(project);

    // A page has no message text; its OK button is 1001.
    const auto pressOk = [](const SeenDialog& dialog) { return dialog.text.empty() ? 1001 : IDOK; };
    const ProgramResult run =
        RunProgram(L"\"" + Path(L"setup.exe") + L"\" /d:\"" + Path(L"app") +
                       L"\" /r:\"cmd.exe /c echo ran>`" + Path(L"launched.txt") + L"`\"",
                   pressOk);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"Installation Complete") << "the summary page";
    EXPECT_TRUE(run.dialogs[0].text.empty())
        << std::string(run.dialogs[0].text.begin(), run.dialogs[0].text.end());
    EXPECT_EQ(ReadWholeFile(Path(L"app\\readme.txt")), readme);
    const std::string log = ReadText(Path(L"app\\Uninstall\\Install.LOG"));
    EXPECT_NE(log.find("Installation log for: " + contents_.script.productName), std::string::npos) << log;
    EXPECT_TRUE(Exists(exitMarker));
    EXPECT_TRUE(AppearsWithin(Path(L"launched.txt"), 20000));
}

}  // namespace
