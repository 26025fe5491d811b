#include "session/ExitRoutine.h"

#include "core/Win32.h"
#include "core/WindowMessages.h"
#include "session/InstallLog.h"

#include <ole2.h>

namespace {

void (*g_steps[static_cast<int>(ExitStep::Count)])() = {};

void RunStep(ExitStep step)
{
    if (void (*action)() = g_steps[static_cast<int>(step)])
        action();
}

}  // namespace

void SetExitStep(ExitStep step, void (*action)())
{
    g_steps[static_cast<int>(step)] = action;
}

// The progress page and the notification request's firewall exception join
// this sequence with the phases that start them.
void ExitEngine(int exitCode)
{
    RunStep(ExitStep::DestroyBackgroundWindow);
    ProcessPendingMessages();
    DiscardTemporaryLog();
    RunStep(ExitStep::JoinNotification);
    OleUninitialize();
    ExitProcess(static_cast<UINT>(exitCode));
}
