// palisade-build: builds an installer from a project file, or inspects one.
#include "builder/Inspect.h"
#include "builder/InstallerWriter.h"
#include "builder/JsonText.h"
#include "builder/ProjectLoader.h"
#include "builder/TerminalProgress.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

struct BuildOptions {
    std::string project;
    std::string output;
    std::string stub;
    bool quiet = false;
    bool json = false;
};

// The folder of this program: the engine is installed beside it.
fs::path ownFolder()
{
#ifdef _WIN32
    wchar_t path[32768];
    DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    return length == 0 || length == 32768 ? fs::path(".") : fs::path(path).parent_path();
#else
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : self.parent_path();
#endif
}

fs::path defaultStub()
{
    return ownFolder() / "palisade-setup.exe";
}

bool sourceDateEpoch(std::optional<int64_t>& epoch)
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text)
        return true;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (*end != '\0' || errno != 0 || value < 0) {
        std::fprintf(stderr, "palisade-build: SOURCE_DATE_EPOCH must be a number of seconds, not \"%s\"\n",
                     text);
        return false;
    }
    epoch = value;
    return true;
}

int fail(const BuildOptions& options, const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (options.json) {
        std::printf("{\"ok\":false,\"errors\":[");
        for (size_t i = 0; i < messages.size(); ++i)
            std::printf("%s%s", i ? "," : "", jsonString(messages[i]).c_str());
        std::printf("]}\n");
    }
    return 1;
}

int build(const BuildOptions& options)
{
    auto started = std::chrono::steady_clock::now();
    std::optional<int64_t> epoch;
    if (!sourceDateEpoch(epoch))
        return 1;

    Diagnostics diagnostics;
    std::optional<BuildPlan> plan = loadProject(options.project, diagnostics, epoch);
    if (!plan)
        return fail(options, diagnostics.messages());

    fs::path stubPath = options.stub.empty() ? defaultStub() : fs::path(options.stub);
    std::ifstream stubFile(stubPath, std::ios::binary);
    if (!stubFile)
        return fail(options, {"palisade-build: cannot open the engine stub " + stubPath.string() +
                              " (give one with --stub)"});
    format::Bytes stub((std::istreambuf_iterator<char>(stubFile)), std::istreambuf_iterator<char>());

    fs::path output = options.output.empty() ? plan->defaultOutput : fs::path(options.output);
    uint64_t totalBytes = 0;
    for (const PlannedFile& file : plan->files)
        totalBytes += file.size;
    TerminalProgress progress(stderr, plan->files.size(), totalBytes, !options.quiet && !options.json);
    BuildStatistics statistics;
    std::string error;
    bool ok = writeInstallerFile(
        *plan, stub, output, [&](size_t files, uint64_t bytes) { progress.update(files, bytes); }, statistics,
        error);
    progress.finish();
    if (!ok)
        return fail(options, {"palisade-build: " + error});

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (options.json) {
        std::printf("{\"ok\":true,\"output\":%s,\"files\":%zu,\"contentBytes\":%llu,\"dataAreaBytes\":%llu,"
                    "\"blocks\":%zu,\"installerBytes\":%llu,\"seconds\":%.3f}\n",
                    jsonString(output.string()).c_str(), statistics.files,
                    static_cast<unsigned long long>(statistics.contentBytes),
                    static_cast<unsigned long long>(statistics.dataAreaBytes), statistics.blocks,
                    static_cast<unsigned long long>(statistics.installerBytes), seconds);
    } else if (!options.quiet) {
        std::printf("%s: %zu files, %llu bytes packed into %llu (%zu blocks) in %.2f s\n",
                    output.string().c_str(), statistics.files,
                    static_cast<unsigned long long>(statistics.contentBytes),
                    static_cast<unsigned long long>(statistics.installerBytes), statistics.blocks, seconds);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{
        "palisade-build: builds a Windows installer from a project file (TOML) and the product's files"};
    app.require_subcommand(0, 1);
    // Paths like /work/dist are arguments, not Windows-style switches.
    app.allow_windows_style_options(false);
    BuildOptions options;
    app.add_option("project", options.project, "the project file, e.g. project.toml")
        ->check(CLI::ExistingFile);
    app.add_option("-o,--output", options.output,
                   "the installer to write (default: <name>-setup.exe beside the project)");
    app.add_option("--stub", options.stub,
                   "the engine to build on (default: palisade-setup.exe beside this program)");
    app.add_flag("-q,--quiet", options.quiet, "print nothing but errors");
    app.add_flag("--json", options.json, "print a machine-readable summary on standard output");

    std::string installer;
    bool inspectJson = false;
    CLI::App* inspect =
        app.add_subcommand("inspect", "lists an installer's contents and verifies every checksum");
    inspect->allow_windows_style_options(false);
    inspect->add_option("installer", installer, "the installer, e.g. acme-setup.exe")
        ->required()
        ->check(CLI::ExistingFile);
    inspect->add_flag("--json", inspectJson, "print the listing as JSON");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (inspect->parsed())
        return inspectInstaller(installer, stdout, inspectJson);
    if (options.project.empty()) {
        std::fprintf(stderr, "palisade-build: give a project file (or \"inspect SETUP.exe\"); see --help\n");
        return 1;
    }
    return build(options);
}
