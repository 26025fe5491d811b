#pragma once
// The data area as the writer builds it: every record preceded by its length
// forms the record stream, which is cut into pieces of `blockSize` bytes
// (records straddle pieces freely); each piece becomes one block.

#include "format/Bytes.h"
#include "format/DataBlock.h"
#include "format/FileRecord.h"
#include "format/WriterFault.h"

#include <vector>

namespace format {

Bytes writeDataArea(const std::vector<FileRecord>& files, const BlockCoding& coding, int level,
                    size_t blockSize, const WriterFaults& faults);

}  // namespace format
