/*
 * One table pairs the project file's kind names with their stored numbers, so parsing a project
 * and listing an installer use the same words.
 */
#pragma once
// The project file's names of the file-record kinds.
#include <cstdint>
#include <string_view>

struct FileKindName {
    std::string_view name;
    uint32_t kind;
};

inline constexpr FileKindName kFileKindNames[] = {
    {"plain", 0},   {"shared", 1},    {"font", 4},    {"startup", 5}, {"system", 6},  {"com", 7},
    {"typelib", 8}, {"versioned", 9}, {"driver", 10}, {"msi", 11},    {"applet", 12},
};

inline std::string_view fileKindName(uint32_t kind)
{
    for (const FileKindName& entry : kFileKindNames)
        if (entry.kind == kind)
            return entry.name;
    // A number missing from the table, such as 2, still gets a printable name.
    return "unknown";
}
