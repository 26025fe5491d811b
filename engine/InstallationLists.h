// What file installation records for the steps after the files: the shared
// files with their markers, the components to register once every file is
// in place, the shortcuts the file records ask for, the fonts text and the
// files written directly. All grow in installation order for the whole run.
#pragma once

#include "core/Array.h"
#include "core/List.h"
#include "core/String.h"

// A shortcut requested by a file record, for the shortcut step.
struct ShortcutEntry {
    bool desktop = false;
    bool startMenu = false;
    bool startup = false;
    bool keep = false;
    bool expandTarget = false;   // file-record entries name their final path
    String target;               // wide
    String name;                 // wide, from the record's UTF-8 label
    String icon;                 // narrow, as stored
    String arguments;            // narrow, as stored
    String workingDir;           // narrow, as stored
};

struct FileInstallationLists {
    Array<String> sharedFiles;    // narrow paths, each with its marker
    Array<String> comServers;     // wide paths, registered after all files
    Array<String> typeLibraries;  // wide paths, registered after all files
    Array<String> drivers;        // wide INF paths, installed after all files
    Array<ShortcutEntry> shortcuts;
    String productFonts;          // `ProductFonts`: "\"name\" \"file\" " per font
    // Lower-cased wide paths of the files written directly (not waiting for
    // a restart), for the clean-up of stale pending operations.
    List<String, bool> installedFiles;
};

FileInstallationLists& InstallationLists();
// Empties every list, for a run that starts over.
void ClearInstallationLists();
