// Registry operations over every user hive: the hives named by the
// ProfileList key, or, when that key cannot be read, the sub-keys of
// HKEY_USERS except ".DEFAULT" and the "..._Classes" hives.
#pragma once

#include "core/RegistryKey.h"

// Called with HKEY_USERS\<SID> open; returns whether it succeeded there.
using UserHiveAction = bool (*)(RegistryKey& hive, void* context);

// True only when the action succeeded in every hive (and at least one was
// found). Hives are opened open-only with access 0x20009 plus the view bits
// of `access`.
bool ForEveryUserHive(REGSAM access, UserHiveAction action, void* context);

// Creates subPath (relative to the hive) in every user hive.
bool CreateKeyInEveryUserHive(const wchar_t* subPath, REGSAM access);

// Creates subPath in every user hive and writes the value there.
bool SetValueInEveryUserHive(const wchar_t* subPath, const wchar_t* name, DWORD type, const void* data,
                             DWORD size, REGSAM access);
