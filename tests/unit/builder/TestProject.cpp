/*
 * Gives builder tests a throwaway project on disk and two ways to build it. Payload and
 * project.toml are written first; then build() loads a plan, writes the installer with the test
 * stub inside this process and returns its bytes, which readBack() parses. invokeBuilder() instead
 * runs the real program through a shell and captures its output and exit code. Loading replaces
 * the stored diagnostics, so messages() speaks of the latest load only.
 */
#include "TestProject.h"

#include "builder/InstallerWriter.h"
#include "builder/ProjectLoader.h"

#include "tests/unit/format/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

TestProject::TestProject()
{
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("palisade-builder-test-" + std::to_string(random()));
    fs::create_directories(folder_);
}

TestProject::~TestProject()
{
    // With an error code remove_all() reports failure instead of throwing, which would end the
    // program from inside a destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void TestProject::writeFile(const std::string& relative, const std::string& content)
{
    fs::path target = folder_ / relative;
    fs::create_directories(target.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the content is
    // complete on disk before a build reads it.
    std::ofstream(target, std::ios::binary) << content;
}

std::optional<BuildPlan> TestProject::load(std::optional<int64_t> sourceDateEpoch)
{
    diagnostics_ = Diagnostics();
    LoadOptions options;
    options.sourceDateEpoch = sourceDateEpoch;
    options.defines = defines;
    return loadProject(folder_ / "project.toml", options, diagnostics_);
}

std::string TestProject::messages() const
{
    std::string all;
    for (const std::string& message : diagnostics_.messages())
        all += message + "\n";
    return all;
}

format::Bytes TestProject::build(const std::string& output, std::optional<int64_t> sourceDateEpoch)
{
    std::optional<BuildPlan> plan = load(sourceDateEpoch);
    // ADD_FAILURE() marks the test as failed but does not leave it, so callers receive empty bytes
    // and carry on.
    if (!plan) {
        ADD_FAILURE() << messages();
        return {};
    }
    BuildStatistics statistics;
    std::string error;
    if (!writeInstallerFile(*plan, format::test::stubExecutable(), folder_ / output, {}, statistics, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    return readBytes(folder_ / output);
}

format::InstallerContents TestProject::readBack(const format::Bytes& installer)
{
    format::InstallerContents contents;
    format::Code code = format::readInstaller(installer, contents);
    EXPECT_EQ(code, format::Code::Ok) << "reader code " << format::number(code);
    return contents;
}

format::Bytes readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened yields empty bytes, not an error.
    return format::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::u16string u16(const char* text)
{
    std::u16string result;
    while (*text)
        result += static_cast<char16_t>(static_cast<unsigned char>(*text++));
    return result;
}

BuilderRun invokeBuilder(const std::string& arguments, const fs::path& folder)
{
    // The arguments reach the shell as they are, so callers quote paths themselves. Standard error
    // is merged in because popen() captures standard output only.
    std::string command = (folder.empty() ? "" : "cd \"" + folder.string() + "\" && ") +
                          "\"" BUILDER_PROGRAM "\" " + arguments + " 2>&1";
    BuilderRun run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
            run.output.append(buffer, read);
        int status = pclose(pipe);
        // A run ended by a signal gives -1, the same value as when popen() fails.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}
