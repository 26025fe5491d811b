// The folders that a tree deletion must never remove.
#pragma once

#include "core/String.h"

// Whether the UTF-16 path names the Windows, system, 32-bit or 64-bit
// program-files or common-files folder or the user's profile folder. The
// comparison ignores case and a trailing '\', and is made on the full long
// form of the path, so that "C:\Windows\.", "c:\windows\" or an 8.3 name
// are recognised too.
bool IsProtectedFolder(const String& path);
