/*
 * Tracks the page that is open now and positions windows relative to the background window or the
 * screen. OpenPage objects form a stack through previous_: each puts its page on top and its
 * destructor brings back the one below, so they must end in reverse order of creation. Both
 * placing functions move a window without resizing, raising or activating it.
 */
#include "ui/RunWindows.h"

#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/StartupSettings.h"
#include "ui/BackgroundWindow.h"

namespace {

HWND openPage = nullptr;

// The two directions use separate bits, so one code holds both: 27 is 3 + 24, centred across and
// down.
constexpr unsigned kHorizontalMask = 0x3, kLeftEdge = 1, kRightEdge = 2, kCentredAcross = 3;
constexpr unsigned kVerticalMask = 0x18, kTopEdge = 8, kBottomEdge = 16, kCentredDown = 24;

// Where an extent of `size` goes between `low` and `high`: at one of the
// edges, centred, or (0) at `current`.
int Along(unsigned placement, unsigned low, unsigned high, unsigned centred, int current, int size, int from,
          int to)
{
    if (placement == low)
        return from;
    if (placement == high)
        return to - size;
    // Example: a size of 500 between 0 and 1920 starts at 960 - 250 = 710.
    if (placement == centred)
        return (from + to) / 2 - size / 2;
    return current;
}

}  // namespace

HWND PageOwner()
{
    return BackgroundWindow();
}

HWND CurrentTopWindow()
{
    return openPage ? openPage : PageOwner();
}

OpenPage::OpenPage(HWND page) : previous_(openPage)
{
    openPage = page;
}

OpenPage::~OpenPage()
{
    openPage = previous_;
}

void CentreOnRunWindow(HWND window)
{
    RECT target = {};
    if (HWND background = PageOwner())
        GetWindowRect(background, &target);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &target, 0);
    RECT own = {};
    GetWindowRect(window, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // The middle of the target less half the window: a target from 100 to 900 and a width of 300
    // give 500 - 150 = 350.
    const int x = (target.left + target.right) / 2 - width / 2;
    const int y = (target.top + target.bottom) / 2 - height / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceByPositionCode(HWND window, unsigned code)
{
    RECT area = {};
    HWND background = PageOwner();
    if (background && IsZoomed(background))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT own = {};
    GetWindowRect(window, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // The window's present left edge goes in as the current value, so a code without horizontal
    // bits leaves it there; the vertical call does the same with the top.
    const int x = Along(code & kHorizontalMask, kLeftEdge, kRightEdge, kCentredAcross, own.left, width,
                        area.left, area.right);
    const int y = Along(code & kVerticalMask, kTopEdge, kBottomEdge, kCentredDown, own.top, height, area.top,
                        area.bottom);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GiveRunIcons(HWND window)
{
    if (!(Installation().script.productFlags & format::product_flag::IconOnEveryPage))
        return;
    const StartupSettings& startup = Startup();
    // A missing icon is skipped, because WM_SETICON with null would take away the icon the window
    // has.
    if (startup.largeIcon)
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(startup.largeIcon));
    if (startup.smallIcon)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(startup.smallIcon));
}
