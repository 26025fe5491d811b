/*
 * Takes one file record from its target path to the written file. InstallFileRecord works out the
 * target, lists fonts and shared files, asks the overwrite rule and then the comparison with the
 * existing file, and only after both agree adds shortcuts, creates the directory, notes the
 * uninstall entries and writes the content. AfterWriting then does what depends on a successful
 * write: log line, driver list, component registration and the list of installed files. The
 * helpers share no state of their own; what later steps need goes into InstallationLists().
 */
#include "engine/FileInstaller.h"

#include "components/ComponentRegistration.h"
#include "components/SharedFileEntry.h"
#include "core/FileErrors.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "engine/OverwriteRules.h"
#include "engine/TargetExistence.h"
#include "engine/TargetPath.h"
#include "engine/UninstallEntries.h"
#include "format/ProductFlags.h"
#include "session/CorruptInstaller.h"
#include "session/FileKinds.h"
#include "session/FileWriter.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kKindOutsideTable = 110;
constexpr double kInstalledFilesLoad = 2.0;    // entries per bucket before it grows
constexpr double kInstalledFilesGrowth = 2.0;  // buckets per entry after
constexpr int kDirectoryNotCreatedText = 25;
constexpr int kUtf8CodePage = 65001;
constexpr int kFirstFileProgress = 28;
constexpr int kFilesProgressSpan = 62;
constexpr int kInstallingStatus = 54;
// A record of this name never shows its path on the status line.
constexpr char kUnnamedOnStatusLine[] = "b/0@+";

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
    // The permanent marker wins over the kind: a COM server flagged KeepAtUninstall gets
    // kSharedPermanentMarker, yet still joins comServers below, because that choice looks at the
    // kind alone.
    char marker = 0;
    if ((record.fileFlags & file_flag::KeepAtUninstall) || record.kind == file_kind::System)
        marker = kSharedPermanentMarker;
    else if (record.kind == file_kind::ComServer)
        marker = kSharedComServerMarker;
    else if (record.kind == file_kind::TypeLibrary)
        marker = kSharedTypeLibraryMarker;
    lists.sharedFiles.AddCopy(SharedFileEntryText(target, marker));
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
    // Climbs until something exists. With a file at C:\A and C:\A\B\C wanted, the lookups of
    // C:\A\B\C and C:\A\B fail, and C:\A settles the answer as true. The climb stops at three
    // characters, the length of a drive root such as C:\.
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
        // The later placeholder is filled first: replacing the earlier one would move the text
        // behind it and make the offset in second wrong. A "%s" inside the directory or reason is
        // not searched for again.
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
    // Fetched at once, because FileBlocksDirectory makes system calls of its own that can change
    // the last error.
    const DWORD error = GetLastError();
    const String reason = FileBlocksDirectory(directory)
                              ? String("Cannot create directory because there is a file with the same name.")
                              : SystemErrorText(error);
    AddFailureText(DirectoryFailureText(AnsiOfWide(directory), reason, AnsiOfWide(target)).Data());
    return false;
}

void ShowOnStatusLine(const format::FileRecordFields& record, const String& target)
{
    if ((Installation().script.productFlags & format::product_flag::NoPathsOnStatusLine) ||
        record.name == kUnnamedOnStatusLine)
        SetStatus(kInstallingStatus);
    else
        SetDetail(target);
}

// Called only when WriteFileContent has reported success, so a file that was skipped or failed is
// neither logged here nor registered.
void AfterWriting(const format::FileRecordFields& record, const String& target, bool existed)
{
    if (Installation().script.productFlags & format::product_flag::DetailedLog) {
        String detail = AnsiOfWide(FileNamePartW(WidePath(Narrow(record.name))));
        detail.Append(" >>> ");
        detail.Append(AnsiOfWide(target));
        LogLine(detail.Data());
    }
    // Drivers wait in their list for the registration after all files.
    if (record.kind == file_kind::Driver)
        InstallationLists().drivers.AddCopy(target);
    RegisterWrittenComponent(record, target);
    // Lower-casing gives two records whose paths differ only in case the same entry.
    String key = target;
    key.ToLowerW();
    // The set grows with the product: its buckets follow, so that a product
    // of many files does not look each one up along one long chain.
    List<String, bool>& installed = InstallationLists().installedFiles;
    // True marks a file that was not there before, false one that was. If a later record writes
    // the same new file again, existed is true by then, but the entry already made keeps its true,
    // so the file still counts as new to this run.
    if (!existed)
        installed.Set(key, true);
    else if (!installed.Lookup(key))
        installed.Set(key, false);
    installed.GrowIfLoaded(kInstalledFilesLoad, kInstalledFilesGrowth);
}

}  // namespace

void InstallFileRecord(const format::FileRecordFields& record, format::RecordContent& content, int index,
                       int count)
{
    // Multiplies before dividing, since these are integers: for index 5 of 10 the bar shows 28 +
    // 62 * 5 / 10 = 59, whereas 5 / 10 taken first would give 0. The count must not be zero;
    // ExtractFiles calls this only from inside its loop over the records.
    SetProgress(kFirstFileProgress + kFilesProgressSpan * index / count);
    RestartStatusTimer();
    // Checked before the kind steers any of the choices below and before anything is listed for
    // this record.
    if (!IsKnownFileKind(record.kind))
        CorruptInstaller(kKindOutsideTable);

    const FileTarget target = TargetPathOf(record);
    ShowOnStatusLine(record, target.path);
    // Fonts and shared files are listed before the overwrite checks, so they are recorded even
    // when the existing file is kept. Shortcuts come after the checks and are left out in that
    // case.
    if (target.inKindBaseFolder && record.kind == file_kind::Font &&
        !(record.fileFlags & file_flag::KeepAtUninstall))
        AddFont(record);
    if (IsSharedFileKind(record.kind))
        AddSharedFile(record, target.path);

    // One object serves both checks, and what it knows in the end goes to the writer as the prior
    // state of the target.
    TargetExistence existing(target.path);
    if (!OverwriteRuleAllows(record, target.path, existing))
        return;
    if (!ReplacesExistingFile(record, target.path, existing))
        return;

    if ((record.kind == file_kind::Ordinary && record.hasShortcutIcon()) ||
        record.kind == file_kind::StartupProgram)
        AddShortcut(record, target.path);

    // The trailing separator is taken off a local copy, so that it does not decide the comparison
    // with the target's directory. A file directly in the installation directory needs no
    // directory created or recorded here.
    const String directory = DirectoryPartW(target.path);
    String installDir = Sequence().installDir;
    StripTrailingSeparatorW(installDir);
    if (target.directoryFromTargetFolder && !SamePathW(directory, installDir)) {
        if (!CreateTargetDirectory(directory, target.path))
            return;
        // Reached only when the directory stands; after a failed creation neither the directory
        // nor the file gets an uninstall entry here.
        RecordDirectoryForUninstall(record, directory);
    }
    RecordTargetForUninstall(record, target.path);

    bool waitsForRestart = false;
    PriorFile prior = existing.Known();
    if (WriteFileContent(target.path, content, record.dateTime, record.attributes, prior, waitsForRestart))
        AfterWriting(record, target.path, prior == PriorFile::Existing);
}
