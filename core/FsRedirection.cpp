/*
 * Looks up each kernel32 function by name on its wrapper's first call and keeps the pointer, even
 * a null one, for later calls.
 */
#include "core/FsRedirection.h"

#include "core/Kernel32Function.h"

bool DisableFsRedirection(void** state)
{
    static const auto disable = Kernel32Function<BOOL(WINAPI*)(PVOID*)>("Wow64DisableWow64FsRedirection");
    return disable && disable(state);
}

bool RevertFsRedirection(void* state)
{
    // The state must be the one that the disabling call stored, passed back on the same thread.
    static const auto revert = Kernel32Function<BOOL(WINAPI*)(PVOID)>("Wow64RevertWow64FsRedirection");
    return revert && revert(state);
}
