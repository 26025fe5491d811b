// `GrantFolderRights`: lets the ordinary users of the machine write into a
// product's folder (ProductFlags bit 50 for the installation directory,
// bit 62 for the shared folder). The built-in Users group gets modify
// rights (read, write, execute, delete), inherited by sub-folders and files;
// the rights to change permissions or owner stay with administrators, so
// that no user can take over programs that administrators run.
#pragma once

#include "core/String.h"

// Logs "Granting rights to directory \"<folder>\"...", then "OK" or
// "FAILED code <n>: <system text>" (3 for a missing folder, 1319 when the
// group's SID cannot be built, 1124 for a fault inside). Returns the code.
unsigned long GrantFolderRights(const String& folderW);

struct _ACL;
// The DACL with the Users group's inherited modify entry merged in (a
// LocalAlloc block in merged); a system error code.
unsigned long WithUsersModifyEntry(_ACL* dacl, _ACL** merged);
