#pragma once
// How the archive fills its ".setup" section. Unless enciphered, zero bytes
// after the script's zlib stream (inside the stored script) make the archive
// a whole number of SectionAlignment units, so that raw size = virtual size =
// archive length and stripping the section gives the stub's headers back
// exactly. An enciphered archive cannot be padded inside: its header length
// is 3 mod 4 and every enciphered piece a multiple of 8. With the data area
// in the image the section is then padded after the archive instead; with the
// data area in the file, which must end where the data area ends, the raw
// size stays unaligned. That is the one combination whose section is not
// aligned, and whose stripped image keeps the alignment remainder in
// SizeOfImage.

#include <cstdint>

namespace format {

struct SectionLayout {
    uint64_t scriptPadding = 0;  // zero bytes after the script's zlib stream
    uint64_t archiveSize = 0;    // header + stored script (padding included) + data area
    uint64_t rawSize = 0;        // SizeOfRawData; the file ends here
    uint64_t virtualSize = 0;    // VirtualSize: the archive itself

    uint64_t sectionPadding() const { return rawSize - archiveSize; }  // zero bytes after the archive
};

// `storedScriptSize` is the sealed script without padding.
SectionLayout layoutSection(uint64_t headerSize, uint64_t storedScriptSize, uint64_t dataAreaSize,
                            bool enciphered, bool dataAreaInFile, uint32_t sectionAlignment);

}  // namespace format
