// Shared-file reference counts at installation: each file of the shared
// folder or the system folder takes one reference under HKLM
// "Software\Microsoft\Windows\CurrentVersion\SharedDLLs", so that the
// uninstaller removes it only when no product holds it any more.
#pragma once

#include "core/Array.h"
#include "core/String.h"

// sharedFileList: narrow paths, each with its marker (" " never removed,
// "^" COM server, "\xA9" type library, none for a plain shared file).
// alreadyCounted: the `SharedFiles` text of the installation being replaced,
// whose entries hold their reference already. Returns the new `SharedFiles`
// text: alreadyCounted followed by every entry counted now, each quoted,
// separated by ";". When the SharedDLLs key cannot be opened, nothing is
// counted, the failure summary says so and alreadyCounted comes back.
String CountSharedFiles(Array<String>& sharedFileList, const String& alreadyCounted);
