// The crash dialog on a display, shown by this process while a helper
// thread looks at it and presses its buttons like a user.
#include "crash/CrashDialog.h"
#include "tests/support/CrashDialog.h"
#include "ui/resources/ExceptionDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Each test holds its own thread in ShowCrashDialog while a lambda on a second thread finds the
// window, inspects its controls and then ends the dialog with Exit or a close message. ShowWhile
// pairs the two threads and joins the helper before it returns, so lambdas may capture a test's
// locals by reference, and checks on the result and the answer run with no other thread active. A
// lambda has to end the dialog itself, because the test thread waits for that. The report text is
// fixed, so what the edit control and the clipboard hold can be compared with it character by
// character.
const char kReport[] = "Exception: Illegal memory access.\r\n\r\nProduct: Palisade Setup \r\n"
                       "Exception code: C0000005\r\nAddress: 00401234\r\n\r\nCall Stack:\r\n"
                       "0063FE88 0040172A CRASH_PROBE.EXE\r\n";

// Shows the dialog on this thread while user(dialog) runs on another one.
CrashDialogResult ShowWhile(const std::function<void(HWND)>& user, CrashDialogAnswer& answer)
{
    // The helper must be running before the dialog is shown, because this thread is then held in
    // ShowCrashDialog until the dialog ends. Capturing by reference holds good because the join
    // below outlasts every use of user.
    std::thread helper([&] {
        const HWND dialog = WaitForCrashDialog(GetCurrentProcessId());
        if (dialog == nullptr) {
            ADD_FAILURE() << "the crash dialog did not appear";
            return;
        }
        user(dialog);
    });
    const CrashDialogResult result = ShowCrashDialog(String(kReport), answer);
    helper.join();
    return result;
}

void Press(HWND dialog, int id)
{
    // SendMessageW returns only after the dialog's thread has handled the command, so a check on
    // the next line already sees its effect. The command goes straight to the dialog and not
    // through the button, so it arrives even when that button is disabled.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The dialog manager turns an edit's WS_BORDER into a client edge.
bool IsBordered(HWND window)
{
    // Either form counts as a border, so callers need not know which of the two a control ended up
    // with.
    return (GetWindowLongW(window, GWL_STYLE) & WS_BORDER) ||
           (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

HFONT ReportFontOf(HWND dialog)
{
    // WM_GETFONT returns the handle the control is using, not a copy, so callers must not delete
    // it. Null would mean the control draws in the system font.
    return reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, IDC_CRASH_REPORT, WM_GETFONT, 0, 0));
}

// A picture of the dialog for people to look at, beside the test program.
void SaveScreenshot(HWND dialog, const char* path)
{
    RECT frame;
    GetWindowRect(dialog, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The pixels are copied from the screen and not from the window, so whatever covers the dialog
    // at that moment lands in the picture too.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    // A positive height makes a bottom-up bitmap, which is the row order a BMP file uses, so the
    // pixels can be written out unchanged. At 24 bits per pixel no colour table is needed.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in before DeleteObject below.
    SelectObject(memory, old);
    // Bitmap rows are padded to a multiple of four bytes. A width of 101 takes 303 bytes, and (303
    // + 3) / 4 * 4 gives 304 for each row.
    const DWORD imageSize = static_cast<DWORD>((width * 3 + 3) / 4 * 4 * height);
    BITMAPFILEHEADER header = {
        0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageSize), 0, 0,
        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    if (FILE* file = std::fopen(path, "wb")) {
        std::fwrite(&header, sizeof header, 1, file);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, file);
        // The section's memory belongs to the bitmap, so this write has to come before
        // DeleteObject.
        std::fwrite(bits, imageSize, 1, file);
        std::fclose(file);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace

TEST(CrashDialog, ShowsTheApologyAndTheReportInCourierNew)
{
    CrashDialogAnswer answer;
    const CrashDialogResult result = ShowWhile(
        [](HWND dialog) {
            wchar_t caption[64] = {};
            GetWindowTextW(dialog, caption, 64);
            EXPECT_STREQ(caption, L"Illegal Operation");
            EXPECT_EQ(
                ControlTextA(dialog, IDC_CRASH_APOLOGY),
                "We apologize for the inconvenience, but the program has performed an illegal operation and "
                "must close.  Please report this problem to  by clicking the \"Inform Us\" button below.");
            EXPECT_EQ(ControlTextA(dialog, IDC_CRASH_REPORT), kReport);
            const LONG reportStyle = GetWindowLongW(GetDlgItem(dialog, IDC_CRASH_REPORT), GWL_STYLE);
            // Masking first means all four styles must be set, while other style bits are ignored.
            EXPECT_EQ(reportStyle & (ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL),
                      ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL);
            EXPECT_TRUE(IsBordered(GetDlgItem(dialog, IDC_CRASH_REPORT)));
            LOGFONTW font = {};
            ASSERT_TRUE(GetObjectW(ReportFontOf(dialog), sizeof font, &font));
            EXPECT_STREQ(font.lfFaceName, L"Courier New");
            HDC screen = GetDC(dialog);
            // A negative lfHeight asks for character height without internal leading. Ten points
            // at 96 dots per inch give MulDiv(10, 96, 72) = 13, so -13 is expected there.
            EXPECT_EQ(font.lfHeight, -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72));
            ReleaseDC(dialog, screen);

            EXPECT_EQ(
                ControlTextA(dialog, IDC_CRASH_EMAIL_LABEL),
                "Please enter your email address.  This is optional but recommended because reproducing the "
                "crash may require a few questions.");
            EXPECT_EQ(ControlTextA(dialog, IDC_CRASH_COMMENTS_LABEL), "Comments / steps to reproduce:");
            EXPECT_EQ(ControlTextA(dialog, IDC_CRASH_INFORM_US), "Inform Us");
            EXPECT_EQ(ControlTextA(dialog, IDC_CRASH_COPY_REPORT), "Copy Report");
            EXPECT_EQ(ControlTextA(dialog, IDC_CRASH_EXIT), "Exit");
            // This has to come before Exit is pressed, since the window must still be on the
            // screen.
            SaveScreenshot(dialog, PALISADE_SCREENSHOT_DIR "/ExceptionDlg.bmp");
            Press(dialog, IDC_CRASH_EXIT);
        },
        answer);
    EXPECT_EQ(result, CrashDialogResult::Exit);
}

TEST(CrashDialog, LaysOutItsControlsAndOpensCentred)
{
    CrashDialogAnswer answer;
    ShowWhile(
        [](HWND dialog) {
            // Position and size in dialog units, as the template gives them.
            const struct {
                int id;
                RECT units;  // x, y, width, height
                LONG style;
                bool bordered;
            } controls[] = {
                {IDC_CRASH_APOLOGY, {3, 2, 273, 24}, SS_LEFT, false},
                {IDC_CRASH_REPORT,
                 {3, 28, 273, 100},
                 ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL,
                 true},
                {IDC_CRASH_EMAIL_LABEL, {3, 133, 273, 16}, 0, false},
                {IDC_CRASH_EMAIL, {3, 150, 273, 12}, 0, true},
                {IDC_CRASH_COMMENTS_LABEL, {3, 164, 273, 8}, 0, false},
                {IDC_CRASH_COMMENTS,
                 {3, 173, 273, 44},
                 ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL,
                 true},
                {IDC_CRASH_SEPARATOR, {3, 222, 273, 2}, SS_SUNKEN, false},
                {IDC_CRASH_INFORM_US, {3, 227, 89, 12}, BS_DEFPUSHBUTTON, false},
                {IDC_CRASH_COPY_REPORT, {95, 227, 89, 12}, 0, false},
                {IDC_CRASH_EXIT, {188, 227, 89, 12}, 0, false},
            };
            for (const auto& control : controls) {
                SCOPED_TRACE(control.id);
                const HWND window = GetDlgItem(dialog, control.id);
                ASSERT_NE(window, nullptr);
                RECT expected = control.units;
                // MapDialogRect scales left and right by the horizontal base unit and top and
                // bottom by the vertical one, so a width kept in right converts correctly. With
                // base units of 8 by 16, the report's {3, 28, 273, 100} becomes {6, 56, 546, 200}.
                MapDialogRect(dialog, &expected);
                RECT actual;
                GetWindowRect(window, &actual);
                // GetWindowRect gives screen coordinates, while the template counts from the
                // dialog's client corner. The rectangle is passed as its two corner points.
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
                EXPECT_EQ(actual.left, expected.left);
                EXPECT_EQ(actual.top, expected.top);
                EXPECT_EQ(actual.right - actual.left, expected.right);
                EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
                // An entry of 0, which is also the value of SS_LEFT, passes with any style.
                EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & control.style, control.style);
                EXPECT_EQ(IsBordered(window), control.bordered);
            }
            // The client area leaves three units around the controls: 3 + 273 + 3 = 279 across,
            // and the buttons end at 227 + 12 = 239, three short of 242.
            RECT client = {0, 0, 279, 242};
            MapDialogRect(dialog, &client);
            RECT actual;
            GetClientRect(dialog, &actual);
            EXPECT_EQ(actual.right, client.right);
            EXPECT_EQ(actual.bottom, client.bottom);

            RECT frame;
            GetWindowRect(dialog, &frame);
            // One pixel of slack covers integer halving. A frame 401 wide on a 1024 screen may
            // start at 311 and end at 712, which puts its middle at 511 and not 512.
            EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
            EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
            // Posting lets the helper finish without waiting for the dialog to handle the close.
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        },
        answer);
}

TEST(CrashDialog, CopyReportPutsTheReportOnTheClipboardOnce)
{
    CrashDialogAnswer answer;
    const CrashDialogResult result = ShowWhile(
        [](HWND dialog) {
            // Emptying the clipboard first means that text found later came from the button. It
            // must be closed again before the press, since only one opener can hold it at a time.
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            CloseClipboard();
            Press(dialog, IDC_CRASH_COPY_REPORT);
            // The exact comparison below would show a second copy appended by this press.
            Press(dialog, IDC_CRASH_COPY_REPORT);
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_EQ(ClipboardText(), kReport);
            Press(dialog, IDC_CRASH_EXIT);
        },
        answer);
    EXPECT_EQ(result, CrashDialogResult::Exit);
}

TEST(CrashDialog, WithoutASenderAddressInformUsIsDisabled)
{
    CrashDialogAnswer answer;
    const CrashDialogResult result = ShowWhile(
        [](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_CRASH_INFORM_US)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_CRASH_COPY_REPORT)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_CRASH_EXIT)));
            // Typing an address gives the empty answer.email at the end its meaning: neither the
            // press on the disabled button nor Exit stored what the field held.
            SetDlgItemTextW(dialog, IDC_CRASH_EMAIL, L"user@example.test");
            // Enter goes to the default button; a disabled one does nothing.
            Press(dialog, IDC_CRASH_INFORM_US);
            EXPECT_TRUE(IsWindowVisible(dialog));
            Press(dialog, IDC_CRASH_EXIT);
        },
        answer);
    EXPECT_EQ(result, CrashDialogResult::Exit);
    EXPECT_TRUE(answer.email.IsEmpty());
}

TEST(CrashDialog, TheReportFontIsCreatedOnce)
{
    // The helper threads fill this, but each is joined before ShowWhile returns, so reading it
    // after the loop needs no lock.
    std::vector<HFONT> fonts;
    for (int i = 0; i < 2; ++i) {
        CrashDialogAnswer answer;
        ShowWhile(
            [&](HWND dialog) {
                fonts.push_back(ReportFontOf(dialog));
                Press(dialog, IDC_CRASH_EXIT);
            },
            answer);
    }
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_NE(fonts[0], nullptr);
    // The same handle in two successive dialogs means the font outlives the first one, so closing
    // a dialog must not delete it.
    EXPECT_EQ(fonts[0], fonts[1]);
}
