// What file installation records for the steps after the files: the shared
// files with their markers, the components to register once every file is
// in place, the shortcuts requested, the fonts text, the files written
// directly and the lines the component registration leaves for the
// uninstall record. All grow in installation order for the whole run.
#pragma once

#include "core/Array.h"
#include "core/List.h"
#include "core/String.h"

// One requested shortcut, from the script's list, a file record, the
// uninstaller or the log; processed in list order by the shortcut step.
struct ShortcutEntry {
    bool desktop = false;
    bool startMenu = false;
    bool startup = false;
    bool keep = false;          // nothing is recorded for the uninstaller
    bool expandTarget = false;  // file-record entries name their final path
    bool quiet = false;         // a failure adds nothing to the failure summary
    int runMode = 0;            // 0 normal window, 1 minimised, 2 maximised
    String target;              // wide
    String name;                // wide, may hold "\" for sub-folders
    String icon;                // narrow, as stored
    String arguments;           // narrow, as stored
    String workingDir;          // narrow, as stored
    String folder;              // narrow: a further folder for the link, empty for none
};

struct FileInstallationLists {
    Array<String> sharedFiles;    // narrow paths, each with its marker
    Array<String> comServers;     // wide paths, registered after all files
    Array<String> typeLibraries;  // wide paths, registered after all files
    Array<String> drivers;        // wide INF paths, installed after all files
    Array<ShortcutEntry> shortcuts;
    String productFonts;  // `ProductFonts`: "\"name\" \"file\" " per font
    // `SharedFiles`: the entries that hold a reference count, each quoted,
    // separated by ";"; filled when the counts are taken after the files.
    String countedSharedFiles;
    bool fontsChanged = false;  // a font was registered: the font change is announced
    // Lines of the uninstall record, narrow: "[MSI]" packages to remove with
    // the product ("\"package\",level"), "[INF]" installed driver files,
    // "[Registry]" values to delete (UTF-8 value paths).
    Array<String> packageLines;
    Array<String> driverLines;
    Array<String> registryLines;
    // Lower-cased wide paths of the files written directly (not waiting for
    // a restart), for the clean-up of stale pending operations; true for a
    // file that this run created (none stood there before), which a
    // cancelled installation takes back.
    List<String, bool> installedFiles;
};

FileInstallationLists& InstallationLists();
// Empties every list, for a run that starts over.
void ClearInstallationLists();
