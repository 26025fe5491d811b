// palisade-build: builds an installer from a project file, inspects one, or
// tries one out under Wine. Exit codes: 0 done, 1 the project, the build or
// the trial failed, 2 the command line is wrong.
#include "builder/EngineStub.h"
#include "builder/Inspect.h"
#include "builder/InstallerWriter.h"
#include "builder/InterruptCleanup.h"
#include "builder/JsonText.h"
#include "builder/OutputCheck.h"
#include "builder/ProgramFolder.h"
#include "builder/ProjectLoader.h"
#include "builder/TerminalProgress.h"
#include "builder/Trial.h"

#include "format/Codes.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr int kBuilt = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Filled in by the parser in main, which binds its options to these fields. An empty output or
// stub stands for the default, which build works out.
struct BuildOptions {
    std::string project;
    std::string output;
    std::string stub;
    std::vector<std::string> defines;
    // Either "text" or "json"; the parser refuses other values.
    std::string diagnostics = "text";
    bool quiet = false;
    bool json = false;
    bool force = false;
};

// Returns false only for an unusable value. A variable that is unset or empty is fine and leaves
// epoch without a value.
bool sourceDateEpoch(std::optional<int64_t>& epoch)
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text)
        return true;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    // end must have reached the closing zero: "12x" stops at the x and is refused, as is a text
    // without digits.
    if (*end != '\0' || errno != 0 || value < 0) {
        std::fprintf(stderr, "palisade-build: SOURCE_DATE_EPOCH must be a number of seconds, not \"%s\"\n",
                     text);
        return false;
    }
    epoch = value;
    return true;
}

// Splits each text at its first equals sign, so "URL=a=b" defines URL as "a=b" and "NAME=" defines
// an empty value. When a name is given twice, the later value wins. The first malformed text ends
// the work with a message.
bool parseDefines(const std::vector<std::string>& texts, std::map<std::string, std::string>& defines)
{
    for (const std::string& text : texts) {
        size_t equals = text.find('=');
        std::string name = text.substr(0, equals);
        // Without an equals sign, name is the whole text and the npos test refuses it, so the
        // equals + 1 below is reached only with a real position. The casts are needed because the
        // character tests are undefined for negative values.
        bool valid = equals != std::string::npos && !name.empty() &&
                     !std::isdigit(static_cast<unsigned char>(name[0])) &&
                     std::all_of(name.begin(), name.end(), [](char c) {
                         return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                     });
        if (!valid) {
            std::fprintf(
                stderr,
                "palisade-build: --define takes NAME=VALUE (a name of letters, digits and _), not \"%s\"\n",
                text.c_str());
            return false;
        }
        defines[name] = text.substr(equals + 1);
    }
    return true;
}

// With --quiet, warnings are dropped from the text form only; the JSON form keeps them, so a
// program reading it gets the full list.
void report(const BuildOptions& options, const Diagnostics& diagnostics)
{
    for (const Diagnostic& diagnostic : diagnostics.sorted()) {
        if (options.quiet && diagnostic.severity == Severity::Warning && options.diagnostics != "json")
            continue;
        std::string line =
            options.diagnostics == "json" ? diagnosticJson(diagnostic) : formatDiagnostic(diagnostic);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// Diagnostics go to standard error and the JSON summary to standard output, which keeps the
// summary parseable by itself. The summary lists errors without warnings. The return value is the
// exit code, so build can return it directly.
int fail(const BuildOptions& options, const Diagnostics& diagnostics)
{
    report(options, diagnostics);
    if (options.json) {
        std::printf("{\"ok\":false,\"errors\":[");
        bool first = true;
        for (const Diagnostic& diagnostic : diagnostics.sorted())
            if (diagnostic.severity == Severity::Error) {
                std::printf("%s%s", first ? "" : ",", jsonString(formatDiagnostic(diagnostic)).c_str());
                first = false;
            }
        std::printf("]}\n");
    }
    return kFailed;
}

// Loads the project, checks the stub and the output path, and only then writes. The order matters:
// the default output comes from the loaded plan, and outputProblem has to speak up before
// writeInstallerFile replaces anything.
int build(const BuildOptions& options)
{
    auto started = std::chrono::steady_clock::now();
    LoadOptions load;
    // Both helpers print their own message, and a bad value counts as a usage error, not as a
    // failed build.
    if (!sourceDateEpoch(load.sourceDateEpoch) || !parseDefines(options.defines, load.defines))
        return kUsage;
    load.output = options.output;

    Diagnostics diagnostics;
    std::optional<BuildPlan> plan = loadProject(options.project, load, diagnostics);
    if (!plan)
        return fail(options, diagnostics);

    fs::path stubPath =
        options.stub.empty() ? programFolder() / "palisade-setup.exe" : fs::path(options.stub);
    std::ifstream stubFile(stubPath, std::ios::binary);
    if (!stubFile) {
        diagnostics.error("bad-stub",
                          "cannot open the engine stub " + stubPath.string() + " (give one with --stub)");
        return fail(options, diagnostics);
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    format::Bytes stub((std::istreambuf_iterator<char>(stubFile)), std::istreambuf_iterator<char>());
    // The returned text continues the sentence begun with the stub's path.
    if (auto problem = engineStubProblem(stub)) {
        diagnostics.error("bad-stub", "the engine stub " + stubPath.string() + " " + *problem);
        return fail(options, diagnostics);
    }

    fs::path output = options.output.empty() ? plan->defaultOutput : fs::path(options.output);
    if (auto problem = outputProblem(output, fs::path(options.project), stubPath, *plan, options.force)) {
        diagnostics.error("bad-output", *problem);
        return fail(options, diagnostics);
    }

    // Summed up beforehand so that progress can be measured against the whole content.
    uint64_t totalBytes = 0;
    for (const PlannedFile& file : plan->files)
        totalBytes += file.size;
    TerminalProgress progress(stderr, plan->files.size(), totalBytes, !options.quiet && !options.json);
    BuildStatistics statistics;
    std::string error;
    // Must come before writeInstallerFile, which registers its temporary files; without the
    // handler, Ctrl+C would leave them beside the output.
    installInterruptCleanup();
    bool ok = writeInstallerFile(
        *plan, stub, output, [&](size_t files, uint64_t bytes) { progress.update(files, bytes); }, statistics,
        error);
    // Ends the progress display before anything else is printed to standard error, and does so
    // after a failed write too.
    progress.finish();
    if (!ok) {
        diagnostics.error("write-failed", error);
        return fail(options, diagnostics);
    }
    // Reached only by a successful build, whose warnings still have to be shown; the failing paths
    // report through fail.
    report(options, diagnostics);

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (options.json) {
        // The casts match %llu, since uint64_t is a different type on some platforms. The warning
        // count is what the diagnostics hold beyond their errors: 5 entries with 0 errors give 5.
        std::printf("{\"ok\":true,\"output\":%s,\"files\":%zu,\"contentBytes\":%llu,\"dataAreaBytes\":%llu,"
                    "\"blocks\":%zu,\"installerBytes\":%llu,\"warnings\":%zu,\"seconds\":%.3f}\n",
                    jsonString(output.string()).c_str(), statistics.files,
                    static_cast<unsigned long long>(statistics.contentBytes),
                    static_cast<unsigned long long>(statistics.dataAreaBytes), statistics.blocks,
                    static_cast<unsigned long long>(statistics.installerBytes),
                    diagnostics.sorted().size() - diagnostics.errorCount(), seconds);
    } else if (!options.quiet) {
        std::printf("%s: %zu files of %llu bytes in all -> installer of %llu bytes (%zu block%s, %.2f s)\n",
                    output.string().c_str(), statistics.files,
                    static_cast<unsigned long long>(statistics.contentBytes),
                    static_cast<unsigned long long>(statistics.installerBytes), statistics.blocks,
                    statistics.blocks == 1 ? "" : "s", seconds);
    }
    return kBuilt;
}

}  // namespace

// Binds the options to local variables, parses, and hands over to one of three jobs: inspect,
// trial or, with no subcommand, a build. The job's result becomes the exit code.
int main(int argc, char** argv)
{
    CLI::App app{
        "palisade-build: builds a Windows installer from a project file (TOML) and the product's "
        "files.\nExit codes: 0 built, 1 errors in the project or the build, 2 a wrong command line."};
    // No subcommand means a build. The project can therefore not be marked as required, or inspect
    // and trial would demand it too; it is checked by hand after parsing.
    app.require_subcommand(0, 1);
    // Paths like /work/dist are arguments, not Windows-style switches.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "palisade-build " + std::string(format::kEngineVersion),
                         "print the version (the engine version it builds for)");
    BuildOptions options;
    // A path that does not exist already fails in the parser and so ends with exit code 2, not 1.
    app.add_option("project", options.project, "the project file, e.g. project.toml")
        ->check(CLI::ExistingFile);
    app.add_option("-o,--output", options.output,
                   "the installer to write (default: <name>-setup.exe beside the project)");
    app.add_option("--stub", options.stub,
                   "the engine to build on (default: palisade-setup.exe beside this program)");
    app.add_option("-D,--define", options.defines,
                   "NAME=VALUE: a build-time value, used as ${NAME} in the project");
    app.add_option("--diagnostics", options.diagnostics,
                   "how errors and warnings are printed: text or json (one "
                   "object per line)")
        ->check(CLI::IsMember({"text", "json"}));
    app.add_flag("-f,--force", options.force, "replace a read-only output file");
    app.add_flag("-q,--quiet", options.quiet, "print nothing but errors");
    app.add_flag("--json", options.json, "print a machine-readable summary on standard output");

    std::string installer;
    // Separate from options.json, because --json after "inspect" belongs to the subcommand and
    // changes its listing, not the build summary.
    bool inspectJson = false;
    CLI::App* inspect =
        app.add_subcommand("inspect", "lists an installer's contents and verifies every checksum");
    inspect->allow_windows_style_options(false);
    inspect->add_option("installer", installer, "the installer, e.g. acme-setup.exe")
        ->required()
        ->check(CLI::ExistingFile);
    inspect->add_flag("--json", inspectJson, "print the listing as JSON");

    TrialOptions trial;
    CLI::App* trialCommand = app.add_subcommand(
        "trial", "installs an installer with /a in a fresh Wine prefix, uninstalls it through its "
                 "QuietUninstallString and reports what was added and what was left behind (exit code 1 when "
                 "anything is left)");
    trialCommand->allow_windows_style_options(false);
    trialCommand->add_option("installer", trial.installer, "the installer, e.g. acme-setup.exe")
        ->required()
        ->check(CLI::ExistingFile);
    trialCommand->add_option("--wine-prefix", trial.prefix,
                             "the Wine prefix to use (created when missing, and kept); default: a fresh one, "
                             "removed afterwards");
    trialCommand->add_flag("--keep", trial.keep, "keep the fresh prefix for a look afterwards");
    trialCommand->add_option("--json", trial.jsonReport, "also write the report as JSON to this file");

    // CLI11 reports help and version requests as exceptions derived from ParseError, so their
    // handlers must stand before the general one. For them app.exit prints the text and returns 0.
    // For a real error it prints the message, but its own code is replaced by kUsage to keep to
    // the documented exit codes.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kUsage;
    }
    if (inspect->parsed())
        return inspectInstaller(installer, stdout, inspectJson);
    if (trialCommand->parsed())
        return runTrial(trial);
    if (options.project.empty()) {
        std::fprintf(stderr, "palisade-build: give a project file (or \"inspect SETUP.exe\"); see --help\n");
        return kUsage;
    }
    return build(options);
}
