/*
 * Removes folders from the inside out: the list is sorted by path length, and each folder is then
 * walked upwards until a removal fails or the boundary is reached.
 */
#include "uninstall/FolderRemoval.h"

#include "core/Folders.h"
#include "core/Paths.h"

namespace {

constexpr int kRecordedFolderLevels = 50;

int LongestFirst(const String& a, const String& b)
{
    // Negative when a is longer: lengths 20 and 12 give 12 - 20 = -8, which puts a first.
    return b.LengthW() - a.LengthW();
}

}  // namespace

void RemoveFolderUpwards(const String& folder, int levels, const String& boundary)
{
    String current = folder;
    StripTrailingSeparatorW(current);
    for (int i = 0; i < levels && !current.IsEmpty(); ++i) {
        // Tested before the removal, so that the boundary stays even when it is empty.
        if (!boundary.IsEmpty() && SamePathW(current, boundary))
            return;
        if (!RemoveDirectoryW(current))
            return;
        const String parent = DirectoryPartW(current);
        // A parent that is no shorter means the walk can get no higher.
        if (parent.LengthW() >= current.LengthW())
            return;
        current = parent;
        StripTrailingSeparatorW(current);
    }
}

void RemoveRecordedFolders(Array<String>& folders, const String& installDir,
                           void (*shown)(const String& folder))
{
    folders.Sort(LongestFirst);
    String boundary = installDir;
    StripTrailingSeparatorW(boundary);
    for (int i = 0; i < folders.Count(); ++i) {
        if (shown)
            shown(folders.At(i));
        RemoveFolderUpwards(folders.At(i), kRecordedFolderLevels, boundary);
    }
}
