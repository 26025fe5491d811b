// `CloseRunningPrograms`: the product's programs that are still running are
// closed before their files are replaced (installation) or removed
// (uninstallation), by the entries of the close list.
#pragma once

#include "core/Array.h"
#include "format/Script.h"

// Masks of the entries' `when` bits: the installation, the uninstaller's
// pass that closes without asking, the uninstaller's pass that asks.
constexpr int kCloseAtInstallation = 1;
constexpr int kCloseAtUninstallation = 2;
constexpr int kCloseAskingAtUninstallation = 4;

// Every top-level window not of this process is handled by the first entry
// whose `when` shares a bit with the mask and whose patterns match it:
// action 0 or 1 restores it, brings it to the front and posts WM_CLOSE or
// WM_QUIT; action 2 asks with localised string 99 (the program's name) in a
// Retry/Cancel box captioned with string `captionString` as long as the
// window exists; action 3 ends its process with exit code 0. False when the
// user chose Cancel: the caller cancels the run.
bool CloseRunningPrograms(const Array<format::AutoCloseEntry>& entries, int mask, int captionString);
