// The association step of the installation: the script's file types under
// HKEY_CLASSES_ROOT (extension key, Open-with list, type key with its
// description, icon and verb command), each replaced default value backed
// up for the uninstaller, each entry recorded in the "[Associations]" text
// (integration/AssociationRecord.h).
#pragma once

// Skipped when the list is empty, and when the installation directory is on
// removable media and ProductFlags2 bit 17 is set. A fault inside the loop
// ends the step with "Crashed while installing associations.".
void RegisterAssociations(bool installDirRemovable);
