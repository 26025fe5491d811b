// [[shortcuts]], [desktop_folder], [drive_root_shortcut] and [taskbar_pin].
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"
#include "format/ProductFlags.h"

// Reads the list of shortcuts, then three single sections, straight into the script. Each table's
// finish() comes after the last read from that table, so a new key has to be read above it.
void readShortcutSections(ProjectTable& root, LoadContext& context)
{
    format::Script& script = context.plan.script;
    for (ProjectTable& entry : root.tables("shortcuts", format::kMaxListEntries)) {
        format::ShortcutEntry shortcut;
        auto target = entry.text("target");
        // The error does not end the entry: it is still stored with an empty target, so its other
        // keys are read and checked too.
        if (!target)
            entry.error("missing-key", entry.label() + " needs a target: the program or document it opens");
        shortcut.target = markedNarrow(target.value_or(""));
        shortcut.name = entry.text("name", "");  // UTF-8 as it stands
        shortcut.icon = markedNarrow(entry.text("icon", ""));
        // References are given as the project writes them, before markedNarrow changes the text
        // for the script.
        context.refer(entry, "target", target.value_or(""));
        context.refer(entry, "icon", entry.text("icon", ""));
        shortcut.arguments = codePage1252Text(entry, "arguments", entry.text("arguments", ""));
        shortcut.workingDirectory = markedNarrow(entry.text("working_dir", ""));
        shortcut.desktop = entry.flag("desktop", false);
        // The start menu is the only place that is on by default; a project must set start_menu =
        // false to have a shortcut elsewhere only.
        shortcut.startMenu = entry.flag("start_menu", true);
        shortcut.startup = entry.flag("startup", false);
        shortcut.otherFolder = markedNarrow(entry.text("folder", ""));
        shortcut.runMode =
            entry.choice<uint8_t>("run", {{"normal", 0}, {"minimized", 1}, {"maximized", 2}}).value_or(0);
        shortcut.keep = entry.flag("keep_at_uninstall", false);
        entry.finish();
        script.shortcuts.push_back(std::move(shortcut));
    }

    ProjectTable folder = root.section("desktop_folder");
    script.desktopFolderName = markedNarrow(folder.text("name", ""));
    // Without an icon read, desktopFolderIcon keeps what it had.
    if (auto icon = context.readAsset(folder, "icon", INT32_MAX))
        script.desktopFolderIcon = std::move(*icon);
    applyFlagSwitches(folder,
                      {{"named_after_product", FlagWord::Archive,
                        format::product_flag2::ProductNameAsDesktopFolder, false}},
                      context.plan);
    folder.finish();

    ProjectTable driveRoot = root.section("drive_root_shortcut");
    // The encodings differ by field: the command here is UTF-16 and the name UTF-8, while both
    // taskbar texts below are UTF-16. Keep each conversion with its field.
    script.driveRootCommand = toUtf16(driveRoot.text("command", ""));
    script.driveRootName = driveRoot.text("name", "");  // UTF-8 as it stands
    driveRoot.finish();

    ProjectTable pin = root.section("taskbar_pin");
    script.taskbarPinCommand = toUtf16(pin.text("command", ""));
    script.taskbarPinName = toUtf16(pin.text("name", ""));
    pin.finish();
}
