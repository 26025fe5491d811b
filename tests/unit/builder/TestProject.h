#pragma once
// A project in a fresh temporary folder: payload files, a project file, and
// the installer built from them, read back with the format library's reader.
#include "builder/BuildPlan.h"
#include "builder/Diagnostics.h"

#include "format/Bytes.h"
#include "format/InstallerReader.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class TestProject {
public:
    TestProject();
    ~TestProject();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path path(const std::string& relative) const { return folder_ / relative; }
    void writeFile(const std::string& relative, const std::string& content);
    void writeProject(const std::string& toml) { writeFile("project.toml", toml); }

    // Loads project.toml; messages() tells why when it fails.
    std::optional<BuildPlan> load(std::optional<int64_t> sourceDateEpoch = std::nullopt);
    // Every message joined by newlines, for assertions.
    std::string messages() const;
    const Diagnostics& diagnostics() const { return diagnostics_; }

    std::map<std::string, std::string> defines;  // --define for load()

    // Loads, builds to `output` with the test stub and returns the bytes.
    format::Bytes build(const std::string& output = "setup.exe",
                        std::optional<int64_t> sourceDateEpoch = std::nullopt);
    format::InstallerContents readBack(const format::Bytes& installer);

private:
    std::filesystem::path folder_;
    Diagnostics diagnostics_;
};

format::Bytes readBytes(const std::filesystem::path& path);
std::u16string u16(const char* text);

// palisade-build run with the arguments (in folder, when given).
struct BuilderRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};
BuilderRun invokeBuilder(const std::string& arguments, const std::filesystem::path& folder = {});
