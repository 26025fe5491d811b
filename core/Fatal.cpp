/*
 * Ends the process after showing at most one formatted message. Both error functions format into a
 * stack buffer first; EnterFatalPath then sets the shared flag, calls the handler and exits. The
 * handlers are plain globals, so they must be set before the first failure that should be shown.
 */
#include "core/Fatal.h"

#include <cstdarg>

#include "core/FormatText.h"
#include "core/String.h"
#include "core/Win32.h"

namespace {

constexpr int kMaxMessage = 4096;  // 4095 characters and the terminator

FatalMessageHandler g_handler = nullptr;
WideFatalMessageHandler g_wideHandler = nullptr;
bool g_inFatal = false;
const char* g_programName = "";

// Shows the message unless the fatal path was entered before, then ends
// the process.
template <class Show>
[[noreturn]] void EnterFatalPath(Show show)
{
    if (!g_inFatal) {
        // Set before the handler runs: a handler that itself fails comes back here, skips show and
        // exits.
        g_inFatal = true;
        show();
    }
    ExitProcess(1);
}

}  // namespace

void FatalError(const char* format, ...)
{
    char message[kMaxMessage];
    va_list args;
    va_start(args, format);
    FormatTextV(message, kMaxMessage, format, args);
    // Has to come before EnterFatalPath, which does not return.
    va_end(args);
    EnterFatalPath([&] {
        if (g_handler)
            g_handler(message);
    });
}

void FatalErrorW(const wchar_t* format, ...)
{
    wchar_t message[kMaxMessage];
    va_list args;
    va_start(args, format);
    FormatTextWV(message, kMaxMessage, format, args);
    va_end(args);
    EnterFatalPath([&] {
        // The fallback works in this direction only: FatalError does not use the wide handler.
        if (g_wideHandler) {
            g_wideHandler(message);
        } else if (g_handler) {
            String narrow;
            String::WideToMulti(message, kWholeText, narrow);
            g_handler(narrow.Data());
        }
    });
}

void InternalFatalError(const char* module, int line)
{
    FatalError("Internal Fatal Error\r\nModule: %s\r\nLine: %d", module, line);
}

void SetFatalMessageHandler(FatalMessageHandler handler)
{
    g_handler = handler;
}

void SetWideFatalMessageHandler(WideFatalMessageHandler handler)
{
    g_wideHandler = handler;
}

void SetProgramName(const char* name)
{
    // Keeps the pointer, not a copy; null becomes "" so that ProgramName never returns null.
    g_programName = name ? name : "";
}

const char* ProgramName()
{
    return g_programName;
}
