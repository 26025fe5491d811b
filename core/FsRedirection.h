// File-system redirection of a 32-bit process on 64-bit Windows. Both calls
// fail (false) on systems without redirection.
#pragma once

bool DisableFsRedirection(void** state);
bool RevertFsRedirection(void* state);
