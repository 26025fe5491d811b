// The fatal path: one message through the installed handler, then the
// process ends with exit code 1. A failure inside a handler does not show
// a second message.
#pragma once

using FatalMessageHandler = void (*)(const char* message);
using WideFatalMessageHandler = void (*)(const wchar_t* message);

// printf-style; the message is cut to 4095 characters.
[[noreturn]] void FatalError(const char* format, ...);

// Wide twin of FatalError, shown through the wide handler (or, when only a
// narrow handler is installed, through that one in the ANSI code page).
[[noreturn]] void FatalErrorW(const wchar_t* format, ...);

// "Internal Fatal Error\r\nModule: <module>\r\nLine: <line>".
[[noreturn]] void InternalFatalError(const char* module, int line);

// A null handler means no message at all.
void SetFatalMessageHandler(FatalMessageHandler handler);
void SetWideFatalMessageHandler(WideFatalMessageHandler handler);

// The program's name for fatal captions and the crash report; the text must
// outlive the process. Empty until set.
void SetProgramName(const char* name);
const char* ProgramName();

// Invariant checks inside the core library's two modules.
#define CORE_CHECK(condition) ((condition) ? static_cast<void>(0) : InternalFatalError("mw_core", __LINE__))
#define THREAD_CHECK(condition)                                                                              \
    ((condition) ? static_cast<void>(0) : InternalFatalError("mw_thread", __LINE__))
