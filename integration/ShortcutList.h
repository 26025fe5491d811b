// The shortcut step of the installation: every entry of the shortcut list
// written where it asks (desktop or desktop folder, Start menu, Startup,
// another folder), logged and recorded for the uninstaller.
#pragma once

void ProcessShortcutList();
