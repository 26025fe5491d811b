// Shell link files (".lnk"): one link, and the desktop and Start-menu forms
// that place it in the shell's folders. All texts are wide.
#pragma once

#include "core/String.h"

// Link flags.
constexpr int LinkAllUsers = 0x1;  // the common folders (not used by CreateLink itself)
constexpr int LinkMinimised = 0x2;
constexpr int LinkMaximised = 0x4;

// Writes one link. An empty icon shows the target's own icon. ".LNK" is
// appended when the path holds no ".lnk" in any letter case; finalPath
// receives the path written. Missing folders of the link are created. On
// failure the thread's error code tells why.
bool CreateLink(const String& linkPath, const String& target, const String& arguments,
                const String& workingDir, const String& icon, int flags, String& finalPath);

// The desktop (common with LinkAllUsers) + "\" + name; always a normal window.
bool CreateDesktopLink(const String& name, const String& target, const String& arguments,
                       const String& workingDir, const String& icon, int flags, String& path);

// The Start menu's Programs folder (common with LinkAllUsers) + "\" + name.
// On Windows 95 and 98 an all-users link gets a second copy under the user's
// Programs folder when that differs; secondPath stays empty otherwise.
bool CreateStartMenuLink(const String& name, const String& target, const String& arguments,
                         const String& workingDir, const String& icon, int flags, String& path,
                         String& secondPath);
