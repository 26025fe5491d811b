// Starting other programs, with optional waiting, and ending processes.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// RunProcess flags.
constexpr unsigned RunWait = 0x1;  // wait for the end, return the exit code
constexpr unsigned RunNewConsole = 0x2;
constexpr unsigned RunIdlePriority = 0x4;
constexpr unsigned RunHighPriority = 0x8;
constexpr unsigned RunHidden = 0x10;
constexpr unsigned RunMaximized = 0x20;
constexpr unsigned RunMinimized = 0x40;
constexpr unsigned RunErrorBox = 0x80;           // tell the user when it cannot start
constexpr unsigned RunDispatchMessages = 0x100;  // keep this thread's windows alive while waiting
constexpr unsigned RunInheritHandles = 0x200;
constexpr unsigned RunInProgramFolder = 0x800;  // no folder given: the program's own folder

// RunProcess results besides an exit code.
constexpr unsigned RunNotStarted = 0x80000000u;
constexpr unsigned RunNoExitCode = 0x80000001u;

// Starts a wide command line (no separate application name) in a wide
// folder (empty: the caller's current folder). Without RunWait the result is
// RunNoExitCode once the process has started.
unsigned RunProcess(const String& commandLine, unsigned flags, const String& folder = String());

// A null process means the current one.
bool TerminateProcessOf(HANDLE process, unsigned exitCode);
