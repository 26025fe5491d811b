// The destination-folder page and the checks of the typed folder: each
// refusal shows its message and the page comes back; the questions whose No
// keeps the page; the accepted folder is created.
#include "tests/gui/WizardProduct.h"

#include <filesystem>
#include <fstream>

namespace {

class DestinationChecks : public WizardProduct {
protected:
    // The page must come back after each refusal or declined question.
    HWND Page(InstallerProcess& installer)
    {
        const PageView page = Next(installer, PageKind::Directory);
        EXPECT_EQ(page.kind, PageKind::Directory);
        return page.window;
    }

    // Types the folder, presses Next and returns the message box that follows.
    PageView Try(InstallerProcess& installer, HWND page, const std::wstring& folder)
    {
        TypeInto(page, 1015, folder);
        Press(page, 1001);
        return Next(installer, PageKind::MessageBox);
    }
};

TEST_F(DestinationChecks, EachRefusalKeepsThePage)
{
    project = "[install]\nlocal_directory_only = true\nansi_directory_only = true\nconfirm_directory = true\n"
              "ask_start_menu = false\nextra_disk_space = 1000000000000000\n[ui]\ngreeting = false\n";
    Build();
    wchar_t programFiles32[MAX_PATH] = {}, programFiles64[MAX_PATH] = {};
    ExpandEnvironmentStringsW(L"%ProgramFiles(x86)%", programFiles32, MAX_PATH);
    ExpandEnvironmentStringsW(L"%ProgramW6432%", programFiles64, MAX_PATH);
    const std::wstring underAFile = Path(L"a file\\sub");
    std::ofstream(std::filesystem::path(Path(L"a file"))) << "not a folder";
    // Within the ANSI code page, as the product asks.
    const std::wstring chosen = Path(L"chosen & % ^ ( ) ! ' Caf\u00e9");

    InstallerProcess installer(InstallerCommand());
    ASSERT_TRUE(installer.Started());
    HWND page = Page(installer);
    const PageView first = ReadPage(page);
    EXPECT_EQ(first.Text(1001), Str(90)) << "no Start-menu page follows";
    Picture(first, "directory");

    struct Refusal {
        std::wstring folder;
        std::wstring message;
    };
    const Refusal refusals[] = {
        {L"relative\\folder", Str(14)},
        {L"Q:\\no drive", Str(16)},
        {L"\\\\server\\share\\app", Str(66)},
        {L"C:\\", Str(17)},
        {programFiles32, Str(18).replace(Str(18).find(L"%s"), 2, programFiles32)},
        {programFiles64, Str(18).replace(Str(18).find(L"%s"), 2, programFiles64)},
        {L"C:\\\u6771\u4EAC", Str(30)},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(Utf8Of(refusal.folder));
        const PageView box = Try(installer, page, refusal.folder);
        EXPECT_EQ(box.caption, Str(21));
        EXPECT_EQ(box.Text(0xFFFF), refusal.message);
        Press(box.window, IDOK);
        page = Page(installer);
    }

    // An empty entry shows the page again at once.
    TypeInto(page, 1015, L"   ");
    Press(page, 1001);
    page = Page(installer);

    // Too little space: No keeps the page, Yes goes on to the confirmation.
    PageView question = Try(installer, page, chosen);
    EXPECT_EQ(question.caption, Str(20));
    EXPECT_EQ(question.Text(0xFFFF).rfind(Str(19).substr(0, Str(19).find(L"%s")), 0), 0u) << "string 19";
    EXPECT_NE(question.Text(0xFFFF).find(L"drive C:"), std::wstring::npos);
    Press(question.window, IDNO);
    page = Page(installer);
    question = Try(installer, page, chosen);
    Press(question.window, IDYES);
    PageView confirmation = Next(installer, PageKind::MessageBox);
    EXPECT_EQ(confirmation.caption, Str(24));
    EXPECT_EQ(confirmation.Text(0xFFFF), Str(23).replace(Str(23).find(L"%s"), 2, chosen));
    Press(confirmation.window, IDNO);
    page = Page(installer);
    EXPECT_FALSE(std::filesystem::exists(chosen)) << "nothing is created before the folder is accepted";

    // A folder that cannot be created.
    question = Try(installer, page, underAFile);
    Press(question.window, IDYES);
    Press(Next(installer, PageKind::MessageBox).window, IDYES);
    const PageView failure = Next(installer, PageKind::MessageBox);
    EXPECT_EQ(failure.caption, Str(21));
    EXPECT_EQ(failure.Text(0xFFFF).rfind(Str(25).substr(0, Str(25).find(L"%s")) + underAFile, 0), 0u)
        << Utf8Of(failure.Text(0xFFFF));
    Press(failure.window, IDOK);
    page = Page(installer);

    Press(page, 1003);
    Press(Next(installer, PageKind::MessageBox).window, IDOK);
    EXPECT_EQ(installer.WaitForExit(), 1u);
}

// The Browse button opens the shell's folder browser with the page's
// heading; its OK puts the chosen folder into the page.
TEST_F(DestinationChecks, BrowseChoosesAFolder)
{
    project = "[install]\nask_start_menu = false\n[ui]\ngreeting = false\n";
    Build();
    std::filesystem::create_directories(Path(L"browsed"));
    InstallerProcess installer(InstallerCommand());
    HWND page = Page(installer);
    TypeInto(page, 1015, Path(L"browsed"));
    Press(page, 1013);
    const PageView browser = Next(installer, PageKind::FolderBrowser);
    EXPECT_EQ(browser.kind, PageKind::FolderBrowser);
    Picture(browser, "folder-browser");
    bool titled = false;
    for (const ControlInfo& control : browser.controls)
        titled = titled || control.text == Str(11);
    EXPECT_TRUE(titled) << "the browser shows string 11";
    TypeInto(page, 1015, L"");  // the page itself waits for the browser
    Press(browser.window, IDOK);
    ASSERT_TRUE(WaitUntilClosed(browser.window));
    Sleep(200);
    const std::wstring chosen = ReadPage(page).Text(1015);
    EXPECT_FALSE(chosen.empty());
    EXPECT_TRUE(std::filesystem::is_directory(chosen)) << Utf8Of(chosen);
    Press(page, 1003);
    Press(Next(installer, PageKind::MessageBox).window, IDOK);
    EXPECT_EQ(installer.WaitForExit(), 1u);
}

}  // namespace
