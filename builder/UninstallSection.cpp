// [uninstall]: the uninstall record, the uninstaller and its shortcuts.
#include "builder/ProjectSections.h"
#include "builder/TargetPaths.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"
#include "format/ProductFlags.h"

namespace {

// Each row ties a project key to one bit, and the word it names goes with the flag's namespace:
// product_flag with Product, product_flag2 with Archive. The "enabled" bit is read back by the
// icon check in readUninstallSection.
const std::vector<FlagSwitch> kUninstallSwitches = {
    {"enabled", FlagWord::Product, format::product_flag::KeepsUninstallRecord, true},
    {"silent", FlagWord::Product, format::product_flag::SilentUninstaller, false},
    {"remove_folder", FlagWord::Product, format::product_flag::RemoveWholeInstallDir, false},
    {"ask_fonts", FlagWord::Product, format::product_flag::AskBeforeRemovingFonts, false},
    {"ask_shared_files", FlagWord::Product, format::product_flag::AskBeforeRemovingSharedFiles, false},
    {"keep_log", FlagWord::Product, format::product_flag::UninstallerKeepsLog, false},
    {"completion_message", FlagWord::Archive, format::product_flag2::UninstallerCompletionMessage, false},
    {"strip_archive", FlagWord::Archive, format::product_flag2::StripSetupSection, true},
    {"start_menu_shortcut", FlagWord::Product, format::product_flag::UninstallerInStartMenu, true},
    {"desktop_shortcut", FlagWord::Product, format::product_flag::UninstallerOnDesktop, false},
    {"folder_shortcut", FlagWord::Product, format::product_flag::UninstallerInUninstallFolder, false},
};

// Appends one UninstallValue to the script for each entry, in project order.
void readValues(ProjectTable& uninstall, LoadContext& context)
{
    for (ProjectTable& entry : uninstall.tables("values", format::kMaxListEntries)) {
        format::UninstallValue value;
        auto name = entry.text("name");
        if (!name || name->empty())
            entry.error("missing-key", entry.label() + " needs a name (a value name, or subkey\\\\name)");
        // value_or covers an entry without a name, which the check above has just reported;
        // dereferencing the empty optional would be undefined.
        value.name = markedNarrow(name.value_or(""));
        // 1, 2 and 4 are the Windows codes REG_SZ, REG_EXPAND_SZ and REG_DWORD, while 0 marks
        // narrow text here. With no choice made the value is a plain string.
        value.type =
            entry.choice<uint8_t>("type", {{"string", 1}, {"expand", 2}, {"dword", 4}, {"narrow", 0}})
                .value_or(1);
        // An integer dword is stored as decimal text, so 16 becomes "16". A dword whose data is
        // not an integer falls through to the last branch and is taken as marked text.
        if (value.type == 4 && entry.node("data") && entry.node("data")->is_integer())
            value.data = std::to_string(entry.integer("data", 0, UINT32_MAX).value_or(0));
        else if (value.type == 0)
            value.data = codePage1252Text(entry, "data", entry.text("data", ""));  // written as it stands
        else
            value.data = markedNarrow(entry.text("data", ""));
        entry.finish();
        context.plan.script.uninstallValues.push_back(std::move(value));
    }
}

}  // namespace

// Fills the script's uninstall fields; the subfolder is also kept in the context, there without
// the narrow marking.
void readUninstallSection(ProjectTable& root, LoadContext& context)
{
    format::Script& script = context.plan.script;
    ProjectTable uninstall = root.section("uninstall");
    // Has to come before the icon check, which tests a bit set from these switches.
    applyFlagSwitches(uninstall, kUninstallSwitches, context.plan);
    context.uninstallSubdir = uninstall.text("subfolder", "Uninstall");
    // The text is checked as the project gives it, before windowsPath rewrites it.
    if (auto problem = targetTextProblem(context.uninstallSubdir, false))
        uninstall.errorAt("subfolder", "bad-path", "[uninstall] subfolder: " + *problem);
    context.uninstallSubdir = windowsPath(context.uninstallSubdir);
    script.uninstallSubdir = markedNarrow(context.uninstallSubdir);
    script.uninstallerFileName = markedNarrow(uninstall.text("file_name", "uninstall.exe"));
    script.uninstallKeyName = markedNarrow(uninstall.text("key_name", ""));
    if (auto icon = context.readAsset(uninstall, "icon", INT32_MAX))
        script.uninstallerIcon = std::move(*icon);
    // Tests the loaded bytes, so an icon key that yields no data raises no conflict even with
    // enabled = false.
    if (!script.uninstallerIcon.empty() &&
        !(script.productFlags & format::product_flag::KeepsUninstallRecord))
        uninstall.errorAt("icon", "conflict", "[uninstall] icon needs the uninstaller: enabled = true");
    // An explicit date wins over the source date epoch, a count of Unix seconds; with neither,
    // uninstallerDate is left as it was.
    if (auto date = uninstall.date("date"))
        script.uninstallerDate = dateFields(*date);
    else if (context.sourceDateEpoch)
        script.uninstallerDate = dateFields(calendarFromUnix(*context.sourceDateEpoch));
    readValues(uninstall, context);
    uninstall.finish();
}
