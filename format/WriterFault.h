#pragma once
// Damage the archive writer can build in on purpose, so that tests can show
// every corrupt-archive result of the reader. Each comment names the result.

#include <set>

namespace format {

enum class WriterFault {
    PeOffsetTooSmall,        // 43: PE header offset 63
    PeOffsetTooLarge,        // 43: PE header offset 4097
    SectionCountTooSmall,    // 44: section count 3
    SectionNameExtended,     // no installation data: ".setupX"
    RawOffsetZero,           // 9
    RawOffsetBeyondFile,     // 10
    BadMagic,                // 20
    WrongEngineVersion,      // version mismatch: "31.0.4"
    ScriptSizeZero,          // 22
    ScriptSizeTooLarge,      // 22: 52,428,800
    ScriptChecksumWrong,     // 25: the script is scrambled with the wrong value too
    StubChecksumWrong,       // 40 when ProductFlags bit 32 is set
    ArchiveSizeNegative,     // 45
    FileCountNegative,       // 27
    ContentSizeNegative,     // 28: first entry -1 (needs a file)
    ContentSizeTooLarge,     // 28: first entry 0x40000001 (needs a file)
    DataAreaSizeNegative,    // 29
    ArchiveSizeOneMore,      // 46 with the data area in the image
    ExtraByteAtEnd,          // 46 with the data area in the file
    ScriptStreamDamaged,     // 47: broken zlib header of the script
    DataAreaChecksumWrong,   // 55
    BlockStreamDamaged,      // 60: broken zlib header of the first block (needs compression)
    EmptyBlockFirst,         // 61: a block of length 0 before the first
    BlockChecksumWrong,      // 62: first block
    LastBlockLengthTooLong,  // 63: last block's length one more than stored
    ContentChecksumWrong,    // 100: first record
    ExtraBlockAtEnd,         // 80: one more block after the last record
    ExtraRecordStreamBytes,  // 83: bytes after the last record, in the last block
};

using WriterFaults = std::set<WriterFault>;

inline bool hasFault(const WriterFaults& faults, WriterFault fault)
{
    return faults.count(fault) != 0;
}

}  // namespace format
