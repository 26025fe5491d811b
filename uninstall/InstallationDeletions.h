// The conditional deletions of the installation: the script's entries with
// flag 0x4, run before the files are installed, each outcome logged.
#pragma once

// Patterns have their variables expanded; relative ones are taken from the
// installation directory. A file that could be deleted only at the next
// start sets the restart need (ProductFlags bit 14); one that could not even
// be scheduled goes to the failure summary.
void RunConditionalDeletions();
