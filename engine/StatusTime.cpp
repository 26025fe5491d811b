/*
 * Polls the clock between message pumps; automatic mode skips the wait altogether.
 */
#include "engine/StatusTime.h"

#include "core/Win32.h"
#include "session/InstallSettings.h"
#include "ui/ProgressPage.h"
#include "ui/StatusLine.h"

namespace {

constexpr DWORD kStepMs = 50;

}  // namespace

void WaitMinimumStatusTime()
{
    const InstallSettings& settings = Installation();
    if (settings.automaticMode)
        return;
    const DWORD minimum = settings.script.statusMinimumMs;
    // With a minimum of 2000 the clock ends the wait after about 40 steps; the step count is only
    // a cap.
    for (DWORD step = 0; step < minimum && GetTickCount() - StatusChangedAt() < minimum; ++step) {
        if (Pump())
            return;
        Sleep(kStepMs);
    }
}
