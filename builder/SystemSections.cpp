// [[firewall]] exceptions, [[close]] (programs to close) and [[delete]]
// (conditional deletions).
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"

#include <cstdio>

namespace {

// Bits, not numbers in a row: both phases together give 0x3.
const std::vector<Named<uint8_t>> kPhases = {{"install", 0x1}, {"uninstall", 0x2}};

// Builds one text with a line for each exception: port or program, name, protocols, keep flag,
// with ";" between them. Port 8080 named Acme with the defaults gives "8080;Acme;3;0".
void readFirewall(ProjectTable& root, LoadContext& context)
{
    std::string lines;
    for (ProjectTable& entry : root.tables("firewall", SIZE_MAX)) {
        auto port = entry.integer("port", 1, 65535);
        auto program = entry.text("program");
        auto name = entry.text("name");
        // Without the key both bits are set, so a port is opened for TCP and UDP.
        uint8_t protocols = entry.nameSet<uint8_t>("protocols", {{"tcp", 1}, {"udp", 2}}).value_or(3);
        bool keep = entry.flag("keep_at_uninstall", false);
        // Looks at the node and not at the number read, so a port that is present but out of range
        // is not reported as missing too.
        if (entry.node("port") && program)
            entry.error("conflict",
                        entry.label() + " has both port and program; an exception is one or the other");
        else if (!entry.node("port") && !program)
            entry.error("missing-key", entry.label() + " needs a port (a number) or a program (a path)");
        if (!name || name->empty())
            entry.error("missing-key", entry.label() + " needs a name, as the firewall shows it");
        if (program && entry.node("protocols"))
            entry.errorAt("protocols", "not-applicable",
                          entry.keyName("protocols") + " applies to ports only");
        // With both given, the program is used after the error; with neither, the field becomes
        // "0".
        std::string first = program ? *program : std::to_string(port.value_or(0));
        std::string shown = name.value_or("");
        // ";" ends a field and "\r\n" ends a line, so either one inside a text would shift the
        // fields behind it.
        for (const std::string* field : {&first, &shown})
            if (field->find_first_of(";\r\n") != std::string::npos)
                entry.error("bad-format",
                            entry.label() + ": the program and the name cannot contain \";\" or line breaks");
        entry.finish();
        if (!lines.empty())
            lines += "\r\n";
        // A program has no protocols of its own here, so its third field is 0.
        lines +=
            first + ";" + shown + ";" + std::to_string(program ? 0 : protocols) + ";" + (keep ? "1" : "0");
    }
    // Converted once as a whole, after joining, and set even when there are no exceptions.
    context.plan.script.firewallExceptions = markedNarrow(lines);
}

void readClose(ProjectTable& root, LoadContext& context)
{
    for (ProjectTable& entry : root.tables("close", format::kMaxProgramsToClose)) {
        format::AutoCloseEntry close;
        std::string windowClass = entry.text("window_class", "");
        std::string windowTitle = entry.text("window_title", "");
        // Either one is enough to find a window; with both empty there is nothing to match.
        if (windowClass.empty() && windowTitle.empty())
            entry.error("missing-key",
                        entry.label() + " needs a window_class or a window_title to match (\"*word\" matches "
                                        "any text containing word)");
        // The list is closed by this mark, so an entry with the same class could not be told from
        // its end.
        if (windowClass == format::kCloseListEnd)
            entry.errorAt("window_class", "bad-format",
                          entry.keyName("window_class") + " cannot be the list's end mark");
        close.windowClass = markedNarrow(windowClass);
        close.windowTitle = markedNarrow(windowTitle);
        close.programName = markedNarrow(entry.text("program_name", ""));
        // Without the key the action is "ask", and below, the phase is installation only.
        close.action =
            entry.choice<uint8_t>("action", {{"close", 0}, {"quit", 1}, {"ask", 2}, {"terminate", 3}})
                .value_or(2);
        close.when = entry.nameSet("when", kPhases).value_or(0x1);
        entry.finish();
        context.plan.script.programsToClose.push_back(std::move(close));
    }
}

// Gives the text to compare with, in the form its condition needs: a date for kinds 1 to 3, a size
// for 4 to 6, and nothing for 0. The ranges rest on the numbers in readDeletions, so a new
// condition has to be fitted in both places.
std::string deletionValue(ProjectTable& entry, uint8_t kind)
{
    if (kind >= 1 && kind <= 3) {
        auto date = entry.date("value");
        // The date is empty for a missing value and for one that cannot be read; testing the node
        // keeps this message to the missing one.
        if (!entry.node("value"))
            entry.error("missing-key", entry.label() + " needs a value: the date to compare with");
        if (!date)
            return {};
        char text[64];
        // A negative hour marks a date without a time: 5 March 2024 gives "2024-03-05", and with a
        // time "2024-03-05 14:30:00".
        if (date->hour < 0)
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
        else
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date->year, date->month,
                          date->day, date->hour, date->minute, date->second);
        return text;
    }
    if (kind >= 4 && kind <= 6) {
        if (!entry.node("value"))
            entry.error("missing-key", entry.label() + " needs a value: the size in bytes to compare with");
        return std::to_string(entry.integer("value", 0, INT32_MAX).value_or(0));
    }
    if (entry.node("value"))
        entry.errorAt("value", "not-applicable", entry.keyName("value") + " applies only with a condition");
    return {};
}

void readDeletions(ProjectTable& root, LoadContext& context)
{
    const std::vector<Named<uint8_t>> conditions = {
        {"always", 0}, {"modified-on", 1},   {"modified-since", 2}, {"modified-until", 3},
        {"size", 4},   {"size-at-least", 5}, {"size-at-most", 6},
    };
    for (ProjectTable& entry : root.tables("delete", format::kMaxConditionalDeletions)) {
        format::ConditionalDeletion deletion;
        auto path = entry.text("path");
        if (!path || path->empty())
            entry.error("missing-key", entry.label() + " needs a path (a file or a wildcard pattern)");
        // A missing path is an empty optional, which never equals the mark, so it gets only the
        // error above.
        if (path == format::kDeletionListEnd)
            entry.errorAt("path", "bad-format", entry.keyName("path") + " cannot be the list's end mark");
        deletion.pattern = markedNarrow(path.value_or(""));
        deletion.conditionKind = entry.choice("condition", conditions).value_or(0);
        deletion.conditionValue = deletionValue(entry, deletion.conditionKind);
        uint8_t phases = entry.nameSet("when", kPhases).value_or(0x1);
        // The phases take bits 2 and 3, leaving bits 0 and 1 for at_restart. "uninstall" (0x2)
        // with "on-failure" (0x2) gives 0x8 | 0x2 = 0xA.
        deletion.flags = static_cast<uint8_t>(phases << 2);
        deletion.flags |=
            entry.choice<uint8_t>("at_restart", {{"never", 0}, {"always", 0x1}, {"on-failure", 0x2}})
                .value_or(0);
        entry.finish();
        context.plan.script.conditionalDeletions.push_back(std::move(deletion));
    }
}

}  // namespace

// The three readers share no results and fill separate parts of the script; their order decides
// only the order of the messages.
void readSystemSections(ProjectTable& root, LoadContext& context)
{
    readFirewall(root, context);
    readClose(root, context);
    readDeletions(root, context);
}
