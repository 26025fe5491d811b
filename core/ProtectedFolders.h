// The folders that a tree deletion may walk, and those it must never remove.
#pragma once

#include "core/String.h"

// The one form of a UTF-16 path that a tree deletion works on: any "\\?\" or
// "\\.\" prefix removed ("\\?\UNC\server" becomes "\\server"), '/' read as
// '\', relative parts resolved, without a trailing '\'. Empty, with the last
// error ERROR_BAD_PATHNAME, for a relative path (".." or "C:name"), a drive
// root or a share root ("\\server\share") in any spelling.
String TreeDeletionPath(const String& path);

// Whether the UTF-16 path names the Windows, system, 32-bit or 64-bit
// program-files or common-files folder or the user's profile folder. The
// comparison ignores case and a trailing '\', and is made on the full long
// form of the path as TreeDeletionPath gives it, so that "C:\Windows\.",
// "\\?\c:\windows\" or an 8.3 name are recognised too.
bool IsProtectedFolder(const String& path);
