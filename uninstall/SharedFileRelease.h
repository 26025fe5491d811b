// Counting down the product's shared files at uninstallation: each entry of
// the SharedFiles value gives back its reference under SharedDLLs, and a file
// whose count falls below 1 is deleted, unless it is marked permanent.
#pragma once

#include "core/String.h"

// SharedFiles markers, the last character of an entry.
constexpr char kSharedComServerMarker = '^';
constexpr char kSharedPermanentMarker = ' ';
constexpr char kSharedTypeLibraryMarker = '\xA9';

// Decides whether a released file that exists is deleted (wide path).
using SharedFileQuestion = bool (*)(const String& path);

// sharedFiles: the narrow SharedFiles text ("\"path\";\"path^\"..."). False,
// with nothing changed, when the SharedDLLs key cannot be opened. Released
// COM servers and type libraries are deleted like any other file: their
// unregistration is not part of this step.
bool ReleaseSharedFiles(const String& sharedFiles, SharedFileQuestion mayDelete);
