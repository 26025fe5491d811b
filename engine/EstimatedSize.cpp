/*
 * Adds up the disk space an installation will take, counting each file of the archive in whole
 * clusters of the volume that holds the target directory.
 */
#include "engine/EstimatedSize.h"

#include "core/Win32.h"
#include "session/Archive.h"
#include "session/InstallSettings.h"

namespace {

constexpr std::uint64_t kDefaultClusterSize = 4096;

std::uint64_t ClusterSize(const wchar_t* directoryW)
{
    wchar_t root[MAX_PATH + 1] = {};
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetVolumePathNameW(directoryW, root, MAX_PATH + 1) ||
        !GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return kDefaultClusterSize;
    const std::uint64_t size = std::uint64_t(sectorsPerCluster) * bytesPerSector;
    // A cluster size of zero would end in a division by zero in the rounding.
    return size ? size : kDefaultClusterSize;
}

}  // namespace

std::uint64_t EstimatedInstallationSize(const wchar_t* directoryW)
{
    const std::uint64_t cluster = ClusterSize(directoryW);
    std::uint64_t total = Archive().Uninstaller().size + Installation().script.extraDiskSpace;
    for (std::int32_t size : Archive().Header().contentSizes) {
        // Rounds up to whole clusters: with 4096, a size of 5000 gives (5000 + 4095) / 4096 = 2
        // clusters, or 8192 bytes; sizes of zero or below add nothing.
        if (size > 0)
            total += (std::uint64_t(size) + cluster - 1) / cluster * cluster;
    }
    return total;
}
