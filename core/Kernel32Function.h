// Kernel32 functions that older systems lack, looked up by name.
#pragma once

#include "core/Win32.h"

// The function, or null when this system's kernel32 does not export it.
template <class Function>
Function Kernel32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}
