// Drives and volumes: free space and thin forms of the system's drive
// queries, made on the root of the path ("X:\", or "\\server\share\").
#pragma once

#include <cstdint>

#include "core/String.h"

// Bytes available to the caller and total size of the drive of the path;
// only its drive letter is used, and a path that does not start with a letter
// fails (ERROR_BAD_PATHNAME).
bool FreeDiskSpace(const String& path, std::int64_t& free, std::int64_t& total);
bool FreeDiskSpaceW(const String& path, std::int64_t& free, std::int64_t& total);

bool DriveExists(wchar_t letter);
// A DRIVE_... value of the system.
unsigned DriveType(const String& path);
unsigned DriveTypeW(const String& path);
bool IsNetworkDrive(const String& path);
bool IsNetworkDriveW(const String& path);
bool IsRemovableDrive(const String& path);
bool IsRemovableDriveW(const String& path);

struct VolumeDetails {
    String label;       // UTF-16
    String fileSystem;  // UTF-16
    unsigned long serialNumber = 0;
    unsigned long maxComponentLength = 0;
    unsigned long flags = 0;
};

bool VolumeInfo(const String& path, VolumeDetails& details);
bool VolumeInfoW(const String& path, VolumeDetails& details);
