#pragma once
// One archived item of the record stream. Texts are narrow texts as stored:
// ANSI of the build machine, or UTF-8 after a leading "|" (kept in the text).

#include "format/Bytes.h"
#include "format/DateFields.h"

#include <cstdint>
#include <string>

namespace format {

constexpr uint32_t kLeaveAttributes = 0xFFFFFFFF;
constexpr uint32_t kShortcutFlagsMask = 3;  // desktop | Start menu: icon text present
constexpr uint32_t kPackageKind = 11;       // the only kind with a kind parameter

// Everything a record holds before its content.
struct FileRecordFields {
    std::string name;  // must not be empty
    uint32_t kind = 0;
    uint32_t fileFlags = 0;
    uint32_t attributes = kLeaveAttributes;
    DateFields dateTime;
    std::string label;         // meaning depends on the kind
    std::string shortcutIcon;  // stored only when fileFlags & 3
    std::string shortcutArguments;
    std::string targetFolder;
    std::string shortcutWorkingDirectory;
    uint32_t kindParameter = 0;  // stored only for kind 11

    bool hasShortcutIcon() const { return (fileFlags & kShortcutFlagsMask) != 0; }
    bool hasKindParameter() const { return kind == kPackageKind; }

    bool operator==(const FileRecordFields&) const = default;
};

// A record with its content in memory, as writers and tools hold it.
struct FileRecord : FileRecordFields {
    Bytes content;  // its size goes into the header's table

    bool operator==(const FileRecord&) const = default;
};

}  // namespace format
