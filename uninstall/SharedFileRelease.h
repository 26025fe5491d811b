// Counting down the product's shared files at uninstallation: each entry of
// the SharedFiles value gives back its reference under SharedDLLs, and a file
// whose count falls below 1 is unregistered and deleted, unless it is marked
// permanent.
#pragma once

#include "core/String.h"

// Decides whether a released file that exists is deleted (wide path).
using SharedFileQuestion = bool (*)(const String& path);

// sharedFiles: the narrow SharedFiles text ("\"path\";\"path^\"..."). False,
// with nothing changed, when the SharedDLLs key cannot be opened. A released
// COM server ("^") or type library (0xA9) is unregistered, under the crash
// guard, before its file is deleted.
bool ReleaseSharedFiles(const String& sharedFiles, SharedFileQuestion mayDelete);
