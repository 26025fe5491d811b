#include "session/ExitRoutine.h"

#include "core/Win32.h"
#include "core/WindowMessages.h"
#include "session/InstallLog.h"

#include <ole2.h>

// The progress page, the background window, the notification request and
// its firewall exception join this sequence with the phases that create them.
void ExitEngine(int exitCode)
{
    ProcessPendingMessages();
    DiscardTemporaryLog();
    OleUninitialize();
    ExitProcess(static_cast<UINT>(exitCode));
}
