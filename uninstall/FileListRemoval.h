// The uninstallation's pass over the record's file list: files are deleted,
// registry values ("!") removed and folders ("~") collected for later.
#pragma once

#include "core/Array.h"
#include "core/List.h"
#include "core/String.h"
#include "core/Win32.h"

struct FileListRemoval {
    List<String, bool> deleted;  // lower-case wide paths of the files deleted
    Array<String> folders;       // wide recorded folders
    String errors;               // wide: string 58, a space and the path per file that stayed
};

// Told before each file is deleted: its wide path and how many of the
// list's lines are done so far.
using FileRemovalProgress = void (*)(const String& path, int linesDone, int lineCount);

// fileList: the record's narrow lines; on return it holds the lines of the
// files that could not be deleted, for the rewritten record. Registry
// values are deleted in the view of registryAccess. progress may be null.
void RemoveListedFiles(String& fileList, REGSAM registryAccess, FileRemovalProgress progress,
                       FileListRemoval& result);
