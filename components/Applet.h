// Control-panel applets (kind 12): registered under "Control Panel\Cpls"
// as they are written; the uninstaller deletes the value through the
// "[Registry]" line left for it.
#pragma once

#include "core/String.h"

#include <string>

// The applet at targetW under the name of its label (a narrow text under
// the marker convention), or its file name when the label is empty. The
// "Cpls" key is opened, never created; a failure reaches the failure
// summary.
void RegisterApplet(const String& targetW, const std::string& label);
