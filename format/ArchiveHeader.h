#pragma once
#include "format/ByteReader.h"
#include "format/ByteWriter.h"
#include "format/Codes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace format {

struct ArchiveHeader {
    std::string engineVersion;           // as found; compared with "31.0.5"
    uint32_t productFlags2 = 0;          // `ProductFlags2`
    int32_t scriptSize = 0;              // stored script bytes
    uint32_t scriptChecksum = 0;         // of the inflated script; also the scramble key
    uint32_t stubChecksum = 0;
    int32_t archiveSize = 0;             // header + script + data area
    int32_t dataAreaSize = 0;
    uint32_t dataAreaChecksum = 0;
    std::vector<int32_t> contentSizes;   // one per file record; its size is the file count
    std::array<uint8_t, 8> cipherKey{};  // stored only with ProductFlags2 bit 12

    bool enciphered() const { return (productFlags2 & kCipherFlag) != 0; }
};

// Reads and checks the fields in stored order: 20, version mismatch, 22, 45,
// 27, 29, 28. On a version mismatch `header.engineVersion` holds the version
// found, for the message.
Code readArchiveHeader(ByteReader& reader, ArchiveHeader& header);

// Writes the header; returns the offset of the stub checksum within it.
size_t writeArchiveHeader(ByteWriter& writer, const ArchiveHeader& header,
                          std::string_view engineVersion = kEngineVersion);

}  // namespace format
