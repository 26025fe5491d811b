/*
 * Drains the thread's message queue and keeps a stop flag that, once a quit message sets it, stays
 * set. ProcessMessagesFor repeats that drain between sleeps and discards its result, so its
 * callers learn of a quit through StopRequested.
 */
#include "core/WindowMessages.h"

#include "core/Ticks.h"

namespace {

HWND modelessDialog = nullptr;
bool stopRequested = false;

}  // namespace

bool ProcessPendingMessages()
{
    bool quitSeen = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitSeen = stopRequested = true;
            continue;
        }
        if (message.message == WM_DESTROY)
            quitSeen = true;
        if (modelessDialog && IsDialogMessageW(modelessDialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return quitSeen;
}

void ProcessMessagesFor(unsigned long ms)
{
    const std::uint32_t start = GetTickCount();
    for (;;) {
        ProcessPendingMessages();
        const std::uint32_t elapsed = ElapsedMs(start);
        if (elapsed >= ms)
            return;
        // Since elapsed is below ms here, the difference cannot wrap: 250 of 1000 ms gone leaves a
        // timeout of 750.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

void SetModelessDialog(HWND dialog)
{
    modelessDialog = dialog;
}

bool StopRequested()
{
    return stopRequested;
}
