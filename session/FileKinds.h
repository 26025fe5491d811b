// The kinds and file flags of a file record, and the ProductFlags bits that
// steer how files are installed.
#pragma once

#include <cstdint>

namespace file_kind {
constexpr std::uint32_t Ordinary = 0;
constexpr std::uint32_t Shared = 1;
constexpr std::uint32_t Font = 4;
constexpr std::uint32_t StartupProgram = 5;
constexpr std::uint32_t System = 6;
constexpr std::uint32_t ComServer = 7;
constexpr std::uint32_t TypeLibrary = 8;
constexpr std::uint32_t VersionedProgram = 9;
constexpr std::uint32_t Driver = 10;
constexpr std::uint32_t Package = 11;
constexpr std::uint32_t Applet = 12;
}  // namespace file_kind

// Kinds 2, 3 and 13 upwards do not exist.
bool IsKnownFileKind(std::uint32_t kind);
// Kinds 0, 5, 9, 10, 11 and 12: their base folder is the installation directory.
bool IsInstallationDirectoryKind(std::uint32_t kind);
// Kinds 1, 6, 7 and 8: counted in the shared-file list.
bool IsSharedFileKind(std::uint32_t kind);
// Kinds 6 to 9: compared by the version resource of the existing file.
bool IsVersionedKind(std::uint32_t kind);

namespace file_flag {
constexpr std::uint32_t Desktop = 0x1;
constexpr std::uint32_t StartMenu = 0x2;
constexpr std::uint32_t OverwriteRuleMask = 0x1C;
constexpr std::uint32_t KeepAtUninstall = 0x20;
constexpr std::uint32_t InUninstallFolder = 0x40;
constexpr std::uint32_t RemovePackageWithProduct = 0x80;  // kind 11
}  // namespace file_flag

namespace overwrite_rule {
constexpr std::uint32_t Skip = 4;
constexpr std::uint32_t OnlyOverExisting = 8;
constexpr std::uint32_t OnlyWhenMissing = 12;
constexpr std::uint32_t UnlessExistingNewer = 16;
}  // namespace overwrite_rule

// The attributes a record may set: read-only, hidden, system, archive,
// temporary, offline.
constexpr std::uint32_t kRecordAttributeMask = 0x1127;
