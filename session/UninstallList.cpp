/*
 * Collects the uninstall list as one narrow text, with a set of the folders already recorded
 * beside it. RecordFileListItem adds to both, and RecordedFolders reads the folders back out of
 * the text. Both must be emptied together, because a key left in the set would make a later record
 * of that folder fail.
 */
#include "session/UninstallList.h"

#include "core/List.h"
#include "core/Paths.h"

namespace {

constexpr int kShortestRecordedPath = 4;
constexpr int kFolderBuckets = 40;

struct FileList {
    String lines;
    List<String, bool> folders{kFolderBuckets};
};

FileList& Recorded()
{
    static FileList list;
    return list;
}

}  // namespace

bool RecordFileListItem(const String& path, FileListItem kind)
{
    if (path.LengthW() < kShortestRecordedPath)
        return false;
    FileList& list = Recorded();
    if (kind == FileListItem::Folder) {
        // The lower-case key serves the lookup only; the line below keeps the path's own letter
        // case.
        String key = path;
        key.ToLowerW();
        if (list.folders.Lookup(key) != nullptr)
            return false;
        list.folders.Set(key, true);
        list.lines.AppendChar('~');
    } else if (kind == FileListItem::RegistryValue) {
        list.lines.AppendChar('!');
    }
    list.lines.Append(NarrowPath(path));
    list.lines.Append("\r\n", 2);
    return true;
}

const String& UninstallFileList()
{
    return Recorded().lines;
}

Array<String> RecordedFolders()
{
    Array<String> lines;
    Recorded().lines.Split(lines, "\r\n");
    Array<String> folders;
    for (int i = 0; i < lines.Count(); ++i)
        if (lines.At(i).At(0) == '~')
            folders.AddCopy(WidePath(lines.At(i).Mid(1)));
    return folders;
}

void ClearUninstallFileList()
{
    FileList& list = Recorded();
    list.lines.Free();
    list.folders.Clear();
}
