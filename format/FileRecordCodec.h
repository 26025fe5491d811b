#pragma once
// The fields of one file record, as they stand in the record stream after the
// record's u32 length (which counts every field, content and content
// checksum included).

#include "format/ByteWriter.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/FileRecord.h"

#include <cstdint>

namespace format {

// `contentSize` is the header's table entry for this record. Codes: 70, 71,
// 72, 100 (also when the record is too short to hold the content).
Code parseFileRecord(ByteView recordBytes, int32_t contentSize, FileRecord& record);

// Writes the fields, the content and the given content checksum.
void writeFileRecordFields(ByteWriter& writer, const FileRecord& record, uint32_t contentChecksum);

}  // namespace format
