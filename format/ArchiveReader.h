#pragma once
// Reads one archive: header and script first, the data area later, record by
// record. Every result is a Code; nothing here ends the process.

#include "format/ArchiveHeader.h"
#include "format/BlockSupply.h"
#include "format/Blowfish.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/DataAreaSource.h"
#include "format/FileRecord.h"
#include "format/RecordStream.h"

#include <functional>
#include <memory>
#include <optional>

namespace format {

class ArchiveReader {
public:
    ArchiveReader() = default;
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // `archive` starts at the first byte of the ".setup" section (the section
    // as mapped in memory, or the file's raw data); it must stay valid while
    // the reader is used. Header checks, then the script is unscrambled or
    // deciphered and inflated (47). A script that does not lie wholly inside
    // `archive` is out of range (22). The script checksum is left to the
    // script decoder.
    Code open(ByteView archive);

    const ArchiveHeader& header() const { return header_; }
    const Bytes& inflatedScript() const { return script_; }
    size_t dataOffset() const { return dataOffset_; }

    // The data area inside the archive: archive size minus data offset must
    // equal the data area size, and the bytes must be there (46).
    // `compressed` is ProductFlags bit 5. Then the data area checksum (55).
    Code beginDataAreaInImage(bool compressed);

    // The data area read from the file starts at the section's raw-data
    // offset plus the data offset and runs to the end of the file; that
    // length must equal the data area size (46). Check it before reading the
    // bytes, then hand them over (46 again if their count differs, then 55).
    uint64_t fileDataStart(uint32_t rawOffset) const { return uint64_t{rawOffset} + dataOffset_; }
    Code checkFileDataLength(uint64_t fileSize, uint32_t rawOffset) const;
    Code beginDataAreaInFile(ByteView dataArea, bool compressed);
    // The data area read from the file piece by piece (the engine): 46 unless
    // the source holds the data area size, then 55. The source must outlive
    // the reader's use of the data area.
    Code beginDataArea(DataAreaSource& source, bool compressed);

    // How the data area's blocks reach the record stream, for the data areas
    // begun after the call; without it each block is read when the stream
    // needs it.
    using BlockSupplyMaker = std::function<std::unique_ptr<BlockSupply>(DataAreaSource&, const BlockCoding&)>;
    void supplyBlocksWith(BlockSupplyMaker maker) { makeSupply_ = std::move(maker); }

    // See RecordStream::next.
    Code nextFileRecord(FileRecordFields& fields, RecordContent& content, bool whole);
    Code nextFileRecord(FileRecord& record);
    bool nextRecordNeedsBlock() const { return records_->blockNeeded(); }
    Code finishDataArea();  // 80, 83

private:
    Code beginDataAreaInMemory(ByteView dataArea, bool compressed);
    void endDataArea();

    ByteView archive_;
    ArchiveHeader header_;
    std::optional<Blowfish> cipher_;
    Bytes script_;
    size_t dataOffset_ = 0;
    std::optional<MemoryDataArea> memoryDataArea_;
    BlockSupplyMaker makeSupply_;
    std::unique_ptr<BlockSupply> supply_;  // made by makeSupply_, read by records_
    std::optional<RecordStream> records_;
};

}  // namespace format
