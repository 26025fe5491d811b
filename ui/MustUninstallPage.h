// The must-uninstall page: the previous version has to go first.
#pragma once

// 1001 (Uninstall), or 1003 (Cancel, also when the window is closed); -1
// when the page cannot be shown.
int ShowMustUninstallPage();
