// The system's Windows folder and the user's temporary folder.
#pragma once

#include "core/String.h"

String WindowsFolder();
String WindowsFolderW();

// Without a trailing backslash; "c:\\temp" when the system gives none.
String TempFolder();
String TempFolderW();
