#include "ui/RunWindows.h"

#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/StartupSettings.h"
#include "ui/BackgroundWindow.h"

namespace {

HWND openPage = nullptr;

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
    const int x = (target.left + target.right) / 2 - width / 2;
    const int y = (target.top + target.bottom) / 2 - height / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GiveRunIcons(HWND window)
{
    if (!(Installation().script.productFlags & format::product_flag::IconOnEveryPage))
        return;
    const StartupSettings& startup = Startup();
    if (startup.largeIcon)
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(startup.largeIcon));
    if (startup.smallIcon)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(startup.smallIcon));
}
