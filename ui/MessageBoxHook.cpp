/*
 * Shows system message boxes with the run's own captions, images, icons and position.
 * ShowRunMessageBox sets a thread hook and calls MessageBoxW; BoxHook catches the first
 * activation, removes the hook, puts PreparingProcedure in front of the box's own procedure and
 * posts kPrepareBox. When that message arrives, the procedure is restored and PrepareBox relabels,
 * measures and lays out the buttons, then centres the box. The hook and boxProcedure are single
 * globals, so they describe one box at a time.
 */
#include "ui/MessageBoxHook.h"

#include "core/MessageBox.h"
#include "core/String.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/PageImages.h"
#include "ui/RunWindows.h"

#include <algorithm>
#include <vector>

namespace {

struct BoxButton {
    int id;
    int label;  // string number, -1 keeps the system's caption
    int image;
};

// The order here is not the screen order, and a box has just some of these buttons. PrepareBox
// skips ids it cannot find and sorts the rest by position.
const BoxButton kButtons[] = {
    {IDOK, -1, kNextImage},       {IDYES, 79, kNextImage},     {IDNO, 80, kCancelImage},
    {IDCANCEL, 49, kCancelImage}, {IDRETRY, 100, kRetryImage},
};

HHOOK hook = nullptr;

bool ButtonImages()
{
    return (Installation().productFlags2 & format::product_flag2::ButtonImages) != 0;
}

void Relabel(HWND button, const BoxButton& kind, bool withImage)
{
    String caption;
    if (kind.label >= 0)
        caption = Text(kind.label);
    // Without a string number, or with an empty string in the table, the caption the system gave
    // is read back, so the button does not end up blank.
    if (caption.IsEmpty()) {
        wchar_t system[256] = {};
        GetWindowTextW(button, system, 256);
        caption.AssignW(system);
    }
    // The leading space keeps the caption off the image: "Yes" becomes " Yes". NeededWidth
    // measures the caption with it.
    if (withImage) {
        caption.InsertW(0, L" ");
        GiveButtonImage(button, kind.image);
    }
    SetWindowTextW(button, caption.DataW());
}

// Width the caption needs in the button's own font, with the image and the
// margins of a push button.
int NeededWidth(HWND button, bool withImage)
{
    wchar_t caption[256] = {};
    GetWindowTextW(button, caption, 256);
    HDC dc = GetDC(button);
    // A fresh device context has the system font selected, so the button's own font has to go in
    // before measuring, and the old one back before the release.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    RECT text = {0, 0, 0, 0};
    DrawTextW(dc, caption, -1, &text, DT_CALCRECT | DT_SINGLELINE);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    // DT_CALCRECT only measures. As the rectangle starts at 0, text.right is the text width; one
    // average character and one edge are added on each side.
    int width = text.right + 2 * metrics.tmAveCharWidth + 2 * GetSystemMetrics(SM_CXEDGE);
    if (withImage) {
        // The same 10 dialog units that GiveButtonImage scales the image to, turned into pixels by
        // the box's font.
        RECT image = {0, 0, 10, 10};
        MapDialogRect(GetParent(button), &image);
        width += image.right + metrics.tmAveCharWidth;
    }
    return width;
}

struct PlacedButton {
    HWND window;
    RECT rect;  // client coordinates of the box
    int width;
};

// Lays the buttons out again from the first one's left edge, each as wide
// as its caption needs and with the gaps they had; the box grows to hold them.
void WidenToFit(HWND box, const std::vector<PlacedButton>& buttons)
{
    if (buttons.empty())
        return;
    bool changed = false;
    for (const PlacedButton& button : buttons)
        changed = changed || button.width > button.rect.right - button.rect.left;
    if (!changed)
        return;
    int x = buttons.front().rect.left;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const PlacedButton& button = buttons[i];
        const int width = std::max<int>(button.width, button.rect.right - button.rect.left);
        SetWindowPos(button.window, nullptr, x, button.rect.top, width, button.rect.bottom - button.rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        x += width;
        if (i + 1 < buttons.size())
            x += buttons[i + 1].rect.left - button.rect.right;
    }
    RECT client = {};
    GetClientRect(box, &client);
    const int margin = buttons.front().rect.left;
    const int needed = x + margin;
    if (needed > client.right) {
        RECT window = {};
        GetWindowRect(box, &window);
        // Only the missing client width is added to the outer width, so the frame keeps its size.
        // The box grows to the right here; PrepareBox centres it afterwards.
        SetWindowPos(box, nullptr, 0, 0, window.right - window.left + needed - client.right,
                     window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void PrepareBox(HWND box)
{
    GiveRunIcons(box);
    const bool withImages = ButtonImages();
    std::vector<PlacedButton> placed;
    for (const BoxButton& kind : kButtons) {
        HWND button = GetDlgItem(box, kind.id);
        if (!button)
            continue;
        // Relabelling comes before measuring, because NeededWidth reads the caption from the
        // window.
        Relabel(button, kind, withImages);
        RECT rect = {};
        GetWindowRect(button, &rect);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
        placed.push_back({button, rect, NeededWidth(button, withImages)});
    }
    // WidenToFit takes the gaps from neighbouring entries and the margin from the first, so it
    // needs them from left to right.
    std::sort(placed.begin(), placed.end(),
              [](const PlacedButton& a, const PlacedButton& b) { return a.rect.left < b.rect.left; });
    WidenToFit(box, placed);
    CentreOnRunWindow(box);
}

// The box may activate before it has laid out its buttons (Wine does so):
// the preparation waits for a message posted to the box, which arrives once
// the box runs its own message loop.
constexpr UINT kPrepareBox = WM_APP + 0x50;
// The box's own window procedure while PreparingProcedure stands in front of it.
WNDPROC boxProcedure = nullptr;

LRESULT CALLBACK PreparingProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = boxProcedure;
    if (message == kPrepareBox) {
        // The box gets its own procedure back first, so the messages that PrepareBox causes go
        // straight to it and the preparation runs once.
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        boxProcedure = nullptr;
        PrepareBox(box);
        return 0;
    }
    return CallWindowProcW(original, box, message, wParam, lParam);
}

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK current = hook;
    if (code == HCBT_ACTIVATE) {
        // One activation is enough: with the hook gone, windows activated later on this thread are
        // left alone.
        UnhookWindowsHookEx(hook);
        hook = nullptr;
        HWND box = reinterpret_cast<HWND>(wParam);
        boxProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreparingProcedure)));
        PostMessageW(box, kPrepareBox, 0, 0);
        // Zero lets the activation go on; another value would prevent it.
        return 0;
    }
    return CallNextHookEx(current, code, wParam, lParam);
}

}  // namespace

void UseRunMessageBoxes()
{
    SetMessageBoxPresenter(ShowRunMessageBox);
}

int ShowRunMessageBox(const wchar_t* text, const wchar_t* caption, unsigned style)
{
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    if (hook)
        UnhookWindowsHookEx(hook);
    hook = SetWindowsHookExW(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    const int result = MessageBoxW(CurrentTopWindow(), text, caption, style);
    // Still set when no window was activated, for example because MessageBoxW failed.
    if (hook) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
    return result;
}
