// The batch texts of the installation: the script's field and the lines the
// command line added for it.
#pragma once

#include "core/String.h"
#include "session/StartupSettings.h"

#include <string>

// The field with the added lines (if any) on a new line after it.
String BatchWithAdditions(const std::string& field, BatchAddition addition);
