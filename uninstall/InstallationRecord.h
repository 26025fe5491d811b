// The uninstall record that an installation leaves, written at the end of
// the integration steps (ProductFlags bit 2): the uninstaller program and
// the product's Uninstall key, then "Uninstall.DAT".
#pragma once

// The uninstaller program in the uninstall data folder, then every value
// of the Uninstall key. Failures go to the failure summary.
void WriteUninstallerAndKey();

// "Uninstall.DAT" from what the installation recorded; a failure goes to
// the failure summary.
void WriteInstallationRecord();
