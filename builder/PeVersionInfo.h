#pragma once
// What a Windows program says about itself: its machine type and the
// version information resource (the fixed version numbers and the texts of
// its first string table, e.g. "ProductVersion").
#include "format/Bytes.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct PeVersionInfo {
    uint16_t machine = 0;   // 0x14C: i386
    bool pe32Plus = false;  // a 64-bit image
    bool hasVersionResource = false;
    std::array<uint16_t, 4> fileVersion{};
    std::array<uint16_t, 4> productVersion{};
    std::map<std::string, std::string> strings;  // UTF-8
};

// Nothing when image is no PE file.
std::optional<PeVersionInfo> readPeVersionInfo(format::ByteView image);

// "2.1.0.7" from four version numbers.
std::string versionText(const std::array<uint16_t, 4>& numbers);
