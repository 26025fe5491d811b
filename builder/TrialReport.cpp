/*
 * Writes one TrialReport in two forms, as text for a reader and as a single line of JSON. Both go
 * through steps, installed changes, leftovers and problems, and end with the verdict of clean().
 * The changes are written in the order in which they come, and both forms take their words for
 * them from howText and kindText.
 */
#include "builder/TrialReport.h"
#include "builder/JsonText.h"

namespace {

// changesJson puts these words between quotes without escaping them, so they must stay plain; the
// same holds for kindText.
const char* howText(Change::How how)
{
    return how == Change::How::Added ? "added" : how == Change::How::Changed ? "changed" : "removed";
}

const char* kindText(Change::Kind kind)
{
    switch (kind) {
    case Change::Kind::File:
        return "file";
    case Change::Kind::Folder:
        return "folder";
    case Change::Kind::Shortcut:
        return "shortcut";
    case Change::Kind::Key:
        return "key";
    default:
        return "value";
    }
}

// Prints nothing for an empty list; the caller writes "nothing" in that case.
void printChanges(const std::vector<Change>& changes, std::FILE* out)
{
    std::string group;
    for (const Change& change : changes) {
        // A heading appears when the group differs from that of the change before, so changes of
        // one group must stand together or its heading is repeated.
        if (change.group != group) {
            group = change.group;
            std::fprintf(out, "  %s:\n", group.c_str());
        }
        std::string line = change.path;
        // A registry value always shows its data, as in: key path, "Version" = 1.0. An empty name
        // is the default value of the key. For other kinds the data follows in brackets, if there
        // is any.
        if (change.kind == Change::Kind::Value)
            line += "  " + (change.name.empty() ? std::string("(default)") : "\"" + change.name + "\"") +
                    " = " + change.data;
        else if (!change.data.empty())
            line += "  (" + change.data + ")";
        if (change.kind == Change::Kind::Folder || change.kind == Change::Kind::Key)
            line += change.kind == Change::Kind::Folder ? "  [folder]" : "  [key]";
        if (change.view32)
            line += "  [32-bit view]";
        std::fprintf(out, "    %s: %s\n", howText(change.how), line.c_str());
    }
}

std::string changesJson(const std::vector<Change>& changes)
{
    std::string json = "[";
    for (const Change& change : changes) {
        // Longer than the opening bracket means that an object is already there and needs a comma
        // after it.
        if (json.size() > 1)
            json += ",";
        json += "{\"change\":\"" + std::string(howText(change.how)) + "\",\"kind\":\"" +
                kindText(change.kind) + "\",\"group\":" + jsonString(change.group) +
                ",\"path\":" + jsonString(change.path);
        // The name is written even when empty, which marks the default value; empty data is left
        // out.
        if (change.kind == Change::Kind::Value)
            json += ",\"name\":" + jsonString(change.name);
        if (!change.data.empty())
            json += ",\"data\":" + jsonString(change.data);
        // Only registry entries have a 32-bit or 64-bit view, so files, folders and shortcuts get
        // no such field.
        if (change.kind == Change::Kind::Key || change.kind == Change::Kind::Value)
            json += std::string(",\"view\":\"") + (change.view32 ? "32" : "64") + "\"";
        json += "}";
    }
    return json + "]";
}

}  // namespace

void printTrialReport(const TrialReport& report, std::FILE* out)
{
    std::fprintf(out, "Trial of %s in the Wine prefix %s\n", report.installer.c_str(), report.prefix.c_str());
    for (const TrialStep& step : report.steps)
        std::fprintf(out, "%s: %s  (exit code %d)\n", step.what.c_str(), step.command.c_str(), step.exitCode);
    // Both headings are printed even for empty lists, so the output keeps the same shape for every
    // trial.
    std::fprintf(out, "\nWhat the installation changed:\n");
    if (report.installed.empty())
        std::fprintf(out, "  nothing\n");
    printChanges(report.installed, out);
    std::fprintf(out, "\nLeft behind after the uninstallation:\n");
    if (report.leftBehind.empty())
        std::fprintf(out, "  nothing\n");
    printChanges(report.leftBehind, out);
    for (const std::string& problem : report.problems)
        std::fprintf(out, "\nProblem: %s\n", problem.c_str());
    std::fprintf(out, "\n%s\n",
                 report.clean() ? "Clean: the uninstallation left nothing behind." : "Not clean: see above.");
}

std::string trialReportJson(const TrialReport& report)
{
    std::string json = "{\"installer\":" + jsonString(report.installer) +
                       ",\"prefix\":" + jsonString(report.prefix) + ",\"steps\":[";
    // The comma goes before each item but the first, so an empty list stays "[]".
    for (size_t i = 0; i < report.steps.size(); ++i)
        json += std::string(i ? "," : "") + "{\"step\":" + jsonString(report.steps[i].what) +
                ",\"command\":" + jsonString(report.steps[i].command) +
                ",\"exitCode\":" + std::to_string(report.steps[i].exitCode) + "}";
    json += "],\"installed\":" + changesJson(report.installed) +
            ",\"leftBehind\":" + changesJson(report.leftBehind) + ",\"problems\":[";
    for (size_t i = 0; i < report.problems.size(); ++i)
        json += std::string(i ? "," : "") + jsonString(report.problems[i]);
    // The final newline makes the object one complete line of text.
    return json + "],\"clean\":" + (report.clean() ? "true" : "false") + "}\n";
}
