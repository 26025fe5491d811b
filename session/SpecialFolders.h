// Special folders of the running system. Each comes from a chain of
// sources, the first non-empty one winning: the shell's folder query by
// CSIDL, the known-folder query, a value under "Shell Folders" (HKCU for
// per-user folders, HKLM for all-users ones), a value under HKLM
// "Software\Microsoft\Windows\CurrentVersion", an environment variable,
// and a fixed fallback. All texts are wide.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

struct FolderChain {
    int csidl;                           // -1: not asked
    const GUID* knownFolder;             // null: not asked
    HKEY shellFolderRoot;                // with shellFolderValue
    const wchar_t* shellFolderValue;     // value under "...\Explorer\Shell Folders"
    const wchar_t* currentVersionValue;  // value under HKLM "...\CurrentVersion"
    const wchar_t* environment;          // environment variable
    String (*fallback)();                // null: empty
};

String ResolveFolder(const FolderChain& chain);

// The sources one by one, for chains whose later steps are computed.
String ShellFolderByCsidl(int csidl);
String KnownFolder(const GUID& id);
// A registry value; one longer than 3 characters loses its trailing backslash.
String FolderFromRegistry(HKEY root, const wchar_t* subKey, const wchar_t* value);
String ShellFolderValue(HKEY root, const wchar_t* value);
String CurrentVersionValue(const wchar_t* value);

// The Windows folder joined with a name.
String InWindowsFolder(const wchar_t* name);
// dir + "\" + name (no doubled backslash).
String JoinFolder(const String& dir, const wchar_t* name);
// The folder that holds a path ("C:\a\b" -> "C:\a").
String ParentFolder(const String& path);
