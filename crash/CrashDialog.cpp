/*
 * Runs the crash dialog as a modal window and turns the button that closed it into a result.
 * ShowCrashDialog keeps a DialogState on its stack and passes its address through WM_INITDIALOG
 * into the dialog's user data, where the command handler finds it again. The report is put into a
 * control, and copying reads it back from there. The answer is written just before the dialog
 * closes with "Inform Us"; on the other ways out it is left as it was.
 */
#include "crash/CrashDialog.h"

#include "core/Win32.h"
#include "crash/CrashReportSettings.h"
#include "ui/resources/ExceptionDlg.h"

#include <cstring>

namespace {

constexpr char kApology[] = "We apologize for the inconvenience, but the program has performed an illegal "
                            "operation and must close.  Please report this problem to %s by clicking the "
                            "\"Inform Us\" button below.";
constexpr int kReportPoints = 10;

// Both pointers are borrowed from ShowCrashDialog's caller and stay valid because that call does
// not return until the dialog has closed.
struct DialogState {
    const String* report;
    CrashDialogAnswer* answer;
};

// Created on first use and kept for the rest of the process.
HFONT ReportFont(HWND dialog)
{
    static HFONT font = nullptr;
    if (font == nullptr) {
        HDC screen = GetDC(dialog);
        // A negative height asks for the size of the characters without internal leading: 10
        // points at 96 dots per inch give -13, at 120 they give -17.
        const int height = -MulDiv(kReportPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(dialog, screen);
        font =
            CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    }
    return font;
}

String ControlText(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    String text;
    const int length = GetWindowTextLengthA(control);
    if (length > 0) {
        text.SetLength(length);
        // GetWindowTextLengthA may report more than the text holds, so this second SetLength cuts
        // the string to the count really copied. The size passed includes the terminating null.
        text.SetLength(GetWindowTextA(control, text.Bytes(), length + 1));
    }
    return text;
}

// Centred on the screen, and no larger than it.
void CentreOnScreen(HWND dialog)
{
    RECT frame;
    GetWindowRect(dialog, &frame);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1024 pixels wide a 600-pixel dialog starts at 212; one of 1200 is cut to 1024
    // and starts at 0.
    const int width = frame.right - frame.left < screenWidth ? frame.right - frame.left : screenWidth;
    const int height = frame.bottom - frame.top < screenHeight ? frame.bottom - frame.top : screenHeight;
    SetWindowPos(dialog, nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The report as plain ANSI text, in place of whatever the clipboard held.
void CopyReport(HWND dialog)
{
    const String text = ControlText(dialog, IDC_CRASH_REPORT);
    if (!OpenClipboard(dialog))
        return;
    EmptyClipboard();
    // Clipboard data must be movable memory, and CF_TEXT ends at a null, hence the extra byte.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.Length()) + 1)) {
        std::memcpy(GlobalLock(block), text.Data(), static_cast<size_t>(text.Length()) + 1);
        GlobalUnlock(block);
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
        // failure.
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

void Initialise(HWND dialog, const DialogState& state)
{
    const CrashReportSettings& settings = CrashReportConfiguration();
    SetDlgItemTextA(dialog, IDC_CRASH_APOLOGY, String::Formatted(kApology, settings.makerName).Data());
    SendDlgItemMessageW(dialog, IDC_CRASH_REPORT, WM_SETFONT, reinterpret_cast<WPARAM>(ReportFont(dialog)),
                        FALSE);
    SetDlgItemTextA(dialog, IDC_CRASH_REPORT, state.report->Data());
    EnableWindow(GetDlgItem(dialog, IDC_CRASH_INFORM_US), settings.senderAddress[0] != '\0');
    CentreOnScreen(dialog);
}

INT_PTR CALLBACK CrashDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Initialise(dialog, *reinterpret_cast<const DialogState*>(lParam));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, IDC_CRASH_EXIT);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CRASH_INFORM_US:
            // Enter reaches the default button even while it is disabled.
            if (IsWindowEnabled(GetDlgItem(dialog, IDC_CRASH_INFORM_US))) {
                // The texts are fetched before EndDialog, since the controls are gone once the
                // dialog is destroyed.
                auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
                state->answer->email = ControlText(dialog, IDC_CRASH_EMAIL);
                state->answer->comments = ControlText(dialog, IDC_CRASH_COMMENTS);
                EndDialog(dialog, IDC_CRASH_INFORM_US);
            }
            return TRUE;
        case IDC_CRASH_COPY_REPORT:
            CopyReport(dialog);
            return TRUE;
        case IDC_CRASH_EXIT:
        case IDCANCEL:
            EndDialog(dialog, IDC_CRASH_EXIT);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

CrashDialogResult ShowCrashDialog(const String& report, CrashDialogAnswer& answer)
{
    DialogState state = {&report, &answer};
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), L"ExceptionDlg", nullptr,
                                           CrashDialogProcedure, reinterpret_cast<LPARAM>(&state));
    switch (result) {
    case IDC_CRASH_INFORM_US:
        return CrashDialogResult::InformUs;
    case IDC_CRASH_EXIT:
        return CrashDialogResult::Exit;
    // DialogBoxParamW gives 0 or -1 when the dialog could not be created.
    default:
        return CrashDialogResult::NotShown;
    }
}
