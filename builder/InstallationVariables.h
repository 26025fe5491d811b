#pragma once
// The engine's installation variables ("%InstallDir%", ...): the names it
// replaces in paths and texts, for the check of a project's %Name% uses.
#include "builder/Diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

// The names without their percent signs, as the engine spells them.
const std::vector<std::string>& installationVariableNames();

// Warns about every %Name% in text that the engine does not replace: neither
// an installation variable nor a common Windows environment variable (those
// the target machine expands afterwards). "%%" is a literal percent sign.
void checkVariableUses(std::string_view text, const SourcePosition& where, Diagnostics& diagnostics);
