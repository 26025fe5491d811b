#pragma once
// The fields of one file record, as they stand in the record stream after the
// record's u32 length (which counts every field, content and content
// checksum included).

#include "format/ByteReader.h"
#include "format/ByteWriter.h"
#include "format/Bytes.h"
#include "format/Codes.h"
#include "format/FileRecord.h"

#include <cstdint>

namespace format {

// The fields before the content, from the reader's position: 70 for an
// empty name. The reader has overrun when the bytes end inside the fields.
Code readFileRecordFields(ByteReader& reader, FileRecordFields& fields);

// The header's table entry for a record: 71 (negative), 72 (too large).
Code checkContentSize(int32_t contentSize);

// A whole record: the fields, then the content (a view into `recordBytes`)
// checked against its checksum. `contentSize` is the header's table entry.
// Codes: 70, 71, 72, 100 (also when the record is too short to hold the
// content).
Code parseFileRecord(ByteView recordBytes, int32_t contentSize, FileRecordFields& fields, ByteView& content);
// The same with the content copied into the record.
Code parseFileRecord(ByteView recordBytes, int32_t contentSize, FileRecord& record);

// Writes the fields, the content and the given content checksum.
void writeFileRecordFields(ByteWriter& writer, const FileRecord& record, uint32_t contentChecksum);

}  // namespace format
