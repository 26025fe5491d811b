// The product's own registry key "Software\<name>": created in every user
// hive, then under HKEY_LOCAL_MACHINE. Only a failure under
// HKEY_LOCAL_MACHINE with a system error goes to the failure summary.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// `name` is narrow (marker convention). False when the HKEY_LOCAL_MACHINE
// key could not be created.
bool CreateProductKey(const String& name, REGSAM access);
