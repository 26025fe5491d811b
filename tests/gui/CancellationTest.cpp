// Cancel on each page: on the language page and the greeting the run ends
// with exit code 1 and nothing more; on every later page it ends through the
// cancellation message, and nothing of the product is left.
#include "tests/gui/WizardProduct.h"

#include <filesystem>
#include <fstream>

namespace {

// Walks a real installer's wizard page by page, accepting each page until the one the case names,
// and cancels there. The loop reacts to the kind of window that appears, so a case need not list
// the pages before its own. Afterwards it checks the cancellation message where one is due, the
// exit code, and that neither the folder nor the registry entry exists.
struct CancelCase {
    const char* name;
    const char* greetingLayout;
    PageKind cancelOn;
    bool cancellationMessage;
};

class CancelOnPage : public WizardProduct, public ::testing::WithParamInterface<CancelCase> {
protected:
    // The project turns on the pages the cases cancel on: two languages, a password, a licence and
    // a Start-menu folder. The case supplies the greeting's layout.
    void SetUp() override
    {
        WizardProduct::SetUp();
        std::ofstream(std::filesystem::path(Path(L"project\\licence.txt"))) << "Licence.\r\n";
        std::ofstream(std::filesystem::path(Path(L"project\\readme.txt"))) << "Readme.\r\n";
        folder_ = Path(L"app ") + Widened(kAwkwardFolderName);
        // TomlString is needed because the folder's backslashes and awkward characters have to
        // survive the project file.
        project = "[install]\npassword = \"pw\"\ndirectory = " + TomlString(folder_) +
                  "\nstart_menu_folder = \"Cancelled Menu\"\n"
                  "[ui]\nlanguages = [\"English\", \"Deutsch\"]\nlicences = [\"licence.txt\"]\n"
                  "readmes = [\"readme.txt\"]\n[ui.layouts]\ngreeting = \"" +
                  GetParam().greetingLayout + "\"\n";
    }

    // Goes on through every page before the one to cancel on.
    void Accept(const PageView& page)
    {
        // The password page lets the run go on only with the project's password, so it is typed
        // before the button is pressed.
        if (page.kind == PageKind::Password)
            TypeInto(page.window, 1019, L"pw");
        Press(page.window, page.kind == PageKind::MessageBox ? IDOK : 1001);
    }

    std::wstring folder_;
};

TEST_P(CancelOnPage, EndsTheRun)
{
    const CancelCase& test = GetParam();
    Build();
    InstallerProcess installer(InstallerCommand());
    ASSERT_TRUE(installer.Started());
    for (;;) {
        HWND window = installer.NextWindow();
        ASSERT_NE(window, nullptr) << "the run ended before the page to cancel on";
        const PageView page = ReadPage(window);
        // With the "plain" layout the greeting is a message box, so its window never has the kind
        // Greeting and has to be recognised this way.
        const bool greetingBox = page.kind == PageKind::MessageBox && test.cancelOn == PageKind::Greeting;
        if (page.kind != test.cancelOn && !greetingBox) {
            // Any other message box is unexpected here; the test stops and shows its text, where
            // accepting it would hide the problem.
            ASSERT_NE(page.kind, PageKind::MessageBox) << Utf8Of(page.Text(0xFFFF));
            Accept(page);
            continue;
        }
        // The box is cancelled by the standard button, a page by its own control 1003.
        Press(window, greetingBox ? IDCANCEL : 1003);
        break;
    }
    // The process waits in this box, so it must be closed before the exit code can be had.
    if (test.cancellationMessage) {
        const PageView box = Next(installer, PageKind::MessageBox);
        EXPECT_EQ(box.caption, Str(65));
        EXPECT_EQ(box.Text(0xFFFF), Str(98));
        Press(box.window, IDOK);
    }
    EXPECT_EQ(installer.WaitForExit(), 1u);
    // With the process gone, no window may be left, so no waiting time is given.
    EXPECT_EQ(installer.NextWindow(0), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder_));
    // An empty text stands for a value that is not there: the product was never registered.
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"InstallLocation"), L"");
}

// In "GreetingBox" the language page is accepted, the message box then counts as the greeting and
// gets IDCANCEL, and the run must end with 1 without a further message.
const CancelCase kCases[] = {
    {"Language", "side-bitmap", PageKind::Language, false},
    {"GreetingBox", "plain", PageKind::Greeting, false},
    {"GreetingPage", "banner", PageKind::Greeting, false},
    {"Password", "side-bitmap", PageKind::Password, true},
    {"Licence", "side-bitmap", PageKind::Document, true},
    {"Directory", "side-bitmap", PageKind::Directory, true},
    {"StartMenu", "side-bitmap", PageKind::StartMenu, true},
};

INSTANTIATE_TEST_SUITE_P(Table, CancelOnPage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

}  // namespace
