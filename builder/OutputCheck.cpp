/*
 * Decides whether the installer may be written to a path, and answers with a finished message when
 * it may not. The checks look at the folder, then at what already stands at the path, then at
 * whether that is something the build reads, and last at its write permission. That last step can
 * change the file on disk, so it has to follow the other refusals.
 */
#include "builder/OutputCheck.h"

namespace fs = std::filesystem;

std::optional<std::string> outputProblem(const fs::path& output, const fs::path& project,
                                         const fs::path& stub, const BuildPlan& plan, bool force)
{
    const std::string named = "cannot write the installer " + output.string() + ": ";
    std::error_code ec;
    // A bare name such as setup.exe has an empty parent path, which would fail the folder test, so
    // the current folder stands in for it.
    fs::path folder = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    if (!fs::is_directory(folder, ec))
        return named + "the folder " + folder.string() + " does not exist";
    fs::file_status status = fs::status(output, ec);
    if (!fs::exists(status))
        return std::nullopt;  // what the build reads exists, so it is none of that
    if (fs::is_directory(status))
        return named + "it is a folder";

    // Compares the files themselves, not their spelling, so a.exe and ./a.exe match. With an error
    // code, equivalent gives false for an input that cannot be examined.
    auto same = [&](const fs::path& input) { return fs::equivalent(output, input, ec); };
    if (same(project))
        return named + "it is the project file";
    if (same(stub))
        return named + "it is the engine stub";
    for (const fs::path& asset : plan.assets)
        if (same(asset))
            return named + "the project reads it (" + asset.string() + ")";
    // Only a file of the same name, or a link, can resolve to the output.
    for (const PlannedFile& file : plan.files)
        if ((file.link || file.source.filename() == output.filename()) && same(file.source))
            return named + "it is one of the product's files (" + file.source.string() +
                   ", from the [[files]] entry at line " + std::to_string(file.origin.line) + ")";

    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        if (!force)
            return named + "it is read-only; give --force to replace it";
        fs::permissions(output, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    return std::nullopt;
}
