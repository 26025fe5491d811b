#pragma once
// The uninstaller image: the installer's own file, with the ".setup" section
// cut out when ProductFlags2 bit 5 asks for it.

#include "format/ArchiveHeader.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/PeSection.h"

#include <cstdint>

namespace format {

// The stub checksum: the file bytes from the one after the PE checksum field
// (PE header offset + 92) up to the section's raw data.
uint32_t stubChecksum(ByteView file, const SetupSection& section);

// Removes the section: drops its raw bytes, decrements the section count,
// subtracts its raw size from the size of initialised data and the size of
// image, and moves the following table entries up one slot (their raw-data
// offsets reduced by the raw size); the freed last slot is zeroed.
// Codes: 35 (no stub bytes), 42 (section runs past the end of the file).
Code stripSetupSection(ByteView file, const SetupSection& section, Bytes& image);
// The same from the two parts of the file around the section: `stub`, the
// bytes up to the section's raw data, and `afterSection`, the bytes after
// it. Code 35 when the stub does not hold its headers.
Code stripSetupSection(ByteView stub, ByteView afterSection, const SetupSection& section, Bytes& image);

// The whole step: stub bytes (35), the stub checksum when ProductFlags bit 32
// is set (40), then the file as it is or stripped (ProductFlags2 bit 5).
Code uninstallerImage(ByteView file, const SetupSection& section, const ArchiveHeader& header,
                      uint64_t productFlags, Bytes& image);

}  // namespace format
