// The sequence's step before the installation directory is settled: the
// product's running programs named by the script's close list are closed.
#pragma once

// Nothing for an empty list. Cancel in a Retry/Cancel question cancels the
// installation; otherwise the engine waits 333 ms, keeping its windows alive.
void CloseProgramsBeforeInstalling();
