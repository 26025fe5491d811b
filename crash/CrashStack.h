// A stack of the crash handler's own, for reporting a stack overflow: the
// faulting thread's stack has only a few hundred bytes left by then.
#pragma once

#include "core/Win32.h"

// Reserves the crash stack once; later calls keep it.
void ReserveCrashStack();

// Runs filter on the crash stack, committed now, and returns its answer,
// with the thread's stack bounds pointing at that stack meanwhile (the
// system checks handler frames against them). Without a crash stack, or
// while another thread uses it, filter runs where it is.
LONG RunOnCrashStack(LONG (*filter)(EXCEPTION_POINTERS*), EXCEPTION_POINTERS* pointers);
