#include "core/WindowMessages.h"

#include "core/Ticks.h"
#include "core/Win32.h"

bool ProcessPendingMessages()
{
    bool quitSeen = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT || message.message == WM_DESTROY)
            quitSeen = true;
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
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}
