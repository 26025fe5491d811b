// The progress page: a modeless page beside the work of an installation or
// an uninstallation, with a heading, the bar and one status line. The work
// runs on the same thread and keeps the page alive by pumping between its
// steps; the status line and the bar (ui/StatusLine.h, ui/ProgressBar.h)
// show their changes on it.
#pragma once

#include "core/String.h"

enum class ProgressRun { Installation, Uninstallation };

// Opens the page when the product asks for it (ProductFlags bit 51) outside
// automatic mode; otherwise nothing. The installation's page takes its
// layout and position from the script; the uninstallation's is the banner
// layout, centred, with Cancel disabled. `cancel` is what Yes to the Cancel
// question starts; it does not return.
void ShowProgress(ProgressRun run, void (*cancel)());
// Destroys the page; nothing without one. The exit routine calls it too.
void CloseProgress();
// Greys Cancel for the rest of the page's life.
void DisableProgressCancel();

bool ProgressPageOpen();
// The status line's text and the bar's position (0-100, posted to the bar)
// on the page; nothing without one.
void ShowProgressText(const String& textW);
void ShowProgressPosition(int percent);

// Dispatches every waiting message; true when a quit or destroy message was
// among them, the page was destroyed meanwhile, or the stop flag of the
// process is set.
bool Pump();
// Between two steps of the work. With the page, Pump. Without one, the
// run's other windows get their messages at most every 50 ms, so that a
// step costs no more than a look at the clock.
void PumpBetweenSteps();
