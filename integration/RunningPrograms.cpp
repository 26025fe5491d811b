/*
 * Closes the product's running programs by testing top-level windows against the close list. The
 * entries that share a bit with the mask are converted to wide text once. The windows are then
 * gathered into a vector, and only when the enumeration has ended is each one matched and acted
 * on, so message boxes and closing windows cannot disturb it. The first matching entry decides
 * what happens to a window, and a Cancel in the asking action ends the whole pass.
 */
#include "integration/RunningPrograms.h"

#include "core/Win32.h"
#include "integration/WindowPattern.h"
#include "session/LocalisedFormat.h"
#include "session/ScriptText.h"
#include "session/StringTable.h"

#include <vector>

namespace {

constexpr int kCloseQuestion = 99;

enum CloseAction : unsigned char { kPostClose = 0, kPostQuit = 1, kAskUser = 2, kEndProcess = 3 };

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

String ClassOf(HWND window)
{
    // A class name has at most 256 characters, so 257 units hold it with its terminator; a failed
    // call returns 0 and gives an empty string.
    wchar_t name[257] = {};
    const int length = GetClassNameW(window, name, 257);
    return String(name, length > 0 ? length : 0);
}

String TitleOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    String title;
    if (length <= 0)
        return title;
    // One extra unit takes the terminator. The second call cuts the string to what was really
    // copied, which may be less than announced.
    title.SetLengthW(length + 1);
    title.SetLengthW(GetWindowTextW(window, title.PtrAtW(0), length + 1));
    return title;
}

struct WideEntry {
    String windowClass;
    String windowTitle;
    String programName;
    unsigned char action;
};

void BringToFront(HWND window)
{
    // SetForegroundWindow alone would leave a minimised window minimised.
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void EndProcessOf(HWND window)
{
    // The id stays 0 when the window has already gone; OpenProcess fails for 0, so nothing is
    // ended.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId)) {
        TerminateProcess(process, 0);
        CloseHandle(process);
    }
}

bool AskUntilClosed(HWND window, const WideEntry& entry, int captionString)
{
    const String question = LocalisedFormat(kCloseQuestion, {entry.programName.DataW()});
    const String caption = Text(captionString);
    // The window is tested before each box, so one that has closed by itself raises no question,
    // and Retry simply tests again.
    while (IsWindow(window)) {
        if (MessageBoxW(nullptr, question.DataW(), caption.DataW(), MB_RETRYCANCEL | MB_ICONWARNING) ==
            IDCANCEL)
            return false;
    }
    return true;
}

bool Handle(HWND window, const WideEntry& entry, int captionString)
{
    switch (entry.action) {
    case kPostClose:
    case kPostQuit:
        BringToFront(window);
        // Posting returns at once, so true here means the request was queued, not that the window
        // is gone.
        PostMessageW(window, entry.action == kPostClose ? WM_CLOSE : WM_QUIT, 0, 0);
        return true;
    case kAskUser:
        return AskUntilClosed(window, entry, captionString);
    case kEndProcess:
        EndProcessOf(window);
        return true;
    default:
        return true;
    }
}

}  // namespace

bool CloseRunningPrograms(const Array<format::AutoCloseEntry>& entries, int mask, int captionString)
{
    std::vector<WideEntry> selected;
    for (const format::AutoCloseEntry& entry : entries) {
        // With mask 4, an entry with bits 6 is taken (6 & 4 = 4) and one with bits 1 is left out
        // (1 & 4 = 0).
        if (entry.when & mask)
            selected.push_back({WideOfMarked(entry.windowClass), WideOfMarked(entry.windowTitle),
                                WideOfMarked(entry.programName), entry.action});
    }
    if (selected.empty())
        return true;

    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    const DWORD ownProcess = GetCurrentProcessId();
    for (HWND window : windows) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == ownProcess)
            continue;
        const String windowClass = ClassOf(window);
        const String title = TitleOf(window);
        for (const WideEntry& entry : selected) {
            if (!WindowMatchesPatterns(entry.windowClass, entry.windowTitle, windowClass, title))
                continue;
            if (!Handle(window, entry, captionString))
                return false;
            break;
        }
    }
    return true;
}
