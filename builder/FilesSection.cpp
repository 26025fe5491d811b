// [[files]]: the product's files, found by source patterns, with the
// record fields that tell the installer where and how to install them.
#include "builder/FileKinds.h"
#include "builder/ProjectSections.h"
#include "builder/SourceGlob.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

enum Kind : uint32_t {
    Plain = 0,
    Shared = 1,
    Font = 4,
    Startup = 5,
    System = 6,
    Com = 7,
    TypeLibrary = 8,
    Versioned = 9,
    Driver = 10,
    Package = 11,
    Applet = 12,
};

const std::vector<Named<uint32_t>> kKinds = [] {
    std::vector<Named<uint32_t>> kinds;
    for (const FileKindName& entry : kFileKindNames)
        kinds.push_back({entry.name, entry.kind});
    return kinds;
}();

const std::vector<Named<uint32_t>> kOverwriteRules = {
    {"always", 0}, {"never", 4}, {"existing-only", 8}, {"absent-only", 12}, {"not-newer", 16},
};

const std::vector<Named<uint32_t>> kAttributes = {
    {"read-only", 0x1}, {"hidden", 0x2},      {"system", 0x4},
    {"archive", 0x20},  {"temporary", 0x100}, {"offline", 0x1000},
};

// Which kinds a record option belongs to; using it with another kind is an error.
struct KindOption {
    std::string_view key;
    std::vector<uint32_t> kinds;
    std::string_view kindNames;
};

const std::vector<KindOption> kKindOptions = {
    {"shortcut_name", {Plain, Startup}, "\"plain\" and \"startup\""},
    {"desktop_shortcut", {Plain, Startup}, "\"plain\" and \"startup\""},
    {"start_menu_shortcut", {Plain, Startup}, "\"plain\" and \"startup\""},
    {"shortcut_icon", {Plain, Startup}, "\"plain\" and \"startup\""},
    {"shortcut_arguments", {Plain, Startup}, "\"plain\" and \"startup\""},
    {"shortcut_working_dir", {Plain, Startup}, "\"plain\" and \"startup\""},
    {"font_name", {Font}, "\"font\""},
    {"version", {System, Com, TypeLibrary, Versioned}, "\"system\", \"com\", \"typelib\" and \"versioned\""},
    {"applet_name", {Applet}, "\"applet\""},
    {"msi_ui_level", {Package}, "\"msi\""},
    {"msi_uninstall", {Package}, "\"msi\""},
};

std::string windowsPath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

// Windows refuses these in file and folder names.
bool validWindowsName(const std::string& relative)
{
    for (unsigned char c : relative)
        if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    std::string_view rest = relative;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (!segment.empty() && (segment.back() == '.' || segment.back() == ' '))
            return false;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return true;
}

std::string joinWindows(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    return folder + "\\" + name;
}

format::DateFields sourceDate(const fs::path& path, const std::optional<int64_t>& epoch)
{
    std::error_code ec;
    auto written = fs::last_write_time(path, ec);
    if (ec)
        return {};
    auto system = fs::file_time_type::clock::to_sys(written);
    int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
    if (epoch && seconds > *epoch)
        seconds = *epoch;
    return dateFields(calendarFromUnix(seconds));
}

// The record's date: "source" (the file's own, the default), "none", or a date.
struct DateRule {
    enum { FromSource, None, Fixed } kind = FromSource;
    format::DateFields fixed;
};

DateRule readDateRule(ProjectTable& entry)
{
    DateRule rule;
    const toml::node* node = entry.node("date");
    if (!node)
        return rule;
    if (auto text = node->as_string()) {
        if (text->get() == "none")
            rule.kind = DateRule::None;
        else if (text->get() != "source")
            entry.errorAt("date",
                          entry.keyName("date") + " is \"" + text->get() +
                              "\"; allowed: \"source\", \"none\" or a date such as 2024-05-01T12:00:00");
        return rule;
    }
    if (auto date = entry.date("date")) {
        rule.kind = DateRule::Fixed;
        rule.fixed = dateFields(*date);
    }
    return rule;
}

uint32_t readAttributes(ProjectTable& entry)
{
    const toml::node* node = entry.node("attributes");
    if (!node)
        return format::kLeaveAttributes;
    if (auto text = node->as_string(); text && text->get() == "keep")
        return format::kLeaveAttributes;
    return entry.nameSet("attributes", kAttributes).value_or(format::kLeaveAttributes);
}

void checkKindOptions(ProjectTable& entry, uint32_t kind, const std::string& kindName)
{
    for (const KindOption& option : kKindOptions) {
        if (!entry.node(option.key))
            continue;
        if (std::find(option.kinds.begin(), option.kinds.end(), kind) == option.kinds.end())
            entry.errorAt(option.key, entry.keyName(option.key) + " does not apply to kind \"" + kindName +
                                          "\"; it is for kinds " + std::string(option.kindNames));
    }
}

format::FileRecord recordTemplate(ProjectTable& entry, uint32_t kind)
{
    format::FileRecord record;
    record.kind = kind;
    uint32_t flags = 0;
    if (entry.flag("desktop_shortcut", false))
        flags |= 0x1;
    if (entry.flag("start_menu_shortcut", false))
        flags |= 0x2;
    flags |= entry.choice("overwrite", kOverwriteRules).value_or(0);
    if (entry.flag("keep_at_uninstall", false))
        flags |= 0x20;
    if (entry.flag("in_uninstall_folder", false))
        flags |= 0x40;
    if (entry.flag("msi_uninstall", false))
        flags |= 0x80;
    flags |= static_cast<uint32_t>(entry.integer("flags", 0, UINT32_MAX).value_or(0));
    record.fileFlags = flags;
    record.attributes = readAttributes(entry);

    std::string label;
    if (auto name = entry.text("shortcut_name"))
        label = *name;  // UTF-8 as it stands
    if (auto name = entry.text("font_name"))
        label = *name;  // UTF-8 as it stands
    if (auto version = entry.text("version"))
        label = markedNarrow(*version);
    if (auto name = entry.text("applet_name"))
        label = markedNarrow(*name);
    record.label = label;
    record.shortcutIcon = markedNarrow(entry.text("shortcut_icon", ""));
    if (!record.shortcutIcon.empty() && !record.hasShortcutIcon())
        entry.errorAt("shortcut_icon", entry.keyName("shortcut_icon") +
                                           " is kept only with desktop_shortcut or start_menu_shortcut");
    record.shortcutArguments =
        codePage1252Text(entry, "shortcut_arguments", entry.text("shortcut_arguments", ""));
    record.shortcutWorkingDirectory = markedNarrow(entry.text("shortcut_working_dir", ""));
    record.kindParameter = static_cast<uint32_t>(entry.integer("msi_ui_level", 0, UINT32_MAX).value_or(0));
    return record;
}

}  // namespace

void readFilesSection(ProjectTable& root, LoadContext& context)
{
    std::set<std::tuple<uint32_t, std::string, std::string, bool>> targets;
    for (ProjectTable& entry : root.tables("files", SIZE_MAX)) {
        std::vector<std::string> sources = entry.texts("source", SIZE_MAX);
        std::vector<std::string> excludes = entry.texts("exclude", SIZE_MAX);
        if (sources.empty())
            entry.error(entry.label() + " needs a source: a file, a folder or a pattern such as \"dist/**\"");

        uint32_t kind = entry.choice("kind", kKinds).value_or(Plain);
        const std::string kindName(fileKindName(kind));
        checkKindOptions(entry, kind, kindName);
        format::FileRecord base = recordTemplate(entry, kind);
        DateRule dateRule = readDateRule(entry);
        std::string destination = windowsPath(entry.text("destination", ""));
        auto targetFolder = entry.text("target_folder");
        auto targetPath = entry.text("target_path");
        if (targetFolder && targetPath)
            entry.errorAt("target_path", entry.label() + " may have target_folder or target_path, not both");

        std::vector<SourceFile> files;
        for (const std::string& pattern : sources) {
            std::string reason;
            if (!expandSource(context.projectDir, pattern, files, reason))
                entry.errorAt("source", entry.keyName("source") + ": " + reason);
        }
        std::erase_if(files, [&](const SourceFile& file) {
            return std::any_of(excludes.begin(), excludes.end(), [&](const std::string& pattern) {
                return matchesPattern(pattern, file.relative);
            });
        });
        if (files.empty() && !sources.empty() && context.diagnostics.ok())
            entry.errorAt("exclude", entry.label() + ": every source file is excluded");
        if (targetPath && files.size() > 1)
            entry.errorAt("target_path", entry.keyName("target_path") +
                                             " names one file, but the sources match " +
                                             std::to_string(files.size()));
        entry.finish();

        for (SourceFile& file : files) {
            if (!validWindowsName(file.relative))
                entry.errorAt("source",
                              "\"" + file.relative +
                                  "\" cannot be installed: Windows file names cannot hold < > : \" | ? * "
                                  "or control characters, nor end in a dot or a blank");
            PlannedFile planned;
            planned.source = file.path;
            planned.origin = entry.where();
            std::error_code ec;
            planned.size = fs::file_size(file.path, ec);
            if (planned.size > static_cast<uint64_t>(format::kMaxContentSize))
                entry.errorAt("source", file.path.string() + " has " + std::to_string(planned.size) +
                                            " bytes; a file may have at most 1073741824");
            format::FileRecord record = base;
            std::string relative = windowsPath(file.relative);
            record.name = markedNarrow(joinWindows(destination, relative));
            if (targetFolder) {
                size_t slash = relative.rfind('\\');
                std::string subfolder = slash == std::string::npos ? "" : relative.substr(0, slash);
                record.targetFolder = markedNarrow(joinWindows(windowsPath(*targetFolder), subfolder) + "\\");
            } else if (targetPath) {
                record.targetFolder = markedNarrow(windowsPath(*targetPath));
            }
            if (dateRule.kind == DateRule::FromSource)
                record.dateTime = sourceDate(file.path, context.sourceDateEpoch);
            else if (dateRule.kind == DateRule::Fixed)
                record.dateTime = dateRule.fixed;

            std::string lowered = record.name;
            std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
            if (!targets.emplace(kind, lowered, record.targetFolder, (record.fileFlags & 0x40) != 0).second)
                entry.errorAt("source", "\"" + relative + "\" is installed twice with kind \"" + kindName +
                                            "\"; an earlier [[files]] entry already installs it");
            planned.record = std::move(record);
            context.plan.files.push_back(std::move(planned));
        }
    }
    if (!root.node("files"))
        root.error("the project has no [[files]]; add at least one, e.g. source = \"dist/**\"");
}
