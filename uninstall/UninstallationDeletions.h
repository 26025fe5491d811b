// The conditional deletions of the uninstallation: the recorded entries with
// flag 0x8, run silently after the product's files are gone.
#pragma once

#include "core/Array.h"
#include "uninstall/UninstallData.h"

// Patterns are taken as at installation (variables expanded, relative ones
// from the installation directory of the sequence state). An entry stays in
// the list when it matched nothing or one of its files could neither be
// deleted nor scheduled, so that the rewritten record still names it.
// Returns whether a file was scheduled for the next start of Windows.
bool RunUninstallationDeletions(Array<FileDeletion>& entries);
