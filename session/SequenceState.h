// What the installation sequence decides while it runs: the folders it
// chose and what it found of a previous installation. Empty until the
// sequence sets a value; every later phase reads it from here.
#pragma once

#include "core/String.h"

#include <cstdint>

struct SequenceState {
    String installDir;        // wide: the installation directory
    String installDirNarrow;  // marked narrow copy
    String uninstallDir;      // wide: installDir joined with `UninstallSubdir`
    String sharedDir;         // wide: the shared folder
    String startMenuFolderW;  // wide: the chosen Start-menu folder name

    String previousLocation;                 // wide `InstallLocation`, or the value of script field 30
    bool previousInstallationFound = false;  // the previous location is an existing directory
    String oldVersion;                       // narrow `DisplayVersion` of the installation being replaced
    String previousSharedFiles;              // wide `SharedFiles` of the Uninstall key
    String previousStartMenu;                // wide `ProductStartMenu` of the Uninstall key

    // Set only when the old and the new version were compared.
    bool upgrade = false;
    bool downgrade = false;
    bool sameVersion = false;

    bool removableInstallDrive = false;
    bool estimatedSizeKnown = false;
    std::uint64_t estimatedSize = 0;  // bytes the installation needs on its drive
};

SequenceState& Sequence();
