/*
 * Turns a file record into the path it is written to. TargetPathOf first sorts the record's two
 * strings into a name and a folder, then takes the first rule that fits: target folder, uninstall
 * data folder, base folder of the kind. The sequence state must already hold its directories,
 * because relative paths are joined to them.
 */
#include "engine/TargetPath.h"

#include "core/Paths.h"
#include "session/FileKinds.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/Variables.h"

namespace {

String Wide(const std::string& narrow)
{
    return WidePath(String(narrow.data(), static_cast<int>(narrow.size())));
}

// An empty path gives false, which also keeps the index from becoming -1.
bool EndsWithBackslash(const String& path)
{
    return path.LengthW() > 0 && path.AtW(path.LengthW() - 1) == L'\\';
}

// An absolute path stays as it is; a relative one goes below base.
String Below(const String& base, const String& path)
{
    return IsAbsolutePathW(path) ? path : CombineW(base, path);
}

String KindBaseFolder(std::uint32_t kind)
{
    switch (kind) {
    case file_kind::Shared:
        return Sequence().sharedDir;
    case file_kind::Font:
        return VariableValue(L"FontDir");
    case file_kind::System:
    case file_kind::ComServer:
    case file_kind::TypeLibrary:
        return VariableValue(L"SystemDir");
    default:
        return Sequence().installDir;
    }
}

String FromTargetFolder(const format::FileRecordFields& record, String folder, const String& name)
{
    ExpandVariablesW(folder);
    // A variable whose value ends in a backslash, followed by the record's own, leaves two at the
    // end; one is cut.
    const int length = folder.LengthW();
    if (length >= 2 && folder.AtW(length - 1) == L'\\' && folder.AtW(length - 2) == L'\\')
        folder.EraseBackW(1);
    folder = Below(record.kind == file_kind::Shared ? Sequence().sharedDir : Sequence().installDir, folder);
    if (EndsWithBackslash(folder))
        folder.Append(FileNamePartW(name));
    return folder;
}

}  // namespace

FileTarget TargetPathOf(const format::FileRecordFields& record)
{
    String name = Wide(record.name);
    String folder = Wide(record.targetFolder);
    // Without a closing backslash the text names a file: C:\Data\a.txt replaces the name, and the
    // emptied folder sends it on to the later branches, where Below leaves an absolute path alone.
    if (!folder.IsEmpty() && !EndsWithBackslash(folder)) {
        // A full target path; its variables are expanded like a folder's.
        name = folder;
        ExpandVariablesW(name);
        folder.Free();
    }
    // Dropping the folder here makes a shared file fall through to the branches that use only its
    // name.
    if (record.kind == file_kind::Shared && !Installation().script.removableSharedPath.empty() &&
        Sequence().removableInstallDrive)
        folder.Free();

    FileTarget target;
    if (!folder.IsEmpty()) {
        target.path = FromTargetFolder(record, folder, name);
        target.directoryFromTargetFolder = true;
    } else if (record.fileFlags & file_flag::InUninstallFolder) {
        target.path = Below(Sequence().uninstallDir, name);
    } else {
        target.path = Below(KindBaseFolder(record.kind), name);
        target.inKindBaseFolder = true;
    }
    return target;
}
