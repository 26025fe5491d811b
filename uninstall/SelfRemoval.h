// The uninstaller's removal of itself: a batch file in the temporary folder
// that waits until the uninstaller's executable can be deleted, then removes
// the emptied uninstall and installation folders and finally itself.
#pragma once

#include "core/String.h"

// The batch file's name in the user's temporary folder (a number follows
// "delunins" while a batch of that name exists).
constexpr const wchar_t* kSelfRemovalBatchName = L"delunins.bat";

// The wide text of the batch file (before encoding); paths outside ASCII
// appear by their short names where those are ASCII. uninstallSubdir is the
// uninstall folder relative to installDir, empty when they are one folder.
// "rd" removes only empty folders, so whatever the user left there stays.
String SelfRemovalBatchText(const String& uninstallerPath, const String& installDir,
                            const String& uninstallSubdir, const String& batchPath);

// Writes the batch file for the running program and starts it hidden in a
// new console without waiting; returns the batch file's path. When the file
// cannot be written nothing is started and the path is empty; the caller
// exits whatever happens.
String StartSelfRemoval(const String& installDir, const String& uninstallSubdir);
