/*
 * Adds entries to the shortcut list from the script, for the uninstaller and for the installation
 * log. No link is created here: the entries are copied into the list, and ProcessShortcutList
 * writes them in list order. The uninstaller's icon file is the exception that goes to disk at
 * once, because the entries carry its path.
 */
#include "integration/ShortcutSources.h"

#include "core/Paths.h"
#include "format/ProductFlags.h"
#include "integration/IconFile.h"
#include "integration/ShortcutText.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/UninstallList.h"

namespace {

constexpr int kUninstallShortcutName = 33;
constexpr int kInstallLogShortcutName = 86;
constexpr int kUtf8CodePage = 65001;

// Tests the script's productFlags, not productFlags2. The parameter has 64 bits because flags
// above bit 31 are in use.
bool Set(std::uint64_t bit)
{
    return (Installation().script.productFlags & bit) != 0;
}

// Writes "uninstall.ico" into the uninstall folder; its narrow path, or
// empty when the script has no icon or it cannot be written.
String InstallUninstallerIcon()
{
    const format::Bytes& icon = Installation().script.uninstallerIcon;
    if (icon.empty())
        return String();
    const String path = CombineW(Sequence().uninstallDir, String(L"uninstall.ico"));
    String error;
    // A failure costs only the icon: it is logged, and the empty result leaves the shortcuts
    // without an icon path.
    if (!WriteIconFile(path, icon, error)) {
        String line;
        line.Format("Failed to install uninstaller icon to %s\r\n%s\r\n", AnsiOfWide(path).Data(),
                    error.Data());
        LogText(line.Data());
        return String();
    }
    // Recorded only after a successful write, so the list names no icon file that was never made.
    RecordFileListItem(path, FileListItem::File);
    return NarrowPath(path);
}

// The common part of the uninstaller's shortcuts. It sets no place, so each caller must add one
// before the entry is of use.
ShortcutEntry UninstallerShortcut(const String& icon)
{
    const InstallSettings& settings = Installation();
    ShortcutEntry entry;
    entry.quiet = true;
    entry.target = CombineW(Sequence().uninstallDir, WidePath(Narrow(settings.script.uninstallerFileName)));
    // Built as wide text and stored marked, so that any name survives.
    String arguments(L"/u:\"");
    // The key name "My App" gives /u:"My App"; the quotes keep a name with spaces in one argument.
    arguments.Append(WideOfMarked(settings.uninstallKeyName));
    arguments.AppendCharW(L'"');
    entry.arguments = MarkedOfWide(arguments);
    entry.name = Text(kUninstallShortcutName);
    entry.icon = icon;
    return entry;
}

}  // namespace

void AddScriptShortcuts()
{
    for (const format::ShortcutEntry& stored : Installation().script.shortcuts) {
        ShortcutEntry entry;
        entry.desktop = stored.desktop != 0;
        entry.startMenu = stored.startMenu != 0;
        entry.startup = stored.startup != 0;
        entry.keep = stored.keep != 0;
        // Set for the script's entries alone; the other entries made here get target paths built
        // in code.
        entry.expandTarget = true;
        entry.runMode = stored.runMode;
        entry.target = WidePath(Narrow(stored.target));
        // The name's bytes are decoded as UTF-8 into wide text, whereas the other texts go through
        // Narrow.
        String::MultiToWide(stored.name.data(), static_cast<int>(stored.name.size()), entry.name,
                            kUtf8CodePage);
        entry.icon = Narrow(stored.icon);
        entry.arguments = Narrow(stored.arguments);
        entry.workingDir = Narrow(stored.workingDirectory);
        entry.folder = Narrow(stored.otherFolder);
        InstallationLists().shortcuts.AddCopy(entry);
    }
}

void AddUninstallerShortcuts()
{
    // Without this flag neither the icon nor a shortcut is made, whatever the three placement
    // flags say.
    if (!Set(format::product_flag::KeepsUninstallRecord))
        return;
    // Written once and shared by up to three entries, and written even when no placement flag is
    // set.
    const String icon = InstallUninstallerIcon();
    Array<ShortcutEntry>& list = InstallationLists().shortcuts;
    if (Set(format::product_flag::UninstallerInStartMenu)) {
        ShortcutEntry entry = UninstallerShortcut(icon);
        entry.startMenu = true;
        list.AddCopy(entry);
    }
    if (Set(format::product_flag::UninstallerOnDesktop)) {
        ShortcutEntry entry = UninstallerShortcut(icon);
        entry.desktop = true;
        list.AddCopy(entry);
    }
    if (Set(format::product_flag::UninstallerInUninstallFolder)) {
        ShortcutEntry entry = UninstallerShortcut(icon);
        // The variable stays in the text until ShortcutWriter expands it as the link is written.
        entry.folder.Assign("%UninstallDir%");
        list.AddCopy(entry);
    }
}

void AddInstallLogShortcut()
{
    // Independent of KeepsUninstallRecord, so a product without an uninstaller can still have a
    // link to its log.
    if (!Set(format::product_flag::InstallLogInStartMenu))
        return;
    ShortcutEntry entry;
    entry.startMenu = true;
    entry.target = InstallLogPathW();
    entry.name = Text(kInstallLogShortcutName);
    InstallationLists().shortcuts.AddCopy(entry);
}
