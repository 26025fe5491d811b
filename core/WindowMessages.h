// Keeping the main thread's windows alive between the steps of long work.
#pragma once

// Dispatches every window message waiting for this thread; true when one of
// them was a quit or destroy message, for waits that end early then.
bool ProcessPendingMessages();
// Waits the given time while dispatching every window message that arrives.
void ProcessMessagesFor(unsigned long ms);
