// COM servers (kind 7): self-registration through regsvr32, or in this
// process through the server's own exports when regsvr32 fails.
#pragma once

#include "core/String.h"

// Registers the server at the wide path. regsvr32Code receives regsvr32's
// exit code (0x80000000 when it could not start). True when regsvr32
// succeeded, or else the server's DllRegisterServer did.
bool RegisterComServer(const String& path, unsigned& regsvr32Code);

// "regsvr32 /s /u"; when that fails, the server's DllUnregisterServer if it
// has one. Faults are the caller's to guard.
void UnregisterComServer(const String& path);
