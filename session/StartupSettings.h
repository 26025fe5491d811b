// Process-wide settings that start-up and the command line fill; they live
// for the whole run and are read by the later phases.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// Indices of the three batch additions of /b1, /b2 and /b3.
enum BatchAddition { PreInstallationBatch, PostInstallationBatch, InstallationExitBatch, BatchAdditionCount };

struct StartupSettings {
    String engineTitle;   // narrow
    String engineTitleW;  // wide
    HINSTANCE instance = nullptr;
    String ownPath;  // wide; empty when the module path was unusable

    bool automaticMode = false;        // /a (the script may override it)
    bool minimisedBackground = false;  // /min
    bool uninstallMode = false;        // /u
    String uninstallProduct;           // wide, from /u:"name"

    String directoryOverride;                   // wide, /d:"dir"
    String directoryOverrideNarrow;             // marked narrow copy
    String productNameOverride;                 // wide, /n:"name"
    String productNameOverrideAnsi;             // ANSI copy, "?" for unmappable characters
    String launchOnExit;                        // wide, /r:"program"
    String batchAdditions[BatchAdditionCount];  // ANSI lines of /b1, /b2, /b3

    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
};

StartupSettings& Startup();
