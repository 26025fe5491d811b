// What the installation sequence decides while it runs: the folders it
// chose and what it found of a previous installation. Empty until the
// sequence sets a value; every later phase reads it from here.
#pragma once

#include "core/String.h"

struct SequenceState {
    String installDir;            // wide: the installation directory
    String installDirNarrow;      // marked narrow copy
    String uninstallDir;          // wide: installDir joined with `UninstallSubdir`
    String sharedDir;             // wide: the shared folder
    String startMenuFolderW;      // wide: the chosen Start-menu folder name

    bool previousInstallationFound = false;   // a previous installation directory was found
    String oldVersion;            // narrow `DisplayVersion` of the installation being replaced
};

SequenceState& Sequence();
