// [install]: where and on which systems the product goes, and how the
// installation behaves; [install.previous] and [install.removable].
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"
#include "format/ProductFlags.h"

namespace {

// Every system has a bit of its own, so a list becomes one mask: "win95" and "win98" give 0x4 |
// 0x8 = 0xC. A new name needs an unused bit.
const std::vector<Named<uint32_t>> kSystems = {
    {"other", 0x1},    {"win32s", 0x2},         {"win95", 0x4},    {"win98", 0x8},   {"winme", 0x10},
    {"nt3", 0x20},     {"nt4", 0x40},           {"win2000", 0x80}, {"winxp", 0x100}, {"server2003", 0x200},
    {"vista", 0x400},  {"server2008", 0x800},   {"win7", 0x1000},  {"win8", 0x2000}, {"server2012", 0x4000},
    {"win10", 0x8000}, {"server2016", 0x10000},
};

// A bit from product_flag goes with FlagWord::Product and one from product_flag2 with
// FlagWord::Archive; a wrong pairing would set an unrelated bit in the other word. The
// closing_message row carries a fifth value because its flag, NoClosingMessage, has the opposite
// sense of the key.
const std::vector<FlagSwitch> kInstallSwitches = {
    {"single_instance", FlagWord::Product, format::product_flag::SingleInstance, false},
    {"ask_directory", FlagWord::Product, format::product_flag::AskForDirectory, true},
    {"confirm_directory", FlagWord::Product, format::product_flag::ConfirmDirectory, false},
    {"local_directory_only", FlagWord::Product, format::product_flag::LocalDirectoryOnly, false},
    {"ansi_directory_only", FlagWord::Archive, format::product_flag2::AnsiDirectoryOnly, false},
    {"ask_start_menu", FlagWord::Product, format::product_flag::AskForStartMenuFolder, true},
    {"check_stub", FlagWord::Product, format::product_flag::CheckStubChecksum, false},
    {"restore_point", FlagWord::Archive, format::product_flag2::RestorePoint, false},
    {"add_to_path", FlagWord::Product, format::product_flag::AddToSearchPath, false},
    {"grant_full_access", FlagWord::Product, format::product_flag::GrantDirectoryRights, false},
    {"grant_shared_access", FlagWord::Product, format::product_flag::GrantSharedFolderRights, false},
    {"verify_writes", FlagWord::Product, format::product_flag::VerifyWrittenFiles, false},
    {"clear_attributes_on_retry", FlagWord::Product, format::product_flag::ClearAttributesToWrite, false},
    {"replace_new_files_at_restart", FlagWord::Product, format::product_flag::ReplaceNewFilesAtRestart,
     false},
    {"restart_required", FlagWord::Product, format::product_flag::RestartNeeded, false},
    {"ask_restart_in_automatic_mode", FlagWord::Product, format::product_flag::AskRestartInAutomaticMode,
     false},
    {"errors_in_automatic_mode", FlagWord::Product, format::product_flag::ErrorBoxesInAutomaticMode, false},
    {"detailed_log", FlagWord::Product, format::product_flag::DetailedLog, false},
    {"log_shortcut", FlagWord::Product, format::product_flag::InstallLogInStartMenu, false},
    {"closing_message", FlagWord::Product, format::product_flag::NoClosingMessage, true, true},
    {"restart_bookkeeping", FlagWord::Product, format::product_flag::RestartBookkeepingFile, false},
};

// Here "ask" is the reversed one: the key is on by default and its flag is NoVersionQuestion.
const std::vector<FlagSwitch> kPreviousSwitches = {
    {"ask", FlagWord::Product, format::product_flag::NoVersionQuestion, true, true},
    {"compare_versions", FlagWord::Product, format::product_flag::CompareVersions, false},
    {"remove_location_value", FlagWord::Archive, format::product_flag2::RemoveLocationValue, false},
};

const std::vector<FlagSwitch> kRemovableSwitches = {
    {"refuse", FlagWord::Product, format::product_flag::RefuseRemovableMedia, false},
    {"no_shortcuts", FlagWord::Archive, format::product_flag2::NoShortcutsOnRemovableMedia, false},
    {"no_registry", FlagWord::Archive, format::product_flag2::NoRegistryOnRemovableMedia, false},
    {"no_associations", FlagWord::Archive, format::product_flag2::NoAssociationsOnRemovableMedia, false},
    {"no_uninstall", FlagWord::Product, format::product_flag::NoRecordOnRemovableMedia, false},
};

// Two of the version limits need a flag beside their text, so both are set in the same branch and
// cannot drift apart. A missing key leaves text and flag untouched. The third, no_downgrade_below,
// has no flag here and is stored as text alone.
void readPrevious(ProjectTable& install, LoadContext& context)
{
    format::Script& script = context.plan.script;
    ProjectTable table = install.section("previous");
    if (auto below = table.text("must_uninstall_below")) {
        script.mustUninstallBelow = markedNarrow(*below);
        setFlag(context.plan, FlagWord::Product, format::product_flag::MustUninstallBelowThreshold, true);
    }
    if (auto below = table.text("warn_below")) {
        script.oldVersionThreshold = markedNarrow(*below);
        setFlag(context.plan, FlagWord::Product, format::product_flag::OldVersionWarning, true);
    }
    if (auto below = table.text("no_downgrade_below")) {
        // The limit counts bytes, not characters: TOML text is UTF-8, so 128 times "é" makes 256
        // bytes and is refused. The text is copied byte for byte, without the markedNarrow step
        // its neighbours go through.
        if (below->size() > 0xFF)
            table.errorAt("no_downgrade_below", "too-large",
                          "[install.previous] no_downgrade_below is longer than 255 bytes");
        script.noDowngradeBelow.assign(below->begin(), below->end());
    }
    script.previousLocationValue = markedNarrow(table.text("location_value", ""));
    applyFlagSwitches(table, kPreviousSwitches, context.plan);
    table.finish();
}

// Its switches go to both flag words, so it needs the whole plan and not just the script.
void readRemovable(ProjectTable& install, LoadContext& context)
{
    ProjectTable table = install.section("removable");
    context.plan.script.removableSharedPath = markedNarrow(table.text("shared_folder", ""));
    applyFlagSwitches(table, kRemovableSwitches, context.plan);
    table.finish();
}

}  // namespace

// Fills the script and the plan's flag words from [install], giving every missing key a default.
// The two sub-tables are read through the same table object, and finish() comes after the last
// read; a new key belongs above it.
void readInstallSection(ProjectTable& root, LoadContext& context)
{
    ProjectTable table = root.section("install");
    format::Script& script = context.plan.script;

    // Empty stands for the product name under the program files folder, as the inspect listing
    // spells out.
    script.defaultInstallDir = markedNarrow(table.text("directory", ""));
    // The stored numbers do not follow the size: "64" is 1 and "32" is 2, with 0 for any.
    script.bitness = table.choice<uint8_t>("bitness", {{"any", 0}, {"64", 1}, {"32", 2}}).value_or(0);
    script.excludedSystems = table.nameSet("excluded_systems", kSystems).value_or(0);
    // The presence of the table sets the flag, even if key and name are left empty.
    if (auto master = table.table("master_product")) {
        setFlag(context.plan, FlagWord::Product, format::product_flag::NeedsMasterProduct, true);
        script.masterUninstallKey = markedNarrow(master->text("key", ""));
        script.masterDisplayName = markedNarrow(master->text("name", ""));
        master->finish();
    }
    script.installPassword = markedNarrow(table.text("password", ""));
    script.automaticMode =
        table.choice<uint8_t>("automatic", {{"command-line", 0}, {"always", 1}, {"never", 2}}).value_or(0);
    script.shortcutMode = table.flag("all_users", false) ? 1 : 0;
    // This one text is stored as UTF-16, unlike the narrow texts around it.
    script.productStartMenu = toUtf16(table.text("start_menu_folder", ""));
    script.sharedPath = markedNarrow(table.text("shared_folder", ""));
    script.sharedFolderBase =
        table.choice<uint8_t>("shared_base", {{"common-files", 0}, {"app-data", 1}, {"common-files-32", 2}})
            .value_or(0);
    // TOML integers are signed 64-bit, hence the upper bound; the lower bound of 0 makes the cast
    // to unsigned lossless.
    script.extraDiskSpace =
        static_cast<uint64_t>(table.integer("extra_disk_space", 0, INT64_MAX).value_or(0));
    script.dataAreaInFile = table.flag("data_from_file", false) ? 1 : 0;
    // The key takes one of two words instead of true or false, so it cannot be a row of
    // kInstallSwitches and is mapped to its flag here.
    setFlag(context.plan, FlagWord::Product, format::product_flag::AlwaysWriteInstallLog,
            table.choice<bool>("log", {{"on-failure", false}, {"always", true}}).value_or(false));
    applyFlagSwitches(table, kInstallSwitches, context.plan);
    readPrevious(table, context);
    readRemovable(table, context);
    table.finish();
}
