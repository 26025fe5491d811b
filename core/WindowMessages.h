// Keeping the main thread's windows alive between the steps of long work.
#pragma once

// Dispatches every window message waiting for this thread.
void ProcessPendingMessages();
