#pragma once
// The readers of the project file's sections, each filling its part of the
// build plan. Shared by ProjectLoader and the section files.
#include "builder/BuildPlan.h"
#include "builder/ProjectTable.h"

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <string_view>
#include <vector>

// A path a shortcut, association or batch refers to, checked against the
// files the product installs once they are known.
struct PathReference {
    SourcePosition where;
    std::string what;  // e.g. "[[shortcuts]] #1 target"
    std::string text;
};

struct LoadContext {
    BuildPlan& plan;
    std::filesystem::path projectDir;
    std::string file;  // the project file as named in messages
    Diagnostics& diagnostics;
    std::optional<int64_t> sourceDateEpoch;
    std::filesystem::path output;  // the installer this build writes
    std::string uninstallSubdir;   // as written in the project
    std::vector<PathReference> references;
    // comparableTarget() -> targetPath() of every installed file and its folders
    std::unordered_map<std::string, std::string> installedTargets;

    // Remembers a text that may name an installed file.
    void refer(ProjectTable& table, std::string_view key, const std::string& text);

    // The bytes of a file named by a key, relative to the project folder.
    std::optional<format::Bytes> readAsset(ProjectTable& table, std::string_view key,
                                           uint64_t maxSize = 0x40000000);
    // Same for every entry of a list key.
    std::vector<format::Bytes> readAssets(ProjectTable& table, std::string_view key, size_t maxCount);
};

enum class FlagWord { Product, Archive };

// A boolean key that sets one bit (a mask of format/ProductFlags.h); inverted
// keys are true when the bit is clear.
struct FlagSwitch {
    std::string_view key;
    FlagWord word;
    uint64_t mask;
    bool byDefault;
    bool inverted = false;
};

// A text key stored as marked narrow text in one script field.
struct NarrowTextKey {
    std::string_view key;
    std::string format::Script::*field;
};

void readNarrowTexts(ProjectTable& table, const std::vector<NarrowTextKey>& keys, format::Script& script);

void applyFlagSwitches(ProjectTable& table, const std::vector<FlagSwitch>& switches, BuildPlan& plan);
void setFlag(BuildPlan& plan, FlagWord word, uint64_t mask, bool on);

// A UTC calendar date from a Unix time.
CalendarDate calendarFromUnix(int64_t seconds);
format::DateFields dateFields(const CalendarDate& date);

// Reports a text with characters that code page 1252 cannot hold.
std::string codePage1252Text(ProjectTable& table, std::string_view key, const std::string& text);

void readProductSection(ProjectTable& root, LoadContext& context);
void readInstallSection(ProjectTable& root, LoadContext& context);
void readFilesSection(ProjectTable& root, LoadContext& context);
void readShortcutSections(ProjectTable& root, LoadContext& context);
void readRegistrySections(ProjectTable& root, LoadContext& context);
void readSystemSections(ProjectTable& root, LoadContext& context);  // firewall, close, delete
void readBatchSection(ProjectTable& root, LoadContext& context);
void readUiSection(ProjectTable& root, LoadContext& context);
void readUninstallSection(ProjectTable& root, LoadContext& context);
void readNotifySection(ProjectTable& root, LoadContext& context);
void readBuildSection(ProjectTable& root, LoadContext& context);
void readRawFlags(ProjectTable& root, LoadContext& context);
// The checks that need the whole project: the product name as a folder,
// the references to installed files, the version texts, the sizes.
void checkProject(ProjectTable& root, LoadContext& context);
