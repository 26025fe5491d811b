/*
 * Answers questions about the drive behind a path by first reducing the path to a root the system
 * calls accept. The narrow functions only pass the result of WidePath to their wide twins, where
 * the work is done. Drive type and volume details go through RootOf and so accept UNC paths; the
 * free-space query builds its own root from the drive letter alone.
 */
#include "core/Drives.h"

#include "core/CharClass.h"
#include "core/Paths.h"
#include "core/Win32.h"

namespace {

// "X:\" for a drive path, "\\server\share\" for a UNC path, else the path.
String RootOf(const String& path)
{
    String root;
    if (IsAsciiLetter(path.AtW(0)) && path.AtW(1) == L':') {
        // The array has no terminator, so its length is passed along.
        const wchar_t drive[] = {path.AtW(0), L':', L'\\'};
        root.AssignW(drive, 3);
        return root;
    }
    if (path.AtW(0) == L'\\' && path.AtW(1) == L'\\') {
        // For \\srv\data\x the first search finds position 5 and the second 10, so the first 10
        // characters are kept and a backslash is added. Without a further separator the whole path
        // is taken.
        int share = path.FindCharW(L'\\', 2);
        int end = share < 0 ? -1 : path.FindCharW(L'\\', share + 1);
        root = end < 0 ? path : path.LeftW(end);
        EnsureTrailingSeparatorW(root);
        return root;
    }
    return path;
}

}  // namespace

bool FreeDiskSpace(const String& path, std::int64_t& free, std::int64_t& total)
{
    return FreeDiskSpaceW(WidePath(path), free, total);
}

bool FreeDiskSpaceW(const String& path, std::int64_t& free, std::int64_t& total)
{
    if (!IsAsciiLetter(path.AtW(0))) {
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    const wchar_t root[] = {path.AtW(0), L':', L'\\', 0};
    ULARGE_INTEGER available;
    ULARGE_INTEGER size;
    if (GetDiskFreeSpaceExW(root, &available, &size, nullptr)) {
        free = static_cast<std::int64_t>(available.QuadPart);
        total = static_cast<std::int64_t>(size.QuadPart);
        return true;
    }
    // Only a system without GetDiskFreeSpaceExW goes on to the cluster query; any other failure is
    // final.
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
        return false;
    DWORD sectorsPerCluster;
    DWORD bytesPerSector;
    DWORD freeClusters;
    DWORD totalClusters;
    if (!GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return false;
    // Widened before multiplying: 2,000,000 clusters of 4096 bytes are 8,192,000,000 bytes, beyond
    // 32 bits.
    std::int64_t clusterBytes = static_cast<std::int64_t>(sectorsPerCluster) * bytesPerSector;
    free = clusterBytes * freeClusters;
    total = clusterBytes * totalClusters;
    return true;
}

bool DriveExists(wchar_t letter)
{
    if (!IsAsciiLetter(letter))
        return false;
    // Setting bit 0x20 lowers the letter: C gives index 2, bit 2 of the drive mask. The letter
    // check keeps the shift within 0 to 25.
    int index = (letter | 0x20) - L'a';
    return (GetLogicalDrives() & (1u << index)) != 0;
}

unsigned DriveType(const String& path)
{
    return DriveTypeW(WidePath(path));
}
unsigned DriveTypeW(const String& path)
{
    return GetDriveTypeW(RootOf(path).DataW());
}

bool IsNetworkDrive(const String& path)
{
    return DriveType(path) == DRIVE_REMOTE;
}
bool IsNetworkDriveW(const String& path)
{
    return DriveTypeW(path) == DRIVE_REMOTE;
}
bool IsRemovableDrive(const String& path)
{
    return DriveType(path) == DRIVE_REMOVABLE;
}
bool IsRemovableDriveW(const String& path)
{
    return DriveTypeW(path) == DRIVE_REMOVABLE;
}

bool VolumeInfo(const String& path, VolumeDetails& details)
{
    return VolumeInfoW(WidePath(path), details);
}

bool VolumeInfoW(const String& path, VolumeDetails& details)
{
    wchar_t label[MAX_PATH + 1];
    wchar_t fileSystem[MAX_PATH + 1];
    if (!GetVolumeInformationW(RootOf(path).DataW(), label, MAX_PATH + 1, &details.serialNumber,
                               &details.maxComponentLength, &details.flags, fileSystem, MAX_PATH + 1))
        return false;
    // Reached only on success, so after a failure label and fileSystem keep their former texts.
    details.label.AssignW(label);
    details.fileSystem.AssignW(fileSystem);
    return true;
}
