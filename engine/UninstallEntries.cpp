#include "engine/UninstallEntries.h"

#include "core/Paths.h"
#include "session/FileKinds.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"

namespace {

bool Kept(const format::FileRecordFields& record)
{
    return (record.fileFlags & file_flag::KeepAtUninstall) != 0;
}

// Strictly below the installation directory, letter case ignored.
bool InsideInstallationDirectory(const String& directory)
{
    String base = Sequence().installDir;
    StripTrailingSeparatorW(base);
    return !base.IsEmpty() && directory.LengthW() > base.LengthW() + 1 &&
           directory.AtW(base.LengthW()) == L'\\' &&
           directory.StartsWithW(base.DataW(), base.LengthW(), true);
}

}  // namespace

void RecordTargetForUninstall(const format::FileRecordFields& record, const String& target)
{
    if (Kept(record) || !IsInstallationDirectoryKind(record.kind))
        return;
    // Folders that the writer creates for a name with subfolders are the
    // installation's too; the uninstaller removes them only when empty.
    const String directory = DirectoryPartW(target);
    if (InsideInstallationDirectory(directory))
        RecordFileListItem(directory, FileListItem::Folder);
    RecordFileListItem(target, FileListItem::File);
}

void RecordDirectoryForUninstall(const format::FileRecordFields& record, const String& directory)
{
    if (Kept(record) || !(IsInstallationDirectoryKind(record.kind) || record.kind == file_kind::Shared))
        return;
    RecordFileListItem(directory, FileListItem::Folder);
}
