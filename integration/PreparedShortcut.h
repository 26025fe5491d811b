// A shortcut entry made ready for writing: variables expanded, the "~\""
// argument form resolved, relative paths completed, everything wide, the
// name settled and the link flags chosen.
#pragma once

#include "core/String.h"
#include "session/InstallationLists.h"

struct PreparedShortcut {
    String target;
    String arguments;
    String workingDir;
    String icon;
    String name;         // wide, the link's file name (with sub-folders)
    String displayName;  // the name in the ANSI code page, for the log
    int flags = 0;       // LinkAllUsers, LinkMinimised, LinkMaximised
};

PreparedShortcut PrepareShortcut(const ShortcutEntry& entry);
