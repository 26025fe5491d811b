// Removing the folders the product created once their files are gone: each
// recorded folder and then every parent that has become empty.
#pragma once

#include "core/Array.h"
#include "core/String.h"

// Removes the empty folder (wide) and walks up while parents can be removed,
// at most `levels` folders, stopping before `boundary` (wide; empty: no
// boundary). The shell's "thumbs.db" and "desktop.ini" do not keep a folder.
void RemoveFolderUpwards(const String& folder, int levels, const String& boundary = String());

// The recorded folders (wide), longest first so that inner folders go
// before their parents, each walked up to the installation folder, which
// itself stays. shown is told each folder first (may be null).
void RemoveRecordedFolders(Array<String>& folders, const String& installDir,
                           void (*shown)(const String& folder));
