#pragma once
// Builds the ".setup" archive (header, script, data area) and the complete
// installer: a stub executable with the archive appended as one more PE
// section. Where the data area is read from (script field 53), whether the
// blocks are compressed (ProductFlags bit 5) and whether script and blocks
// are enciphered (ProductFlags2 bit 12, with cipherKey) all come from the
// contents, so the archive always agrees with its own script.

#include "format/Bytes.h"
#include "format/FileRecord.h"
#include "format/Script.h"
#include "format/WriterFault.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace format {

struct ArchiveContents {
    uint32_t productFlags2 = 0;          // `ProductFlags2`, the archive flags
    std::array<uint8_t, 8> cipherKey{};  // used when productFlags2 bit 12 is set
    Script script;
    std::vector<FileRecord> files;  // in installation order
};

struct WriterOptions {
    size_t blockSize = 1 << 20;  // record-stream bytes per data block, > 0
    int compressionLevel = 6;    // zlib level 0 … 9
    WriterFaults faults;         // deliberate damage, for tests
};

struct WriteResult {
    bool ok = false;
    std::string error;  // why the installer could not be built
    Bytes bytes;
};

// The archive as it starts the ".setup" section, with the given stub
// checksum in its header. Unless enciphered, the script's stored bytes are
// padded so that the archive is a whole number of `alignment` bytes.
// Fails (ok false, error set) for values the format cannot hold.
WriteResult writeArchive(const ArchiveContents& contents, const WriterOptions& options, uint32_t stubChecksum,
                         uint32_t alignment = 1);

// The installer: the stub with the archive section added, the stub checksum
// in the header. Also fails when the stub is not a PE image or its headers
// have no room for one more section entry.
WriteResult writeInstaller(ByteView stub, const ArchiveContents& contents, const WriterOptions& options = {});

}  // namespace format
