// The must-uninstall page over an older installation: Uninstall starts the
// previous product's uninstaller, told to start this installer again; Cancel
// and the window's Close button start nothing; both end the run.
#include "tests/gui/WizardProduct.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Imitates an older installation with a folder, a batch file as its uninstaller and the registry
// values that name them.
class MustUninstall : public WizardProduct {
protected:
    void SetUp() override
    {
        WizardProduct::SetUp();
        // The limit lies above the 1.0 registered below as DisplayVersion, which is what brings up
        // the page.
        project = "[install.previous]\nmust_uninstall_below = \"9.0\"\n[ui]\ngreeting = false\n";
        std::filesystem::create_directories(Path(L"old"));
        // The previous uninstaller: a batch file that notes how it was started.
        std::ofstream(std::filesystem::path(Path(L"old\\uninstall.cmd")))
            << "@echo %* > \"" << Utf8Of(Path(L"started.txt")) << "\"\r\n";
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, UninstallKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr);
        Set(key, L"InstallLocation", Path(L"old"));
        Set(key, L"DisplayVersion", L"1.0");
        Set(key, L"UninstallString", L"\"" + Path(L"old\\uninstall.cmd") + L"\"");
        RegCloseKey(key);
    }

    static void Set(HKEY key, const wchar_t* name, const std::wstring& value)
    {
        // The size is in bytes and includes the terminating null: "1.0" takes (3 + 1) * 2 = 8
        // bytes.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    // Returns what the batch file wrote, or an empty text if the file has not appeared within the
    // given time. It looks every 100 ms and stops waiting as soon as the file exists.
    std::string Started(DWORD waitMs)
    {
        for (DWORD waited = 0; waited < waitMs && !std::filesystem::exists(Path(L"started.txt"));
             waited += 100)
            Sleep(100);
        std::ifstream in(std::filesystem::path(Path(L"started.txt")));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PageView Page(InstallerProcess& installer)
    {
        const PageView page = Next(installer, PageKind::MustUninstall);
        EXPECT_EQ(page.caption, Str(21));
        EXPECT_EQ(page.Text(1009), Str(9));
        EXPECT_EQ(page.Text(1001), Str(104));
        EXPECT_EQ(page.Text(1003), Str(49));
        ExpectTemplate(page, "MustUninstall");
        return page;
    }
};

TEST_F(MustUninstall, UninstallStartsThePreviousUninstallerWithTheRestart)
{
    Build();
    const std::wstring command = InstallerCommand(L"/d:\"" + Path(L"new") + L"\"");
    InstallerProcess installer(command);
    const PageView page = Page(installer);
    Picture(page, "must-uninstall");
    Press(page.window, 1001);
    EXPECT_EQ(installer.WaitForExit(), 1u);
    // The whole command travels inside the quotes of /r:"...", so its own quotes become
    // backquotes: "a.exe" /d:"b" turns into /r:"`a.exe` /d:`b`".
    std::wstring restart = command;
    for (wchar_t& c : restart)
        if (c == L'"')
            c = L'`';
    // The blank before the line end is the one in front of ">" in the batch file, which echo
    // prints as well.
    EXPECT_EQ(Started(10000), "/r:\"" + Utf8Of(restart) + "\" \n");
    EXPECT_FALSE(std::filesystem::exists(Path(L"new")));
}

// Also in automatic mode; closing the window counts as Cancel.
TEST_F(MustUninstall, ClosingThePageStartsNothing)
{
    Build();
    InstallerProcess installer(InstallerCommand(L"/a"));
    const PageView page = Page(installer);
    // The message that the Close button causes, posted so that the test does not wait inside the
    // call while the page closes.
    PostMessageW(page.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(installer.WaitForExit(), 1u);
    // That nothing was started can only be shown by waiting, so this call takes its full time when
    // the test passes.
    EXPECT_EQ(Started(1500), "");
}

}  // namespace
