// `EditSearchPath`: the installation folder in the "Path" value of the
// system environment (ProductFlags bit 12), added at installation and taken
// out again by the uninstaller. The whole value is read and written at any
// length, as REG_EXPAND_SZ, so the variables in it stay unexpanded. A change
// is announced to running programs ("Environment"), so that programs
// started afterwards see it without a new logon.
#pragma once

#include "core/String.h"

// Nothing happens when the Environment key cannot be opened (it is never
// created) or "Path" is missing or empty. No message in any case.
void EditSearchPath(const String& folderW, bool add);
