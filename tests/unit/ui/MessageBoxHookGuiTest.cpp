// The message-box hook on a display, in this process: a helper thread reads
// each box as it appears and answers it.
#include "core/MessageBox.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/StartupSettings.h"
#include "session/StringTable.h"
#include "ui/MessageBoxHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// What the reader thread notes about one button; rect is in client coordinates of the box, so it
// can be compared with the box's client area.
struct SeenButton {
    std::wstring text;
    RECT rect = {};
    bool image = false;
};

// A copy of everything the tests check, taken while the box is open, because its windows are gone
// once it has been answered.
struct SeenBox {
    bool icons = false;
    RECT window = {};
    RECT client = {};
    SeenButton yes, no;
    int textWidth = 0;  // of the Yes caption in its button's font
};

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

SeenButton Read(HWND box, int id)
{
    SeenButton button;
    HWND control = GetDlgItem(box, id);
    button.text = TextOf(control);
    GetWindowRect(control, &button.rect);
    // With no source window the points are taken as screen coordinates; the count of 2 converts
    // both corners of the rectangle.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&button.rect), 2);
    button.image = SendMessageW(control, BM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
    return button;
}

// Carries the window found out of the EnumWindows callback, which can only return whether to go
// on.
struct BoxSearch {
    HWND found = nullptr;
};

// The box of this process: other test programs may show theirs meanwhile.
BOOL CALLBACK FindOwnBox(HWND window, LPARAM parameter)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // #32770 is the system's window class for dialogs, message boxes included. Returning TRUE
    // moves on to the next window, FALSE ends the search at the first match.
    if (process != GetCurrentProcessId() || std::wstring(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    reinterpret_cast<BoxSearch*>(parameter)->found = window;
    return FALSE;
}

// Reads the first box of this process that shows up, then presses No.
SeenBox AnswerFirstBox(unsigned style)
{
    // Written by the reader thread without a lock; this thread reads it only after join, which is
    // what makes that sound.
    SeenBox seen;
    std::atomic<bool> done{false};
    // The box blocks the calling thread until it is answered, so a second thread has to find, read
    // and answer it. The messages it sends are handled by the box's own message loop.
    std::thread reader([&] {
        // Gives up after 600 tries of 50 ms, about 30 seconds, or sooner when the box has returned
        // without being found.
        for (int tries = 0; tries < 600 && !done; ++tries) {
            BoxSearch search;
            EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&search));
            if (HWND box = search.found) {
                // Leaves the box time to finish its setup after becoming visible, so the final
                // captions and positions are read.
                Sleep(100);
                seen.icons = SendMessageW(box, WM_GETICON, ICON_BIG, 0) != 0 &&
                             SendMessageW(box, WM_GETICON, ICON_SMALL, 0) != 0;
                GetWindowRect(box, &seen.window);
                GetClientRect(box, &seen.client);
                seen.yes = Read(box, IDYES);
                seen.no = Read(box, IDNO);
                HWND yes = GetDlgItem(box, IDYES);
                HDC dc = GetDC(yes);
                // The text has to be measured in the button's own font; a fresh context would use
                // the system font and give another width.
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(yes, WM_GETFONT, 0, 0)));
                RECT text = {};
                DrawTextW(dc, seen.yes.text.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
                ReleaseDC(yes, dc);
                seen.textWidth = text.right;
                // Posted as if No had been clicked, so the reader does not wait for the box to
                // close.
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
                return;
            }
            Sleep(50);
        }
    });
    const int answer = ShowRunMessageBox(L"Remove it?", L"Question", style);
    done = true;
    reader.join();
    EXPECT_EQ(answer, IDNO);
    return seen;
}

class MessageBoxHook : public ::testing::Test {
protected:
    // The table is filled between the reset and the finishing call. String 79 is the Yes caption,
    // long enough to need a wider button, and 80 is the No caption.
    void SetUp() override
    {
        ResetStringTable(1, 101);
        SetLanguageName(0, String(L"English"));
        SetLocalisedString(79, 0, String(L"Yes, remove every file of it now"));
        SetLocalisedString(80, 0, String(L"Keep"));
        FinishStringTable();
        Installation() = InstallSettings();
    }
    void TearDown() override { Installation() = InstallSettings(); }
};

TEST_F(MessageBoxHook, RelabelsWidensAndCentres)
{
    const SeenBox box = AnswerFirstBox(MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(box.yes.text, L"Yes, remove every file of it now");
    EXPECT_EQ(box.no.text, L"Keep");
    EXPECT_FALSE(box.yes.image);
    EXPECT_GT(box.yes.rect.right - box.yes.rect.left, box.textWidth);
    // A widened Yes button has to push No aside, and the box has to grow with them; these two
    // checks cover both.
    EXPECT_LT(box.yes.rect.right, box.no.rect.left) << "the buttons do not overlap";
    EXPECT_LE(box.no.rect.right, box.client.right) << "the box holds them";
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Halving odd sizes can shift the middle by a pixel, hence the tolerance of 1.
    EXPECT_NEAR((box.window.left + box.window.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((box.window.top + box.window.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

// The images themselves are resources of the engine image (see the
// uninstaller's boxes in tests/gui); this program has none.
TEST_F(MessageBoxHook, ButtonImagesComeWithALeadingSpace)
{
    Installation().productFlags2 = format::product_flag2::ButtonImages;
    const SeenBox box = AnswerFirstBox(MB_YESNO);
    EXPECT_EQ(box.yes.text, L" Yes, remove every file of it now");
    EXPECT_EQ(box.no.text, L" Keep");
}

// The first box has icons available but no product flag and must show none; the second differs
// only in the flag. The icon is a shared one of the system and needs no destroying.
TEST_F(MessageBoxHook, TheRunsIconsWhenTheProductAsksForThem)
{
    Startup().largeIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    Startup().smallIcon = Startup().largeIcon;
    EXPECT_FALSE(AnswerFirstBox(MB_YESNO).icons);
    Installation().script.productFlags = format::product_flag::IconOnEveryPage;
    EXPECT_TRUE(AnswerFirstBox(MB_YESNO).icons);
}

// Numbers the table leaves empty keep the system's captions.
TEST_F(MessageBoxHook, EmptyStringsKeepTheSystemCaptions)
{
    // Replaces the table from SetUp with one in which no string is set.
    ResetStringTable(1, 10);
    FinishStringTable();
    const SeenBox box = AnswerFirstBox(MB_YESNO);
    // Checked only for being there, because the system's wording depends on its language.
    EXPECT_FALSE(box.yes.text.empty());
    EXPECT_FALSE(box.no.text.empty());
}

}  // namespace
