// Where the product's uninstall record lives in the registry.
#pragma once

#include "core/String.h"

// "Software\Microsoft\Windows\CurrentVersion\Uninstall\<name>" below
// HKEY_LOCAL_MACHINE (wide).
String UninstallKeyPath(const String& uninstallName);
