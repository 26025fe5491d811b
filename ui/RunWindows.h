// The windows of one run as the pages and message boxes see them: the owner
// of a new page, the current top-level window, and centring.
#pragma once

#include "core/Win32.h"

// The owner of a page: the background window, or the desktop (null) when
// the run has none.
HWND PageOwner();

// The page that is open now, else the page owner.
HWND CurrentTopWindow();

// Marks a page as the current top-level window while it is open.
class OpenPage {
public:
    explicit OpenPage(HWND page);
    ~OpenPage();
    OpenPage(const OpenPage&) = delete;
    OpenPage& operator=(const OpenPage&) = delete;

private:
    HWND previous_;
};

// Places the centre of the window on the centre of the background window,
// or of the desktop work area when there is none.
void CentreOnRunWindow(HWND window);

// The run's large and small icons given to a window when the product asks
// for them on every window (ProductFlags bit 52).
void GiveRunIcons(HWND window);
