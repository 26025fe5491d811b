#include "engine/FileInstaller.h"

#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "engine/CorruptInstaller.h"
#include "engine/FileKinds.h"
#include "engine/FileWriter.h"
#include "engine/InstallLog.h"
#include "engine/InstallSettings.h"
#include "engine/InstallationLists.h"
#include "engine/LogPath.h"
#include "engine/OverwriteRules.h"
#include "engine/SequenceState.h"
#include "engine/TargetPath.h"
#include "engine/UninstallEntries.h"
#include "ui/StringTable.h"

namespace {

constexpr int kKindOutsideTable = 110;
constexpr int kDirectoryNotCreatedText = 25;
constexpr int kUtf8CodePage = 65001;

String Narrow(const std::string& text)
{
    return String(text.data(), static_cast<int>(text.size()));
}

// The record's file name under the narrow-text convention.
String RecordFileName(const format::FileRecordFields& record)
{
    return NarrowPath(FileNamePartW(WidePath(Narrow(record.name))));
}

void AddFont(const format::FileRecordFields& record)
{
    InstallationLists().productFonts.AppendFormat("\"%s\" \"%s\" ", record.label.c_str(),
                                                  RecordFileName(record).Data());
}

void AddSharedFile(const format::FileRecordFields& record, const String& target)
{
    FileInstallationLists& lists = InstallationLists();
    String entry = NarrowPath(target);
    if ((record.fileFlags & file_flag::KeepAtUninstall) || record.kind == file_kind::System)
        entry.AppendChar(' ');
    else if (record.kind == file_kind::ComServer)
        entry.AppendChar('^');
    else if (record.kind == file_kind::TypeLibrary)
        entry.AppendChar('\xA9');
    lists.sharedFiles.AddCopy(entry);
    if (record.kind == file_kind::ComServer)
        lists.comServers.AddCopy(target);
    else if (record.kind == file_kind::TypeLibrary)
        lists.typeLibraries.AddCopy(target);
}

void AddShortcut(const format::FileRecordFields& record, const String& target)
{
    ShortcutEntry shortcut;
    shortcut.desktop = (record.fileFlags & file_flag::Desktop) != 0;
    shortcut.startMenu = (record.fileFlags & file_flag::StartMenu) != 0;
    shortcut.startup = record.kind == file_kind::StartupProgram;
    shortcut.keep = (record.fileFlags & file_flag::KeepAtUninstall) != 0;
    shortcut.target = target;
    String::MultiToWide(record.label.data(), static_cast<int>(record.label.size()), shortcut.name,
                        kUtf8CodePage);
    shortcut.icon = Narrow(record.shortcutIcon);
    shortcut.arguments = Narrow(record.shortcutArguments);
    shortcut.workingDir = Narrow(record.shortcutWorkingDirectory);
    InstallationLists().shortcuts.AddCopy(shortcut);
}

// A file (not a folder) stands where the directory or one of its parents
// should be.
bool FileBlocksDirectory(String directory)
{
    while (directory.LengthW() > 3) {
        const DWORD attributes = GetFileAttributesW(directory.DataW());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        directory = DirectoryPartW(directory);
    }
    return false;
}

// Localised string 25, the directory, the reason and the file. The string
// table's text names the directory and the reason itself where it holds two
// "%s"; they are put in as text, never used as a format.
String DirectoryFailureText(const String& directory, const String& reason, const String& target)
{
    String text = NarrowText(kDirectoryNotCreatedText);
    const int first = text.Find("%s");
    const int second = first < 0 ? -1 : text.Find("%s", first + 2);
    if (second >= 0) {
        text.Replace(second, 2, reason.Data(), reason.Length());
        text.Replace(first, 2, directory.Data(), directory.Length());
    } else {
        text.AppendAll(" ", directory.Data(), "\r\n", reason.Data(), nullptr);
    }
    text.AppendAll("\r\n\r\nNot installed: ", target.Data(), "\r\n\r\n", nullptr);
    return text;
}

bool CreateTargetDirectory(const String& directory, const String& target)
{
    if (CreateDirectoryTreeW(directory))
        return true;
    const DWORD error = GetLastError();
    const String reason = FileBlocksDirectory(directory)
                              ? String("Cannot create directory because there is a file with the same name.")
                              : SystemErrorText(error);
    AddFailureText(DirectoryFailureText(NarrowLogPath(directory), reason, NarrowLogPath(target)).Data());
    return false;
}

void AfterWriting(const format::FileRecordFields& record, const String& target)
{
    if (Installation().script.productFlags & file_product_flag::LogFileDetails) {
        String detail = NarrowLogPath(FileNamePartW(WidePath(Narrow(record.name))));
        detail.Append(" >>> ");
        detail.Append(NarrowLogPath(target));
        LogLine(detail.Data());
    }
    // What a written font, package or applet needs at once (registering the
    // font, installing the package, registering the applet) is the component
    // registration's step and is not taken here; drivers wait for it in
    // their list.
    if (record.kind == file_kind::Driver)
        InstallationLists().drivers.AddCopy(target);
    String key = target;
    key.ToLowerW();
    InstallationLists().installedFiles.Set(key, true);
}

}  // namespace

void InstallFileRecord(const format::FileRecordFields& record, format::RecordContent& content)
{
    if (!IsKnownFileKind(record.kind))
        CorruptInstaller(kKindOutsideTable);

    const FileTarget target = TargetPathOf(record);
    if (target.inKindBaseFolder && record.kind == file_kind::Font &&
        !(record.fileFlags & file_flag::KeepAtUninstall))
        AddFont(record);
    if (IsSharedFileKind(record.kind))
        AddSharedFile(record, target.path);

    const bool exists = FileExistsW(target.path);
    if (!OverwriteRuleAllows(record, target.path, exists))
        return;
    if (exists && !ReplacesExistingFile(record, target.path))
        return;

    if ((record.kind == file_kind::Ordinary && record.hasShortcutIcon()) ||
        record.kind == file_kind::StartupProgram)
        AddShortcut(record, target.path);

    const String directory = DirectoryPartW(target.path);
    String installDir = Sequence().installDir;
    StripTrailingSeparatorW(installDir);
    if (target.directoryFromTargetFolder && !SamePathW(directory, installDir)) {
        if (!CreateTargetDirectory(directory, target.path))
            return;
        RecordDirectoryForUninstall(record, directory);
    }
    RecordTargetForUninstall(record, target.path);

    bool waitsForRestart = false;
    if (WriteFileContent(target.path, content, record.dateTime, record.attributes, exists, waitsForRestart))
        AfterWriting(record, target.path);
}
