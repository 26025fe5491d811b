// The named folder on the desktop that holds the product's desktop
// shortcuts, with its own icon through "Desktop.ini".
#pragma once

#include "core/String.h"

class DesktopFolder {
public:
    // name: wide, empty when the shortcuts go on the desktop itself.
    explicit DesktopFolder(const String& name) : name_(name) {}

    bool Named() const { return !name_.IsEmpty(); }
    // Built on the first call: the folder tree, its records for the
    // uninstaller and its icon. A folder that cannot be created is reported
    // in the failure summary; its path is returned all the same.
    const String& Path();

private:
    String name_;
    String path_;
    bool built_ = false;
};

// "IconFile" and "IconIndex" in the folder's "Desktop.ini", the icon
// recorded for the uninstaller, the folder made a system folder and
// Desktop.ini hidden and system.
void WriteFolderIcon(const String& folder, const String& iconFile);
