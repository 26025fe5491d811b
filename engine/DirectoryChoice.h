// Settles the installation directory: from a registry value, over the
// previous installation, or a fresh choice; then the Start-menu folder.
#pragma once

void ChooseInstallationDirectory();
