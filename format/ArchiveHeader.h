#pragma once
// The archive header at the start of the ".setup" section, field by field as
// stored.

#include "format/Blowfish.h"
#include "format/ByteReader.h"
#include "format/ByteWriter.h"
#include "format/Codes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace format {

struct ArchiveHeader {
    uint32_t magic = kArchiveMagic;
    std::string engineVersion{kEngineVersion};  // as found
    uint32_t productFlags2 = 0;                 // `ProductFlags2`
    int32_t scriptSize = 0;                     // stored script bytes
    uint32_t scriptChecksum = 0;                // of the inflated script; also the scramble key
    uint32_t stubChecksum = 0;
    int32_t archiveSize = 0;  // header + script + data area
    int32_t fileCount = 0;
    int32_t dataAreaSize = 0;
    uint32_t dataAreaChecksum = 0;
    std::vector<int32_t> contentSizes;  // one per file record, in record order
    CipherKey cipherKey{};              // stored only with ProductFlags2 bit 12

    bool enciphered() const { return (productFlags2 & product_flag2::Enciphered) != 0; }
};

// Reads and checks the fields in stored order: 20, version mismatch, 22, 45,
// 27, 29, 28. On a version mismatch `engineVersion` holds the version found,
// for the message. A content-size table that runs past the end of the bytes
// keeps only the entries present; the reader has then overrun, and the
// script that should follow cannot be there.
Code readArchiveHeader(ByteReader& reader, ArchiveHeader& header);

// Writes the fields as they are (the table in full, whatever fileCount says);
// returns the offset of the stub checksum field.
size_t writeArchiveHeader(ByteWriter& writer, const ArchiveHeader& header);

}  // namespace format
