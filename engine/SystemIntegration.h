// The integration steps after the files, in their order: the shared-file
// counts first; after the shortcuts the readme, licence and background
// copies (progress 98), the product key and the registry list, the
// associations. Component registration, firewall and search path join
// here as they are built.
#pragma once

// With an uninstall record, every shared file takes its reference count.
void CountInstalledSharedFiles();

void IntegrateWithSystem();
