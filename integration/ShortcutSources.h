// Filling the shortcut list (InstallationLists().shortcuts). The file
// installer appends the entries of the file records between the script's
// entries and the uninstaller's.
#pragma once

// The script's own list, before the files are extracted.
void AddScriptShortcuts();
// After component registration, for a product with an uninstaller: writes
// "uninstall.ico" when the script carries its icon, then the Start-menu,
// desktop and uninstall-folder shortcuts to the uninstaller that the
// product flags ask for.
void AddUninstallerShortcuts();
// The Start-menu shortcut to "Install.LOG" when the product flags ask for it.
void AddInstallLogShortcut();
