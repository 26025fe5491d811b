#include "engine/ExitRoutine.h"

#include "core/Win32.h"
#include "engine/InstallLog.h"

#include <ole2.h>

namespace {

void ProcessPendingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

// The progress page, the background window, the notification request and
// its firewall exception join this sequence with the phases that create them.
void ExitEngine(int exitCode)
{
    ProcessPendingMessages();
    DiscardTemporaryLog();
    OleUninitialize();
    ExitProcess(static_cast<UINT>(exitCode));
}
