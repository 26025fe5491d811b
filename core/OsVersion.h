// The running system's version record, read once per process.
#pragma once

#include <cstdint>

constexpr std::uint32_t kPlatformWin32s = 0;
constexpr std::uint32_t kPlatformWindows9x = 1;
constexpr std::uint32_t kPlatformNt = 2;

constexpr std::uint8_t kProductWorkstation = 1;

struct OsVersionRecord {
    std::uint32_t size;  // 156 for the extended record, 148 for the basic one
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t build;
    std::uint32_t platformId;  // kPlatformWin32s, kPlatformWindows9x or kPlatformNt
    char servicePack[128];
    std::uint16_t servicePackMajor;
    std::uint16_t servicePackMinor;
    std::uint16_t suiteMask;
    std::uint8_t productType;     // kProductWorkstation, or a server type
    std::uint32_t productNumber;  // GetProductInfo's edition number, 0 when unknown
    bool is64Bit;                 // the processor runs 64-bit Windows
};

// The cached record; valid even when the system's queries fail.
const OsVersionRecord& OsVersion();

bool IsNtFamily();
bool Is64BitWindows();

// "64" or "32".
const char* BitsText();
const wchar_t* BitsTextW();
