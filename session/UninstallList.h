// The uninstall file list that the installation builds while it runs: one
// narrow line per created item, in the order recorded, for "Uninstall.DAT".
#pragma once

#include "core/Array.h"
#include "core/String.h"

enum class FileListItem {
    File = 0,           // the path alone
    Folder = 1,         // "~" and the path; each folder once
    RegistryValue = 2,  // "!" and the path
};

// Appends the line for a wide path (narrow-text convention). False, and
// nothing recorded, for a path of three characters or fewer and for a folder
// recorded before (letter case ignored).
bool RecordFileListItem(const String& path, FileListItem kind);

// The lines, each ending in "\r\n".
const String& UninstallFileList();
// The recorded folders (wide), in the order recorded.
Array<String> RecordedFolders();
// Empties the list and the set of recorded folders.
void ClearUninstallFileList();
