/*
 * Ends the process after running the registered steps in a fixed order, mixed with the engine's
 * own clean-up.
 */
#include "session/ExitRoutine.h"

#include "core/Win32.h"
#include "core/WindowMessages.h"
#include "session/InstallLog.h"

#include <ole2.h>

namespace {

void (*g_steps[static_cast<int>(ExitStep::Count)])() = {};

void RunStep(ExitStep step)
{
    // A step that was never registered is null and is skipped.
    if (void (*action)() = g_steps[static_cast<int>(step)])
        action();
}

}  // namespace

void SetExitStep(ExitStep step, void (*action)())
{
    // Registering a step again replaces its earlier action.
    g_steps[static_cast<int>(step)] = action;
}

void ExitEngine(int exitCode)
{
    RunStep(ExitStep::CloseProgressPage);
    RunStep(ExitStep::DestroyBackgroundWindow);
    ProcessPendingMessages();
    DiscardTemporaryLog();
    RunStep(ExitStep::JoinNotification);
    RunStep(ExitStep::RemoveOwnFirewallException);
    OleUninitialize();
    ExitProcess(static_cast<UINT>(exitCode));
}
