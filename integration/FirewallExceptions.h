// The firewall step of the installation (after the associations): an
// exception for each line of the script's firewall list, and the lines to
// undo for the uninstall record's "[Firewall]" section.
#pragma once

#include "core/String.h"

// Skipped when the list is empty, and when the installation directory is on
// removable media without ProductFlags bit 2. A malformed line (other than
// four fields) ends the run as corrupt installer code 90 before anything
// is added. Every outcome is logged; a fault ends the step silently.
void AddFirewallExceptions(bool installDirRemovable);

// The lines whose last operation succeeded and that are not marked to stay,
// each with "\r\n", in list order.
const String& FirewallRecordText();
// Empties the text, for a run that starts over.
void ClearFirewallRecord();
