// The call stack of a faulting thread, walked with the system's debugging
// library: one line per frame with the frame pointer, the program counter,
// the module and, where the library knows it, the symbol.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// Appends up to 100 lines; nothing when the debugging library is missing.
void WriteCallStack(const CONTEXT& context, String& sink);
