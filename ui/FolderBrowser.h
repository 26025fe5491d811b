// The shell's folder browser, restricted to file-system folders, in the new
// dialog style.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

struct FolderBrowsing {
    String title;                 // wide
    String initial;               // wide: the folder selected at first
    int rootCsidl = 0;            // CSIDL_DESKTOP, CSIDL_DRIVES, CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS
    bool relativeToRoot = false;  // the result without the root folder's path
    bool shareable = true;
    bool editBox = false;
};

// True when a folder was chosen; `chosen` gets its path.
bool BrowseForFolder(HWND owner, const FolderBrowsing& browsing, String& chosen);
