// [[files]]: the product's files, found by source patterns, with the
// record fields that tell the installer where and how to install them.
#include "builder/FileKinds.h"
#include "builder/ProjectSections.h"
#include "builder/SourceGlob.h"
#include "builder/TargetPaths.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"
#include "format/PeSection.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// The numbers must stay in step with kFileKindNames, which turns the project's word into one of
// them; 2 and 3 have no name there.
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

// Built from the shared table, so a kind added there is accepted here without a second edit. The
// source table is constexpr, so it is ready before this initializer runs.
const std::vector<Named<uint32_t>> kKinds = [] {
    std::vector<Named<uint32_t>> kinds;
    for (const FileKindName& entry : kFileKindNames)
        kinds.push_back({entry.name, entry.kind});
    return kinds;
}();

// The values occupy bits 2 to 4 of the record's flags, clear of the shortcut bits 0x1 and 0x2 and
// of 0x20 and above. They are numbers of one field, not separate switches: "absent-only" is 12,
// which is the bits of "never" (4) and "existing-only" (8) together.
const std::vector<Named<uint32_t>> kOverwriteRules = {
    {"always", 0}, {"never", 4}, {"existing-only", 8}, {"absent-only", 12}, {"not-newer", 16},
};

const std::vector<Named<uint32_t>> kAttributes = {
    {"read-only", 0x1}, {"hidden", 0x2},      {"system", 0x4},
    {"archive", 0x20},  {"temporary", 0x100}, {"offline", 0x1000},
};

// Which kinds a record option belongs to; using it with another kind is an error.
struct KindOption {
    // The kindNames text is what the error message quotes. It is written by hand, so a change to
    // kinds needs the same change there.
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

// Windows refuses these in file and folder names.
bool validWindowsName(const std::string& relative)
{
    // The byte is taken as unsigned because UTF-8 bytes from 0x80 up would be negative in a signed
    // char and so count as control characters below 0x20.
    for (unsigned char c : relative)
        if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    // Checks the end of every path segment, not just of the file name: "docs./a.txt" fails at
    // "docs.". Empty segments pass, and a last segment without a slash is taken whole, since
    // substr accepts npos as its length.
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

// An empty part brings no separator with it, so "" and "a.exe" give "a.exe" rather than "\a.exe",
// which would be a rooted path.
std::string joinWindows(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    return folder + "\\" + name;
}

// The epoch is an upper limit, not a replacement: with an epoch of 1000, a file written at 1500
// gets 1000 and one written at 800 keeps 800. This keeps fresh checkout or build times out of the
// installer. If the time cannot be read, the result is a default DateFields.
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
    // The fixed date has a meaning only when kind is Fixed.
    enum { FromSource, None, Fixed } kind = FromSource;
    format::DateFields fixed;
};

// A string is looked at first, because "none" and "source" are words while a date is a TOML value
// of its own. An unknown word is reported and the rule stays at FromSource, so loading can go on
// and find further errors. The same fallback holds when date() yields nothing.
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
            entry.errorAt("date", "bad-choice",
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

// A missing key, the word "keep" and a set that yields no value all end in kLeaveAttributes. That
// differs from a mask of 0, which would be a value of its own.
uint32_t readAttributes(ProjectTable& entry)
{
    const toml::node* node = entry.node("attributes");
    if (!node)
        return format::kLeaveAttributes;
    if (auto text = node->as_string(); text && text->get() == "keep")
        return format::kLeaveAttributes;
    return entry.nameSet("attributes", kAttributes).value_or(format::kLeaveAttributes);
}

// The test is whether the key is present, not what it holds, so desktop_shortcut = false on a
// "font" entry is an error too. The loop does not stop at the first misplaced option, and nothing
// is removed from the entry.
void checkKindOptions(ProjectTable& entry, uint32_t kind, const std::string& kindName)
{
    for (const KindOption& option : kKindOptions) {
        if (!entry.node(option.key))
            continue;
        if (std::find(option.kinds.begin(), option.kinds.end(), kind) == option.kinds.end())
            entry.errorAt(option.key, "not-applicable",
                          entry.keyName(option.key) + " does not apply to kind \"" + kindName +
                              "\"; it is for kinds " + std::string(option.kindNames));
    }
}

// Builds the fields that all files of an entry share. readFilesSection copies the result for each
// file and then fills in the name, target folder and date. Misplaced options are still read here,
// after checkKindOptions has reported them.
format::FileRecord recordTemplate(ProjectTable& entry, uint32_t kind)
{
    format::FileRecord record;
    record.kind = kind;
    uint32_t flags = 0;
    if (entry.flag("desktop_shortcut", false))
        flags |= 0x1;
    if (entry.flag("start_menu_shortcut", false))
        flags |= 0x2;
    // The rule's number is merged as bits: desktop_shortcut with overwrite "never" gives 0x1 | 0x4
    // = 0x5.
    flags |= entry.choice("overwrite", kOverwriteRules).value_or(0);
    if (entry.flag("keep_at_uninstall", false))
        flags |= 0x20;
    if (entry.flag("in_uninstall_folder", false))
        flags |= 0x40;
    if (entry.flag("msi_uninstall", false))
        flags |= 0x80;
    // The raw number is ORed in last, so it can add bits to those of the named options but cannot
    // clear one.
    flags |= static_cast<uint32_t>(entry.integer("flags", 0, UINT32_MAX).value_or(0));
    record.fileFlags = flags;
    record.attributes = readAttributes(entry);

    // Four options share the one label field. Their kinds in kKindOptions do not overlap, so a
    // valid entry sets at most one of them; should several be given, the last one read here wins.
    // The two kinds of text are encoded differently: names for shortcuts and fonts stay UTF-8, the
    // others go through markedNarrow.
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
    // An icon without a shortcut to carry it is reported instead of being lost silently. The check
    // needs the shortcut flags, which were stored in the record above.
    if (!record.shortcutIcon.empty() && !record.hasShortcutIcon())
        entry.errorAt("shortcut_icon", "not-applicable",
                      entry.keyName("shortcut_icon") +
                          " is kept only with desktop_shortcut or start_menu_shortcut");
    record.shortcutArguments =
        codePage1252Text(entry, "shortcut_arguments", entry.text("shortcut_arguments", ""));
    record.shortcutWorkingDirectory = markedNarrow(entry.text("shortcut_working_dir", ""));
    record.kindParameter = static_cast<uint32_t>(entry.integer("msi_ui_level", 0, UINT32_MAX).value_or(0));
    return record;
}

// Whether a source file is an installer made by this builder (an .exe with
// a ".setup" section): never packed, so that a build beside its sources
// does not take in an earlier build.
bool isBuiltInstaller(const fs::path& path)
{
    std::string extension = path.extension().string();
    // Lower case makes "Setup.EXE" count as an .exe as well. The extension test comes first so
    // that other files are not opened at all.
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension != ".exe")
        return false;
    std::ifstream in(path, std::ios::binary);
    // The start of the file is enough to look for the section, which spares reading large programs
    // whole. The buffer is cut to the bytes really read, as a short file would otherwise seem
    // padded with zeros, and the full size is passed separately because the head no longer shows
    // it.
    format::Bytes head(8192);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::error_code ec;
    format::SetupSection section;
    return format::locateSetupSection(head, fs::file_size(path, ec), section) == format::Code::Ok;
}

// The target folder texts of an entry, each checked.
struct EntryTargets {
    std::string destination;
    std::optional<std::string> folder;  // target_folder
    std::optional<std::string> path;    // target_path
};

// Reads and checks the three target texts together, because absolute_target concerns them jointly.
// Problems are reported and the texts returned all the same. The destination comes back in Windows
// form, while folder and path stay as written until readFilesSection converts them.
EntryTargets readTargets(ProjectTable& entry)
{
    EntryTargets targets;
    bool absolute = entry.flag("absolute_target", false);
    targets.destination = entry.text("destination", "");
    // The destination is checked with false whatever absolute_target says; that switch applies to
    // target_folder and target_path.
    if (auto problem = targetTextProblem(targets.destination, false))
        entry.errorAt("destination", "bad-path", entry.keyName("destination") + ": " + *problem);
    targets.destination = windowsPath(targets.destination);
    targets.folder = entry.text("target_folder");
    targets.path = entry.text("target_path");
    if (targets.folder && targets.path)
        entry.errorAt("target_path", "conflict",
                      entry.label() + " may have target_folder or target_path, not both");
    // One loop gives both keys the same checks. With absolute_target set, a relative text is an
    // error as well, so the switch cannot stand beside a target that does not need it.
    for (std::string_view key : {"target_folder", "target_path"}) {
        const auto& text = key == "target_folder" ? targets.folder : targets.path;
        if (!text)
            continue;
        if (auto problem = targetTextProblem(*text, absolute))
            entry.errorAt(
                key, "bad-path",
                entry.keyName(key) + ": " + *problem +
                    (isRootedPath(*text) ? "; to install outside it, add absolute_target = true" : ""));
        else if (absolute && !isRootedPath(*text))
            entry.errorAt("absolute_target", "conflict",
                          entry.keyName("absolute_target") + " is set, but " + std::string(key) + " \"" +
                              *text + "\" is relative to the installation folder");
    }
    if (absolute && !targets.folder && !targets.path)
        entry.errorAt("absolute_target", "not-applicable",
                      entry.keyName("absolute_target") + " needs a target_folder or target_path");
    return targets;
}

// Where each target came from, to name the earlier one in a message.
struct TargetOrigin {
    // The entry number starts at 1, as it is shown in messages. The relative name serves clashes
    // within one entry, where number and line would be the same for both files.
    size_t entry;
    uint32_t line;
    std::string relative;
};

}  // namespace

// Works through the entries in order: read the options into a record template, expand the sources,
// drop excluded files and built installers, then plan one record per remaining file. Most problems
// are reported and the work goes on, so one run can show many of them; files are added to the plan
// even then. The targets map lives outside the loop so that clashes between entries are found too.
void readFilesSection(ProjectTable& root, LoadContext& context)
{
    std::unordered_map<std::string, TargetOrigin> targets;
    size_t entryNumber = 0;
    for (ProjectTable& entry : root.tables("files", SIZE_MAX)) {
        ++entryNumber;
        std::vector<std::string> sources = entry.texts("source", SIZE_MAX);
        std::vector<std::string> excludes = entry.texts("exclude", SIZE_MAX);
        if (sources.empty())
            entry.error("missing-key",
                        entry.label() + " needs a source: a file, a folder or a pattern such as \"dist/**\"");

        // An entry without a usable kind is handled as "plain", which lets the remaining checks
        // run.
        uint32_t kind = entry.choice("kind", kKinds).value_or(Plain);
        const std::string kindName(fileKindName(kind));
        checkKindOptions(entry, kind, kindName);
        format::FileRecord base = recordTemplate(entry, kind);
        DateRule dateRule = readDateRule(entry);
        EntryTargets where = readTargets(entry);

        std::vector<SourceFile> files;
        std::vector<fs::path> danglingLinks;
        for (const std::string& pattern : sources) {
            std::string reason;
            if (!expandSource(context.projectDir, pattern, files, danglingLinks, reason))
                entry.errorAt("source", "missing-file", entry.keyName("source") + ": " + reason);
        }
        for (const fs::path& link : danglingLinks)
            entry.warningAt("source", "dangling-link",
                            link.string() + " is a link to nothing (" + fs::read_symlink(link).string() +
                                "); it is left out");
        // Exclusion comes before the installer test, so an excluded installer is neither opened
        // nor warned about.
        std::erase_if(files, [&](const SourceFile& file) {
            return std::any_of(excludes.begin(), excludes.end(), [&](const std::string& pattern) {
                return excludedBy(pattern, file.relative);
            });
        });
        // The warning is given from inside the predicate, which works because erase_if applies it
        // exactly once to each file.
        std::erase_if(files, [&](const SourceFile& file) {
            if (!isBuiltInstaller(file.path))
                return false;
            std::error_code ec;
            // The names are compared first, then equivalent() settles whether two spellings mean
            // the same file. The error code keeps a not yet existing output from throwing. The
            // answer changes just the wording; the file is left out either way.
            bool output = file.path.filename() == context.output.filename() &&
                          fs::equivalent(file.path, context.output, ec);
            entry.warningAt("source", "installer-skipped",
                            file.path.string() +
                                (output ? " is the installer this build writes; it is not packed"
                                        : " is an installer made by palisade-build; it is not packed"));
            return true;
        });
        // Asked only while the diagnostics are ok, so that sources already reported as missing do
        // not bring a second, misleading message about exclusion.
        if (files.empty() && !sources.empty() && context.diagnostics.ok())
            entry.errorAt("exclude", "missing-file", entry.label() + ": every source file is excluded");
        // Counted after the exclusions: a pattern that matches three files is fine here if two of
        // them are excluded.
        if (where.path && files.size() > 1)
            entry.errorAt("target_path", "conflict",
                          entry.keyName("target_path") + " names one file, but the sources match " +
                              std::to_string(files.size()));
        entry.finish();

        for (SourceFile& file : files) {
            if (!validWindowsName(file.relative))
                entry.errorAt("source", "bad-name",
                              "\"" + file.relative +
                                  "\" cannot be installed: Windows file names cannot hold < > : \" | ? * "
                                  "or control characters, nor end in a dot or a blank");
            PlannedFile planned;
            planned.source = file.path;
            planned.link = file.link;
            planned.origin = entry.where();
            std::error_code ec;
            planned.size = fs::file_size(file.path, ec);
            // The message spells the limit out as a number, so a change of kMaxContentSize needs a
            // change there too.
            if (planned.size > static_cast<uint64_t>(format::kMaxContentSize))
                entry.errorAt("source", "too-large",
                              file.path.string() + " has " + std::to_string(planned.size) +
                                  " bytes; a file may have at most 1073741824");
            // A fresh copy for each file keeps the name, folder and date of one file out of the
            // next.
            format::FileRecord record = base;
            std::string relative = windowsPath(file.relative);
            std::string name = joinWindows(where.destination, relative);
            record.name = markedNarrow(name);
            std::string folder;
            // With target_folder the subfolders of the source are kept: relative "lib\a.dll" under
            // "C:\Tools" gives the folder "C:\Tools\lib\". The closing backslash tells a folder
            // from a target_path, which names the file itself and is stored without one. With
            // neither key the text stays empty.
            if (where.folder) {
                size_t slash = relative.rfind('\\');
                std::string subfolder = slash == std::string::npos ? "" : relative.substr(0, slash);
                folder = joinWindows(windowsPath(*where.folder), subfolder) + "\\";
            } else if (where.path) {
                folder = windowsPath(*where.path);
            }
            record.targetFolder = markedNarrow(folder);
            // With the rule None, neither branch runs and the record keeps its default date.
            if (dateRule.kind == DateRule::FromSource)
                record.dateTime = sourceDate(file.path, context.sourceDateEpoch);
            else if (dateRule.kind == DateRule::Fixed)
                record.dateTime = dateRule.fixed;

            const std::string target =
                targetPath(kind, record.fileFlags, context.uninstallSubdir, folder, name);
            // The comparable form is the map key, while messages show the target as it will be
            // written. emplace leaves an existing entry alone, so later clashes keep naming the
            // first file that claimed the target.
            const std::string comparable = comparableTarget(target, context.uninstallSubdir);
            auto [earlier, added] =
                targets.emplace(comparable, TargetOrigin{entryNumber, entry.where().line, file.relative});
            if (!added) {
                const TargetOrigin& first = earlier->second;
                std::string other = first.entry == entryNumber
                                        ? "this entry's \"" + first.relative + "\""
                                        : "[[files]] #" + std::to_string(first.entry) + " (line " +
                                              std::to_string(first.line) + ")";
                entry.errorAt("source", "duplicate-target",
                              "\"" + file.relative + "\" is installed as " + target + ", which " + other +
                                  " already installs (Windows compares names ignoring case)");
            }
            // Registers the target and then its parent folders: "X\bin\a.exe" adds itself, "X\bin"
            // and "X". A following "X\bin\b.exe" adds itself and stops at "X\bin", relying on a
            // stored folder having its parents stored already. The target itself does not end the
            // loop when it is known, since its parents still have to be looked at.
            for (std::string path = target; !path.empty();) {
                if (!context.installedTargets.emplace(comparableTarget(path, context.uninstallSubdir), path)
                         .second &&
                    path != target)
                    break;
                size_t slash = path.rfind('\\');
                path = slash == std::string::npos ? std::string() : path.substr(0, slash);
            }
            planned.record = std::move(record);
            context.plan.files.push_back(std::move(planned));
        }
    }
    // Tests for the key itself, not for planned files; entries that match nothing are dealt with
    // in the loop above.
    if (!root.node("files"))
        root.error("missing-key",
                   "the project has no [[files]]; add at least one, e.g. source = \"dist/**\"");
}
