/*
 * Creates and paints the one background window, whose handle is kept here for the other calls.
 * Creation tries the wide window functions first and falls back to the narrow ones. Painting has
 * two halves: erasing draws the colours and the bitmap, and painting puts the title and footer on
 * top. Both read Background() afresh, so a change of look appears once RepaintBackground has
 * invalidated the window.
 */
#include "ui/BackgroundWindow.h"

#include "core/DynamicLibrary.h"
#include "core/Fatal.h"
#include "core/FileErrors.h"
#include "session/ScriptText.h"
#include "ui/BackgroundGeometry.h"
#include "ui/BackgroundSettings.h"
#include "ui/BackgroundText.h"

#include <algorithm>

namespace {

constexpr wchar_t kClassName[] = L"ZIV Window Class";
constexpr double kTitlePoints = 26;
constexpr double kFooterPoints = 16;

HWND g_window = nullptr;
// Tells the window procedure which default handler matches the way the window was created.
bool g_wide = true;

using GradientFillFunction = BOOL WINAPI(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

class GradientLibrary final : public DynamicLibrary {
public:
    GradientLibrary() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"msimg32.dll"; }
};

// Returns false both when the function cannot be found and when the call fails; either way the
// caller draws bands instead.
bool FillWithSystemGradient(HDC dc, const RECT& client, COLORREF top, COLORREF bottom)
{
    // Library and function pointer are static, so they stay available from one repaint to the
    // next.
    static GradientLibrary library;
    static GradientFillFunction* fill = nullptr;
    if (!library.LazyProc("GradientFill", fill))
        return false;
    // Vertex colours have 16 bits a component, so each byte moves to the upper half: 255 becomes
    // 0xFF00.
    TRIVERTEX vertices[2] = {
        {client.left, client.top, static_cast<COLOR16>(GetRValue(top) << 8),
         static_cast<COLOR16>(GetGValue(top) << 8), static_cast<COLOR16>(GetBValue(top) << 8), 0},
        {client.right, client.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
         static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0}};
    // The two numbers are indices into the vertex array: the upper left and the lower right
    // corner.
    GRADIENT_RECT rectangle = {0, 1};
    return fill(dc, vertices, 2, &rectangle, 1, GRADIENT_FILL_RECT_V) != FALSE;
}

void FillRectangle(HDC dc, const RECT& rectangle, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rectangle, brush);
    // The brush belongs to this function; with one made per band, keeping them would soon use up
    // the process's drawing handles.
    DeleteObject(brush);
}

void FillWithBands(HDC dc, const RECT& client, COLORREF top, COLORREF bottom)
{
    const GradientBands bands = BandedGradient(top, bottom, client.bottom - client.top);
    RECT band = client;
    for (COLORREF colour : bands.colours) {
        // The last band is cut at the client edge: at height 700 the 234th band starts at 699 and
        // is one pixel high.
        band.bottom = std::min(band.top + bands.bandHeight, client.bottom);
        FillRectangle(dc, band, colour);
        band.top = band.bottom;
    }
}

void DrawBitmap(HDC dc, const RECT& client, const BackgroundSettings& look)
{
    const DibBitmap& bitmap = look.bitmap;
    // The size defaults to 0 percent, so a loaded bitmap stays undrawn until a size is set. This
    // holds for tiling too, although tiles keep their natural size.
    if (!bitmap.IsLoaded() || look.bitmapSizePercent <= 0)
        return;
    if (look.stretchMode == 3) {
        // Tiles start at the upper left corner and may run over the right and bottom edges, where
        // the device context clips them. A loaded bitmap has positive dimensions, so both loops
        // advance.
        for (int y = client.top; y < client.bottom; y += bitmap.Height()) {
            for (int x = client.left; x < client.right; x += bitmap.Width())
                bitmap.Draw(dc, RECT{x, y, x + bitmap.Width(), y + bitmap.Height()});
        }
        return;
    }
    const RECT place = PlaceBitmap(look.stretchMode, BitmapTarget(client, look.bitmapSizePercent),
                                   bitmap.Width(), bitmap.Height());
    // -1 stands for no transparent value; other values are passed on as the pixel value to leave
    // out.
    if (look.transparencyIndex != -1)
        bitmap.DrawTransparent(dc, place, static_cast<std::uint32_t>(look.transparencyIndex));
    else
        bitmap.Draw(dc, place);
}

void EraseBackground(HWND window, HDC dc)
{
    const BackgroundSettings& look = Background();
    RECT client;
    GetClientRect(window, &client);
    // The colours come first, because the bitmap may cover just a part of the area or let them
    // show through.
    if (look.singleColour)
        FillRectangle(dc, client, look.topColor);
    else if (!FillWithSystemGradient(dc, client, look.topColor, look.bottomColor))
        FillWithBands(dc, client, look.topColor, look.bottomColor);
    DrawBitmap(dc, client, look);
}

void PaintTexts(HWND window)
{
    const BackgroundSettings& look = Background();
    PAINTSTRUCT paint;
    // BeginPaint sends the erase message when erasing is pending, so the background is there
    // before the text. It must be paired with EndPaint, also when both texts turn out to be empty.
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // The configured sizes are factors: 1.0 gives a title of 26 points and a footer of 16. The
    // footer has no shadow.
    DrawBackgroundText(dc, client,
                       {look.DisplayedTitle(), look.titleFont, look.titleSize * kTitlePoints, look.titleColor,
                        look.titlePosition, look.titleShadow});
    DrawBackgroundText(dc, client,
                       {look.footerText, look.footerFont, look.footerSize * kFooterPoints, look.footerColour,
                        look.footerPosition, 0});
    EndPaint(window, &paint);
}

LRESULT CALLBACK BackgroundProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        EraseBackground(window, reinterpret_cast<HDC>(wParam));
        // A nonzero answer says that the background is done, so the system does not mark it for
        // erasing again.
        return 1;
    case WM_PAINT:
        PaintTexts(window);
        return 0;
    default:
        return g_wide ? DefWindowProcW(window, message, wParam, lParam)
                      : DefWindowProcA(window, message, wParam, lParam);
    }
}

[[noreturn]] void CreationFailed()
{
    // The error code is read first, before another call can overwrite it.
    const DWORD error = GetLastError();
    FatalError("Failed to create the installer's window.  Please reboot your machine and try again.\r\n\r\n"
               "Error code %d: %s",
               static_cast<int>(error), SystemErrorText(error).Data());
}

HWND CreateWide(HINSTANCE instance, HWND owner, DWORD style, const RECT& area)
{
    static bool registered = false;
    // The class is registered once for the process and kept after the window is destroyed, so a
    // later creation skips this step. A failed registration returns null, which lets the caller
    // try the narrow way, and is tried again next time.
    if (!registered) {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        // A change of size repaints everything, since the gradient, the bitmap and the text
        // positions all depend on the client area.
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = BackgroundProcedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kClassName;
        registered = RegisterClassExW(&windowClass) != 0;
        if (!registered)
            return nullptr;
    }
    return CreateWindowExW(0, kClassName, Background().taskbarText.DataW(), style, area.left, area.top,
                           area.right - area.left + 1, area.bottom - area.top + 1, owner, nullptr, instance,
                           nullptr);
}

HWND CreateNarrow(HINSTANCE instance, HWND owner, DWORD style, const RECT& area)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = BackgroundProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "ZIV Window Class";
    // An existing class is accepted: it may come from an earlier call, or from CreateWide when its
    // registration worked but its window could not be created.
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        CreationFailed();
    // Set before the window is created, because the procedure already receives messages during
    // that call.
    g_wide = false;
    return CreateWindowExA(0, "ZIV Window Class", AnsiOfWide(Background().taskbarText).Data(), style,
                           area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1, owner,
                           nullptr, instance, nullptr);
}

}  // namespace

HWND CreateBackgroundWindow(HINSTANCE instance, HWND owner, bool minimised)
{
    BackgroundSettings& look = Background();
    // The rectangle names the last pixel, not the one after it; a screen 1920 wide gives 0 to
    // 1919, and the creation functions add 1 for the width.
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    // When the work area cannot be read, the window is maximised instead, and the shared setting
    // is changed to match.
    if (!look.maximised && !SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        look.maximised = true;
    const DWORD style = WS_POPUP | (minimised ? WS_MINIMIZE : 0);
    HWND window = CreateWide(instance, owner, style, area);
    if (!window)
        window = CreateNarrow(instance, owner, style, area);
    if (!window)
        CreationFailed();
    g_window = window;
    if (look.largeIcon)
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(look.largeIcon));
    if (look.smallIcon)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(look.smallIcon));
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, look.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    // Minimising comes after the normal or maximised state is set, so that restoring the window
    // returns it to that state.
    if (minimised)
        ShowWindow(window, SW_MINIMIZE);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    InvalidateRect(window, nullptr, TRUE);
    return window;
}

HWND BackgroundWindow()
{
    return g_window;
}

void RepaintBackground()
{
    // Erasing has to be requested: the colours and the bitmap are drawn in the erase message, and
    // without it just the texts would be painted again.
    if (g_window)
        InvalidateRect(g_window, nullptr, TRUE);
}

void BringBackgroundToFront()
{
    if (!g_window)
        return;
    BringWindowToTop(g_window);
    SetForegroundWindow(g_window);
}

void DestroyBackgroundWindow()
{
    if (!g_window)
        return;
    ShowWindow(g_window, SW_MINIMIZE);
    DestroyWindow(g_window);
    // Clearing the handle turns the later calls for repainting, raising or destroying into no-ops
    // until a new window is created.
    g_window = nullptr;
}
