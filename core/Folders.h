// Creating and removing folders and whole trees. Narrow names follow the
// marker convention (core/Paths.h); the W forms take UTF-16 names.
#pragma once

#include "core/String.h"

// Creates the folder and every missing parent; true when the folder exists
// afterwards (the last error is that of the creation attempt). An empty path
// fails with ERROR_DIRECTORY.
bool CreateDirectoryTree(const String& path);
bool CreateDirectoryTreeW(const String& path);

// RemoveDirectory flag: leave the shell's "thumbs.db" and "desktop.ini" alone
// (by default a folder holding only those counts as empty and loses them
// first; beside any other entry both stay).
constexpr int RemoveKeepShellFiles = 0x1;

// Removes an empty folder. Drive roots and shorter paths are refused with
// ERROR_BAD_PATHNAME; a missing folder reports ERROR_PATH_NOT_FOUND.
bool RemoveDirectory(const String& path, int flags = 0);
bool RemoveDirectoryW(const String& path, int flags = 0);

// DeleteTree flag, besides the DeleteFile flags that apply to every file:
// dispatch pending window messages while deleting.
constexpr int DeleteTreePumpMessages = 0x400;

// Deletes a folder with everything in it. Refuses (false, nothing deleted)
// relative paths and drive or share roots in any spelling (ERROR_BAD_PATHNAME),
// and the Windows, system, program-files, common-files and user-profile
// folders (ERROR_ACCESS_DENIED); see TreeDeletionPath. A junction, at the top
// or inside, is removed as a link without walking into its target. The walk
// goes on after a failure; the result is false and the last error that of
// the first failure.
bool DeleteTree(const String& path, int flags = 0);
bool DeleteTreeW(const String& path, int flags = 0);
