// The shortcut phase of the installation, in its fixed order: the shortcut
// list, the drive-root shortcut, the taskbar pin; then the status line
// moves on to localised string 32.
#pragma once

void CreateShortcuts();
