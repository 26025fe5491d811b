// Keeping the main thread's windows alive between the steps of long work.
#pragma once

#include "core/Win32.h"

// Dispatches every window message waiting for this thread; true when one of
// them was a quit or destroy message, for waits that end early then.
// Keyboard input of the modeless dialog (below) goes through the dialog
// manager; a quit message also sets the stop flag.
bool ProcessPendingMessages();
// Waits the given time while dispatching every window message that arrives.
void ProcessMessagesFor(unsigned long ms);

// The one modeless dialog of the thread while it is open (null: none).
void SetModelessDialog(HWND dialog);

// The stop flag of the process: a quit message has been taken from the
// queue, so the work should end as soon as it can.
bool StopRequested();
