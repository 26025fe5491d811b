#pragma once
// The readers under fuzzing. Each takes arbitrary bytes and must end in a
// defined result, never in a crash.

#include "format/Bytes.h"
#include "format/Codes.h"

#include <cstdint>

namespace format::fuzz {

enum class Target : uint8_t {
    Installer,     // a whole installer file, read as the engine reads it
    Script,        // an inflated script, with its checksum matching
    RecordStream,  // a content-size table and a record stream, framed into valid blocks
    Count,
};

Code run(Target target, ByteView input);

// True for every result the readers are defined to return.
bool isDefinedResult(Code code);

// The RecordStream target's input: flags (bit 0 compressed, bit 1
// enciphered), block size in 16-byte units less one, the table's entry
// count, the entries as i32, then the record stream.
Bytes recordStreamInput(uint8_t flags, uint8_t blockSize, const std::vector<int32_t>& contentSizes,
                        ByteView stream);

}  // namespace format::fuzz
