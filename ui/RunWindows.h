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

// Places the window by a position code within the whole screen when the
// background window is maximised, else within the work area: bits 0-1
// horizontally (1 left edge, 2 right edge, 3 centred), bits 3-4 vertically
// (8 top, 16 bottom, 24 centred); 0 leaves that direction as it is.
void PlaceByPositionCode(HWND window, unsigned code);

// The run's large and small icons given to a window when the product asks
// for them on every window (ProductFlags bit 52).
void GiveRunIcons(HWND window);
