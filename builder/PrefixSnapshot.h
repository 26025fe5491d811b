#pragma once
// The state of a Wine prefix at one moment: every file and folder of its
// drive C: (path, size, checksum) and its whole registry.
#include "builder/WineRegistryStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct FileState {
    bool folder = false;
    uint64_t size = 0;
    uint32_t crc32 = 0;
};

struct PrefixSnapshot {
    std::map<std::string, FileState> files;  // "C:\Program Files\Acme\a.txt"
    RegistryTree registry;
};

// False with error set when the prefix cannot be read.
bool takeSnapshot(const std::filesystem::path& prefix, PrefixSnapshot& snapshot, std::string& error);

// One difference between two snapshots.
struct Change {
    enum class Kind { File, Folder, Shortcut, Key, Value } kind;
    enum class How { Added, Changed, Removed } how;
    std::string group;    // "files", "shortcuts", "registry", "associations", "uninstall entry"
    std::string path;     // file path, or registry key
    std::string name;     // value name
    std::string data;     // value data (decoded text where it is one), or size and checksum of a file
    bool view32 = false;  // a registry key of the 32-bit view (below Wow6432Node)
};

// What changed from before to after, in path order. Values that Wine
// rewrites on every start are left out.
std::vector<Change> differences(const PrefixSnapshot& before, const PrefixSnapshot& after);
