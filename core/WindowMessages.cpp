#include "core/WindowMessages.h"

#include "core/Ticks.h"

namespace {

HWND modelessDialog = nullptr;
bool stopRequested = false;

}  // namespace

void ProcessPendingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            stopRequested = true;
            continue;
        }
        if (modelessDialog && IsDialogMessageW(modelessDialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ProcessMessagesFor(unsigned long ms)
{
    const std::uint32_t start = GetTickCount();
    for (;;) {
        ProcessPendingMessages();
        const std::uint32_t elapsed = ElapsedMs(start);
        if (elapsed >= ms)
            return;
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
