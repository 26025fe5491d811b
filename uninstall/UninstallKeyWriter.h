// The installation's values of the product's Uninstall key: what Windows
// lists under installed programs, the engine's own values for the
// uninstaller, the background window's look and the product-defined values.
#pragma once

#include "core/String.h"

#include <cstdint>

// What the installation knows at its end; the script's own values come
// from Installation().
struct UninstallKeyRecord {
    String uninstallName;    // wide key name
    String uninstallerPath;  // wide
    String installerPath;    // wide: the program that installed (InstallSource)
    String installDir;       // wide
    String uninstallDir;     // wide: where "product.ico" goes
    String startMenuFolder;  // wide: the chosen folder, relative to Programs
    String sharedPath;       // narrow: folder of the shared files
    String productFonts;     // narrow: "\"name\" \"file\" " per font
    String sharedFiles;      // narrow `SharedFiles`: the counted entries, quoted, ";"-separated
    std::uint64_t installedBytes = 0;
    bool backgroundBitmapLoaded = false;
    String localisedTitle;  // wide: the background title when no fixed one is set
};

// Writes every value in its order ("product.ico", when written, goes to
// the uninstall file list), then InstallLocation, InstallDate, the
// read-back of UninstallString and the installation-folder value of the
// setup script. Failures go to the failure summary; nothing stops.
void WriteUninstallKey(const UninstallKeyRecord& record);
