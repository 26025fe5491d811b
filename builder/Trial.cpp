/*
 * Drives a trial under Wine, except on Windows, where it only prints a message and returns 2.
 * runTrial checks what it needs, prepares a WinePrefix, and takes three snapshots: before the
 * installation, after it, and after the uninstall commands found by comparing the first two. Both
 * lists of the report are differences from the first snapshot. Each program run through the prefix
 * is followed by settle(), because the snapshots must see files and registry at rest.
 */
#include "builder/Trial.h"

#ifdef _WIN32
#include <cstdio>

int runTrial(const TrialOptions&)
{
    std::fprintf(stderr,
                 "palisade-build: trial runs on Linux with Wine; on Windows, install and uninstall the "
                 "product in a virtual machine\n");
    return 2;
}

#else
#include "builder/ChildProcess.h"
#include "builder/PrefixSnapshot.h"
#include "builder/ProgramFolder.h"
#include "builder/TextEncoding.h"
#include "builder/TrialReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Kept apart from 1, which means that the trial ran and found something.
constexpr int kUnable = 2;

using Environment = std::vector<std::pair<std::string, std::string>>;

// Holds the paths and the environment that each of its child processes gets. It creates folders
// but removes neither the prefix nor the work folder; runTrial does that at its end.
class WinePrefix {
public:
    WinePrefix(fs::path prefix, fs::path work, fs::path helper)
        : prefix_(std::move(prefix)), work_(std::move(work)), helper_(std::move(helper))
    {
        environment_ = {{"WINEPREFIX", prefix_.string()},
                        {"WINEDEBUG", "-all"},
                        // No Mono or Gecko prompts, and no menu entries on the host.
                        {"WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"},
                        // Wine maps the user's shell folders to the home folder.
                        {"HOME", (work_ / "home").string()}};
        // HOME must exist before wineboot runs, since Wine links the shell folders to it.
        fs::create_directories(work_ / "home");
    }

    const fs::path& path() const { return prefix_; }

    // Creates the prefix; the shell folders that Wine links to the home
    // folder become folders of the prefix, so that what lands there is seen.
    bool create(std::string& error)
    {
        fs::create_directories(prefix_);
        ChildResult boot = runChild({"wineboot", "-i"}, environment_, true);
        // boot.error is added only when the program did not start; otherwise the exit code is the
        // failure.
        if (!boot.started || boot.exitCode != 0) {
            error =
                "cannot create the Wine prefix " + prefix_.string() + (boot.started ? "" : ": " + boot.error);
            return false;
        }
        // A virtual display runs no window manager, which Wine would wait
        // for whenever the installer's background window closes.
        runChild({"wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"},
                 environment_, true);
        // The user folders must be complete before the loop below looks for links in them.
        settle();
        std::error_code ec;
        // A folder that cannot be opened gives an empty loop here, not an exception.
        for (const auto& user : fs::directory_iterator(prefix_ / "drive_c" / "users", ec))
            for (const auto& entry : fs::directory_iterator(user.path(), ec))
                if (entry.is_symlink()) {
                    fs::path folder = entry.path();
                    // Removing a symbolic link leaves its target alone, so the home folder keeps
                    // its content.
                    fs::remove(folder, ec);
                    fs::create_directory(folder, ec);
                }
        return true;
    }

    // Waits until every program of the prefix has ended and the server has
    // saved the registry.
    void settle() { runChild({"wineserver", "-w"}, environment_, true); }

    // Wine finishes setting up its devices at the first program start after
    // a prefix was made; one program run first keeps that out of the diff.
    void warmUp()
    {
        runChild({"wine", "cmd", "/c", "exit"}, environment_, true);
        settle();
    }

    // Runs one Windows command line as written, through the helper.
    ChildResult run(const std::string& commandLine)
    {
        const fs::path file = work_ / "command-line.txt";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // Wine starts. Passing a file keeps the quotes of the command line from being split or
        // quoted anew as arguments.
        std::ofstream(file, std::ios::binary) << commandLine;
        ChildResult result = runChild({"wine", helper_.string(), windowsPath(file)}, environment_, true);
        settle();
        return result;
    }

    static std::string windowsPath(const fs::path& unixPath)
    {
        // Wine shows the Unix root as drive Z:, so "/tmp/a/../x.exe" becomes "Z:\tmp\x.exe".
        std::string text = "Z:" + fs::absolute(unixPath).lexically_normal().string();
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }

private:
    fs::path prefix_;
    fs::path work_;
    fs::path helper_;
    Environment environment_;
};

bool wineAvailable()
{
    // A wine that starts but fails counts as absent too.
    ChildResult version = runChild({"wine", "--version"}, {}, true);
    return version.started && version.exitCode == 0;
}

// The Uninstall entries that the installation added, with the command each
// one records for a silent removal (empty when it records none).
std::vector<std::pair<std::string, std::string>> addedUninstallEntries(const PrefixSnapshot& before,
                                                                       const PrefixSnapshot& after)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // Folded like the keys below, since registry names ignore case.
    const std::string marker = foldedCase("\\CurrentVersion\\Uninstall\\");
    for (const std::string& key : after.registry.keys) {
        std::string folded = foldedCase(key);
        size_t at = folded.find(marker);
        // Takes only direct children of Uninstall that were not there before: "...\Uninstall\Foo"
        // counts, "...\Uninstall\Foo\Bar" does not.
        if (at == std::string::npos || key.find('\\', at + marker.size()) != std::string::npos ||
            before.registry.keys.count(key))
            continue;
        std::string command;
        if (auto values = after.registry.values.find(key); values != after.registry.values.end())
            if (auto quiet = values->second.find("QuietUninstallString"); quiet != values->second.end())
                command = quiet->second.text.value_or("");
        // An entry without a command is still returned, so that runTrial can report it as a
        // problem.
        entries.emplace_back(key, command);
    }
    return entries;
}

fs::path temporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/palisade-trial-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place. An empty path tells the caller that it
    // failed.
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

}  // namespace

int runTrial(const TrialOptions& options)
{
    // The checks for helper, display and Wine come before the temporary folder, so a trial refused
    // here leaves nothing on disk.
    const fs::path helper = programFolder() / "palisade-run-command.exe";
    if (!fs::is_regular_file(helper)) {
        std::fprintf(stderr, "palisade-build: trial needs %s (make build puts it beside palisade-build)\n",
                     helper.string().c_str());
        return kUnable;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "palisade-build: trial needs a display for the installer's windows "
                             "(on a machine without one, run it under xvfb-run)\n");
        return kUnable;
    }
    if (!wineAvailable()) {
        std::fprintf(stderr, "palisade-build: trial needs Wine (wine, wineboot and wineserver on PATH)\n");
        return kUnable;
    }
    const fs::path work = temporaryFolder();
    if (work.empty()) {
        std::fprintf(stderr, "palisade-build: cannot create a temporary folder for the trial\n");
        return kUnable;
    }
    // A prefix of our own lies inside the work folder and goes away with it.
    const bool ownPrefix = options.prefix.empty();
    WinePrefix prefix(ownPrefix ? work / "prefix" : fs::absolute(options.prefix), work, helper);
    std::error_code ec;
    std::string error;
    // system.reg is the sign of a finished prefix; one that has it is used as it stands, without
    // create().
    if (!fs::exists(prefix.path() / "system.reg", ec)) {
        std::fprintf(stderr, "Creating the Wine prefix %s\n", prefix.path().string().c_str());
        if (!prefix.create(error)) {
            std::fprintf(stderr, "palisade-build: %s\n", error.c_str());
            fs::remove_all(work, ec);
            return kUnable;
        }
    }
    // Must come before the first snapshot, or Wine's own late setup would be counted as the
    // installer's.
    prefix.warmUp();

    TrialReport report;
    report.installer = fs::absolute(options.installer).lexically_normal().string();
    report.prefix = prefix.path().string();
    PrefixSnapshot before, installed, after;
    if (!takeSnapshot(prefix.path(), before, error)) {
        std::fprintf(stderr, "palisade-build: %s\n", error.c_str());
        return kUnable;
    }

    // The quotes keep a path with blanks in one piece.
    const std::string install = "\"" + WinePrefix::windowsPath(report.installer) + "\" /a";
    ChildResult installRun = prefix.run(install);
    report.steps.push_back({"install", install, installRun.exitCode});
    if (!takeSnapshot(prefix.path(), installed, error)) {
        std::fprintf(stderr, "palisade-build: %s\n", error.c_str());
        return kUnable;
    }
    report.installed = differences(before, installed);

    auto entries = addedUninstallEntries(before, installed);
    if (entries.empty())
        report.problems.push_back(
            "the installation added no Uninstall entry, so there is nothing to uninstall with");
    // Each added entry is run in turn, and a failing one does not stop the next.
    for (const auto& [key, command] : entries) {
        if (command.empty()) {
            report.problems.push_back("the Uninstall entry " + key + " has no QuietUninstallString");
            continue;
        }
        ChildResult run = prefix.run(command);
        report.steps.push_back({"uninstall", command, run.exitCode});
        if (run.exitCode != 0)
            report.problems.push_back("the uninstallation ended with exit code " +
                                      std::to_string(run.exitCode));
    }
    if (!takeSnapshot(prefix.path(), after, error)) {
        std::fprintf(stderr, "palisade-build: %s\n", error.c_str());
        return kUnable;
    }
    // Measured from before the installation, so a file that the installer replaced and the removal
    // did not restore shows as changed.
    report.leftBehind = differences(before, after);

    printTrialReport(report, stdout);
    if (!options.jsonReport.empty()) {
        std::ofstream json(options.jsonReport, std::ios::binary);
        json << trialReportJson(report);
        if (!json)
            std::fprintf(stderr, "palisade-build: cannot write %s\n", options.jsonReport.c_str());
    }
    // Keeping applies only to our own prefix. With a given one, the work folder holds just the
    // helper's files and the home folder, and is removed.
    if (options.keep && ownPrefix)
        std::printf("The prefix is kept: %s\n", prefix.path().string().c_str());
    else
        fs::remove_all(work, ec);
    return report.clean() ? 0 : 1;
}
#endif
