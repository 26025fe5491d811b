// The uninstaller of a builder-made product with a background look of its
// own, started from the recorded UninstallString as a client starts it: its
// background window, found by its class and caption, shows the recorded
// gradient, bitmap and title behind the progress page, and the final box
// follows.
#include "tests/gui/WizardProduct.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RegistryValue.h"
#include "tests/support/ScreenCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr COLORREF kTop = RGB(200, 20, 0);
constexpr COLORREF kBottom = RGB(0, 40, 220);
constexpr COLORREF kTitle = RGB(255, 255, 0);
constexpr COLORREF kBitmapUpper = RGB(0, 255, 0);
constexpr COLORREF kBitmapLower = RGB(255, 0, 255);
constexpr int kBitmapPercent = 50;

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

struct Probe {
    const char* what;
    POINT at;  // client coordinates
    COLORREF expected;
    int tolerance;
};

// Where the look shows in a client area of that size, of which the screen
// shows the rows down to `visibleBottom` (the window is one row taller than
// the work area): the gradient down the left edge, the bitmap stretched over
// the middle half of the window (its upper half green, its lower half
// magenta) with the gradient beside it.
std::vector<Probe> LookProbes(const RECT& client, int visibleBottom)
{
    const int width = client.right, height = client.bottom;
    const RECT bitmap = {width / 4, height / 4, width * 3 / 4, height * 3 / 4};
    const int inset = width / 40;
    const COLORREF middle = RGB(100, 30, 110);
    return {
        {"top edge", {5, 0}, kTop, 12},
        {"middle", {5, height / 2}, middle, 20},
        {"bottom edge", {5, visibleBottom - 1}, kBottom, 12},
        {"bitmap, upper half", {bitmap.left + inset, bitmap.top + inset}, kBitmapUpper, 0},
        {"bitmap, lower half", {bitmap.left + inset, bitmap.bottom - inset}, kBitmapLower, 0},
        {"beside the bitmap", {bitmap.left - inset, height / 2}, middle, 20},
    };
}

std::string Mismatches(const ScreenCapture& screen, const std::vector<Probe>& probes)
{
    std::ostringstream out;
    for (const Probe& probe : probes) {
        const COLORREF seen = screen.At(probe.at.x, probe.at.y);
        if (!Near(seen, probe.expected, probe.tolerance))
            out << probe.what << " (" << probe.at.x << ", " << probe.at.y << "): " << std::hex << seen
                << " instead of " << probe.expected << std::dec << "\n";
    }
    return out.str();
}

class UninstallerBackground : public WizardProduct {
protected:
    void SetUp() override
    {
        WizardProduct::SetUp();
        std::vector<COLORREF> pixels(8 * 8, kBitmapUpper);
        std::fill(pixels.begin() + 8 * 4, pixels.end(), kBitmapLower);
        const std::vector<std::uint8_t> bitmap = TrueColourBitmapFile(8, 8, pixels);
        std::ofstream(std::filesystem::path(Path(L"project\\background.bmp")), std::ios::binary)
            .write(reinterpret_cast<const char*>(bitmap.data()), static_cast<std::streamsize>(bitmap.size()));
        folder_ = Path(L"app ") + Widened(kAwkwardFolderName);
    }

    std::wstring TaskbarText() const { return Name() + L" removal"; }

    // The background and its page as the screen shows them, read again (the
    // window raised each time) until every probe sees what it expects: other
    // tests' windows share the display and may lie above it for a while.
    ScreenCapture LookOf(HWND background, std::string& mismatches)
    {
        RECT client = {};
        GetClientRect(background, &client);
        RECT onScreen = client;
        MapWindowPoints(background, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
        ScreenCapture screen = ScreenCapture::OfScreen(onScreen);
        const std::vector<Probe> probes = LookProbes(client, screen.Height());
        for (DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
            SetWindowPos(background, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Sleep(200);
            screen = ScreenCapture::OfScreen(onScreen);
            mismatches = Mismatches(screen, probes);
            if (mismatches.empty())
                break;
        }
        return screen;
    }

    std::wstring folder_;
};

TEST_F(UninstallerBackground, RecordedLookBehindTheProgressPageThenTheFinalBox)
{
    project = "[install]\ndirectory = " + TomlString(folder_) +
              "\nask_directory = false\nask_start_menu = false\n"
              "[uninstall]\nask_shared_files = true\ncompletion_message = true\n"
              "[ui]\ngreeting = false\n"
              "[ui.background]\ntaskbar_text = " +
              TomlString(TaskbarText()) + "\ntitle = " + TomlString(Name()) +
              "\ntitle_position = \"top-center\"\ntitle_color = \"#FFFF00\"\n"
              "top_color = \"#C81400\"\nbottom_color = \"#0028DC\"\n"
              "bitmap = \"background.bmp\"\nbitmap_size = " +
              std::to_string(kBitmapPercent) + "\nstretch = \"stretch\"\nsave_for_uninstaller = true\n" +
              SharedFileEntry();
    Build();
    ASSERT_EQ(InstallerProcess(InstallerCommand(L"/a")).WaitForExit(), 1u);
    // The look as the installation recorded it for the uninstaller.
    const std::wstring key = UninstallKey();
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, key, L"TopColor").Dword(), static_cast<long long>(kTop));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, key, L"BottomColor").Dword(),
              static_cast<long long>(kBottom));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, key, L"MonoColor").Dword(), 0);
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, key, L"BitmapSize").Dword(), kBitmapPercent);
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, key, L"StretchMode").Dword(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ + L"\\Uninstall\\Installer Background.BMP"));
    const std::wstring command = ReadRegistry(HKEY_LOCAL_MACHINE, key, L"UninstallString");
    ASSERT_FALSE(command.empty());

    InstallerProcess uninstaller(command);
    const PageView confirmation = Next(uninstaller, PageKind::MessageBox);
    ASSERT_EQ(confirmation.Text(0xFFFF), Str(53));
    HWND background = FindProcessWindow(uninstaller.Id(), L"ZIV Window Class");
    ASSERT_NE(background, nullptr);
    wchar_t caption[256] = {};
    GetWindowTextW(background, caption, 256);
    EXPECT_EQ(std::wstring(caption), TaskbarText());
    Press(confirmation.window, IDYES);

    PageView page, question;
    ProgressPageAndQuestion(uninstaller, page, question);
    ASSERT_FALSE(HasFatalFailure());
    ExpectTemplate(ReadPage(page.window), "ProgressDlg3");
    // The question waits at the right edge, clear of what is looked at.
    RECT client = {}, box = {};
    GetClientRect(background, &client);
    GetWindowRect(question.window, &box);
    SetWindowPos(question.window, nullptr, client.right - (box.right - box.left),
                 (client.bottom - (box.bottom - box.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    std::string mismatches;
    const ScreenCapture screen = LookOf(background, mismatches);
    EXPECT_EQ(mismatches, "");
    EXPECT_GT(screen.Count(RECT{client.right / 4, 0, client.right * 3 / 4, client.bottom / 8}, kTitle), 50)
        << "the title in its colour, top centre";
    EXPECT_TRUE(screen.SavePng(PictureFolder() + L"\\01-background-with-progress.png"));

    Press(question.window, IDYES);
    EXPECT_TRUE(WaitUntilClosed(page.window, 60000));
    FinishAtTheCompletionBox(uninstaller);
    EXPECT_FALSE(std::filesystem::exists(folder_ + L"\\readme.txt"));
}

}  // namespace
