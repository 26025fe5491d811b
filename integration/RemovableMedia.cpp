/*
 * Goes by the drive type alone, so fixed and network drives give false.
 */
#include "integration/RemovableMedia.h"

#include "core/Drives.h"
#include "core/Win32.h"

bool OnRemovableMediaW(const String& path)
{
    const unsigned type = DriveTypeW(path);
    return type == DRIVE_REMOVABLE || type == DRIVE_CDROM || type == DRIVE_RAMDISK;
}
