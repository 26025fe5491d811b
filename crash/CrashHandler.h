// The crash handler: the process's top-level exception filter. It leaves
// breakpoints, single steps, non-continuable follow-ups and the language
// runtime's own exceptions to the system, lets the worker threads that
// handle their own faults end quietly, and hands every other fault to the
// crash routine, once at a time. A stack overflow ends the program once it
// has been reported.
#pragma once

#include "core/Win32.h"
#include "crash/CrashRecord.h"

// Remembers the routine and installs the filter; a null routine leaves
// every fault to the system.
void InstallCrashHandler(CrashRoutine routine);

// The filter as the system calls it: EXCEPTION_EXECUTE_HANDLER (the program
// ends) or EXCEPTION_CONTINUE_SEARCH (the system's own handling).
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pointers);
