#pragma once
// The uninstaller image: the installer's own file, with the ".setup" section
// cut out when ProductFlags2 bit 5 asks for it. It is made from the parts of
// the file around the section alone, so that the archive is never read again.

#include "format/ArchiveHeader.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/PeSection.h"

#include <cstdint>

namespace format {

// The stub (the bytes before the section's raw data, as far as they could be
// read), the tail (the bytes after the section) and the file's whole size.
struct InstallerFileParts {
    ByteView stub;
    ByteView tail;
    uint64_t fileSize = 0;
};

// The parts of a whole file held in memory.
InstallerFileParts installerFileParts(ByteView file, const SetupSection& section);

// The stub checksum: the bytes from the one after the PE checksum field (PE
// header offset + 92) up to the section's raw data. `stub` may be the whole
// file.
uint32_t stubChecksum(ByteView stub, const SetupSection& section);

// Removes the section: drops its raw bytes, decrements the section count,
// subtracts its raw size from the size of initialised data and the size of
// image, and moves the following table entries up one slot (their raw-data
// offsets reduced by the raw size); the freed last slot is zeroed.
// Codes: 35 (no stub bytes), 42 (section runs past the end of the file, or
// the tail is not whole).
Code stripSetupSection(const InstallerFileParts& parts, const SetupSection& section, Bytes& image);

// The whole step: stub bytes (35), the stub checksum when ProductFlags bit 32
// is set (40), then, with ProductFlags2 bit 5, the stripped file in `image`.
// Without that bit `image` is left empty: the uninstaller is the installer
// file as it is.
Code uninstallerImage(const InstallerFileParts& parts, const SetupSection& section,
                      const ArchiveHeader& header, uint64_t productFlags, Bytes& image);

}  // namespace format
