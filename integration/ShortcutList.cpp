/*
 * Turns the entries of the shortcut list into link files. ProcessShortcutList first decides
 * whether shortcuts are made at all and settles one desktop folder name, then gives each entry its
 * own writer. The writer prepares the entry once and visits each place it asks for. Every place
 * ends in Finish, which shows the path and then either notes the failure or logs the link and
 * records it for the uninstaller.
 */
#include "integration/ShortcutList.h"

#include "core/Paths.h"
#include "format/ProductFlags.h"
#include "integration/DesktopFolder.h"
#include "integration/PreparedShortcut.h"
#include "integration/RemovableMedia.h"
#include "integration/ShellLink.h"
#include "integration/ShortcutText.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"
#include "session/Variables.h"

namespace {

// Writes the links of one entry. It holds references to the entry and the desktop folder, so both
// must outlive it.
class ShortcutWriter {
public:
    ShortcutWriter(const ShortcutEntry& entry, DesktopFolder& desktopFolder)
        : entry_(entry), shortcut_(PrepareShortcut(entry)), desktopFolder_(desktopFolder)
    {
    }

    void WriteAll()
    {
        if (entry_.desktop && !desktopFolder_.Named())
            Desktop();
        if (entry_.desktop && desktopFolder_.Named())
            InFolder(desktopFolder_.Path(), "Desktop Folder Shortcut(%s) >>> %s\r\n", WithParentIfNested);
        if (entry_.startMenu)
            StartMenu();
        // The Startup folder belongs to the shell, so only the link is recorded and never the
        // folder.
        if (entry_.startup)
            InFolder(VariableValue((shortcut_.flags & LinkAllUsers) ? L"StartupAllDir" : L"StartupDir"),
                     "Startup Shortcut(%s) >>> %s\r\n", LinkOnly);
        if (!entry_.folder.IsEmpty()) {
            // Expansion changes its argument in place, so it works on a copy; the entry itself is
            // const here.
            String folder = entry_.folder;
            ExpandVariables(folder);
            InFolder(WidePath(folder), "Shortcut(%s) >>> %s\r\n", WithParent);
        }
    }

private:
    // Tells whether the link's folder is recorded along with the link. With WithParentIfNested,
    // the display name "Tools\Editor" also records the folder "Tools", while "Editor" leaves the
    // desktop or Programs folder itself out of the uninstaller's list.
    enum Recording { LinkOnly, WithParent, WithParentIfNested };

    void Desktop()
    {
        String path;
        const bool created = CreateDesktopLink(shortcut_.name, shortcut_.target, shortcut_.arguments,
                                               shortcut_.workingDir, shortcut_.icon, shortcut_.flags, path);
        Finish(created, path, "Desktop Shortcut(%s) >>> %s\r\n", WithParentIfNested);
    }

    void StartMenu()
    {
        // The folder in the sequence state goes first; the one in the installation settings is
        // used only when that is empty.
        String folder = Sequence().startMenuFolderW;
        if (folder.IsEmpty())
            folder = Installation().startMenuFolderW;
        String path;
        String second;
        const bool created =
            CreateStartMenuLink(CombineW(folder, shortcut_.name), shortcut_.target, shortcut_.arguments,
                                shortcut_.workingDir, shortcut_.icon, shortcut_.flags, path, second);
        Finish(created, path, "Start Menu Shortcut(%s) >>> %s\r\n", WithParentIfNested);
        // The second copy is recorded for removal but gets no log line of its own.
        if (created && !second.IsEmpty())
            Record(second, WithParentIfNested);
    }

    void InFolder(const String& folder, const char* logFormat, Recording recording)
    {
        String path;
        const bool created =
            CreateLink(CombineW(folder, shortcut_.name), shortcut_.target, shortcut_.arguments,
                       shortcut_.workingDir, shortcut_.icon, shortcut_.flags, path);
        Finish(created, path, logFormat, recording);
    }

    void Finish(bool created, const String& path, const char* logFormat, Recording recording)
    {
        // Shown before the result is looked at, so a link that failed appears as well.
        ShowShortcutPath(path);
        if (!created) {
            // A quiet entry, such as the uninstaller's own shortcuts, fails without a note.
            if (!entry_.quiet)
                AddFailure(AnsiOfWide(path).Data());
            return;
        }
        LogShortcut(logFormat, shortcut_.displayName, path);
        Record(path, recording);
    }

    void Record(const String& path, Recording recording)
    {
        // A kept link is not recorded, and neither is its folder, so the uninstaller learns of
        // neither from here.
        if (entry_.keep)
            return;
        RecordFileListItem(path, FileListItem::File);
        const bool nested = shortcut_.displayName.FindChar('\\') >= 0;
        if (recording == WithParent || (recording == WithParentIfNested && nested))
            RecordFileListItem(DirectoryPartW(path), FileListItem::Folder);
    }

    const ShortcutEntry& entry_;
    const PreparedShortcut shortcut_;
    DesktopFolder& desktopFolder_;
};

}  // namespace

void ProcessShortcutList()
{
    const InstallSettings& settings = Installation();
    const Array<ShortcutEntry>& list = InstallationLists().shortcuts;
    if (list.Count() == 0)
        return;
    // The installation folder decides this, not the place where a link would go.
    if ((settings.productFlags2 & format::product_flag2::NoShortcutsOnRemovableMedia) &&
        OnRemovableMediaW(Sequence().installDir))
        return;
    if (DetailedLog())
        LogText("\r\n");
    String folderName = WidePath(String(settings.script.desktopFolderName.data(),
                                        static_cast<int>(settings.script.desktopFolderName.size())));
    // The product name steps in only when the script names no desktop folder.
    if ((settings.productFlags2 & format::product_flag2::ProductNameAsDesktopFolder) && folderName.IsEmpty())
        folderName = settings.productNameW;
    // Made once outside the loop, so that all entries share the same desktop folder.
    DesktopFolder desktopFolder(folderName);
    for (const ShortcutEntry& entry : list) {
        ShortcutWriter writer(entry, desktopFolder);
        writer.WriteAll();
    }
}
