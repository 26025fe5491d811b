#include "session/ExitRoutine.h"

#include "core/Thread.h"
#include "core/Win32.h"
#include "core/WindowMessages.h"
#include "session/InstallLog.h"

#include <ole2.h>

namespace {

Thread* notification = nullptr;

void JoinNotification()
{
    if (!notification)
        return;
    notification->Wait();
    notification->Release();
    notification = nullptr;
}

}  // namespace

void JoinNotificationAtExit(Thread* thread)
{
    JoinNotification();
    notification = thread;
}

// The progress page, the background window and the firewall exception of
// the notification request join this sequence with the phases that create
// them.
void ExitEngine(int exitCode)
{
    ProcessPendingMessages();
    DiscardTemporaryLog();
    JoinNotification();
    OleUninitialize();
    ExitProcess(static_cast<UINT>(exitCode));
}
