/*
 * Creates the desktop shortcut folder on first use and gives it a custom icon. DesktopFolder::Path
 * builds the folder once, records it for the uninstaller, writes the icon file into the uninstall
 * folder and passes its path to WriteFolderIcon. That function links the icon through Desktop.ini
 * and then sets the attributes. Problems go to the failure summary and do not stop the caller.
 */
#include "integration/DesktopFolder.h"

#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/Folders.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "integration/IconFile.h"
#include "integration/ShortcutText.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"
#include "session/Variables.h"

namespace {

String DesktopIni(const String& folder)
{
    return CombineW(folder, String(L"Desktop.ini"));
}

// Adds to the attributes already present. A path whose attributes cannot be read is left alone,
// since the invalid marker has all its bits set and must not be combined and written back.
void AddAttributes(const String& path, unsigned long added)
{
    const unsigned long attributes = GetAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetAttributesW(path, attributes | added);
}

}  // namespace

const String& DesktopFolder::Path()
{
    if (built_)
        return path_;
    // Set before the work starts, so a failed creation is neither tried nor reported a second
    // time.
    built_ = true;
    const String desktop =
        VariableValue(Installation().script.shortcutMode == 1 ? L"DesktopAllDir" : L"DesktopDir");
    path_ = CombineW(desktop, name_);
    if (!CreateDirectoryTreeW(path_)) {
        String entry;
        entry.Format("Failed to create directory %s: %s\r\n\r\n", AnsiOfWide(path_).Data(),
                     SystemErrorText(GetLastError()).Data());
        AddFailureText(entry.Data());
    }
    RecordFileListItem(DesktopIni(path_), FileListItem::File);
    RecordFileListItem(path_, FileListItem::Folder);

    // Without icon data the folder keeps its ordinary look, and Desktop.ini is recorded above but
    // not written here.
    const format::Bytes& icon = Installation().script.desktopFolderIcon;
    if (!icon.empty()) {
        const String iconPath = CombineW(Sequence().uninstallDir, String(L"Desktop Icon.ico"));
        String error;
        if (WriteIconFile(iconPath, icon, error)) {
            WriteFolderIcon(path_, iconPath);
        } else {
            String entry;
            entry.Format("Failed to create Desktop shortcut folder icon \"%s\"\r\n",
                         AnsiOfWide(iconPath).Data());
            AddFailureText(entry.Data());
        }
    }
    return path_;
}

void WriteFolderIcon(const String& folder, const String& iconFile)
{
    const String ini = DesktopIni(folder);
    WritePrivateProfileStringW(L".ShellClassInfo", L"IconFile", iconFile.DataW(), ini.DataW());
    WritePrivateProfileStringW(L".ShellClassInfo", L"IconIndex", L"0", ini.DataW());
    RecordFileListItem(iconFile, FileListItem::File);
    // The shell reads Desktop.ini only in folders marked system or read-only.
    AddAttributes(folder, FILE_ATTRIBUTE_SYSTEM);
    // Comes last because the file exists only once the profile calls above have written it.
    AddAttributes(ini, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}
