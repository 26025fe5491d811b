// The window behind the wizard: it covers the work area (or the whole
// screen), carries the taskbar caption, owns the pages and message boxes,
// and draws the look of Background(): gradient or single colour, bitmap,
// title and footer.
#pragma once

#include "core/Win32.h"

// Registers the class "ZIV Window Class" once, then creates, shows and
// activates the window; a failure is fatal.
HWND CreateBackgroundWindow(HINSTANCE instance, HWND owner, bool minimised);

// The window, or null when there is none.
HWND BackgroundWindow();

// Invalidates the whole window with erasing, after a change of its look.
void RepaintBackground();

// Brings the window back before the others (after programs were closed).
void BringBackgroundToFront();

// Minimises and destroys the window and forgets it; nothing without one.
void DestroyBackgroundWindow();
