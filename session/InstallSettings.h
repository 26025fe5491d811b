// The installation settings: the setup script's values as stored, and the
// process-wide values derived from them (defaults that depend on other
// fields, narrow and wide copies). Filled once by the script reader and read
// by every later phase.
#pragma once

#include "core/String.h"
#include "format/Script.h"

#include <cstdint>

struct InstallSettings {
    format::Script script;  // every field as stored

    std::uint32_t productFlags2 = 0;    // `ProductFlags2` of the archive header
    bool automaticMode = false;         // the command line's choice, or the script's override
    bool fullScreenBackground = false;  // ProductFlags bit 40

    String productName;  // ANSI, or marked UTF-8
    String productNameW;
    String description;  // field 12, default the product name
    String descriptionW;
    String version;  // field 18
    String versionW;
    String sharedPath;  // field 15, default the publisher, else the product name
    String sharedPathW;
    String startMenuFolderW;  // field 17, default the product name
    String startMenuFolder;
    String defaultDirectoryW;   // field 19 resolved: variables expanded, under program files
                                // when relative; "<master>" or a registry reference as given
    String uninstallKeyName;    // field 29, default the product name
    String masterUninstallKey;  // field 41, each default the product name
    String masterDisplayName;
    bool monoColor = false;  // bottom colour equals top colour

    // Bitness 1: the file-system redirection was switched off while the
    // script was read; a failure is reported once the bitness check passed.
    bool redirectionSwitchFailed = false;
    void* redirectionState = nullptr;  // what restoring the redirection needs
};

InstallSettings& Installation();
