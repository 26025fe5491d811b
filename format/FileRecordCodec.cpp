/*
 * Turns one file record into fields plus content and back. parseFileRecord runs
 * readFileRecordFields, then checkContentSize, then takes the content and tests its checksum;
 * writeFileRecordFields puts out the same layout. The content size is not part of the record, so
 * it comes in as a separate argument. Reader and writer have to change together, since nothing in
 * the bytes marks where a field starts.
 */
#include "format/FileRecordCodec.h"

#include "format/Checksum.h"

namespace format {

Code readFileRecordFields(ByteReader& reader, FileRecordFields& fields)
{
    // An empty name ends the read here and leaves the other fields as the caller passed them.
    fields.name = reader.text();
    if (fields.name.empty())
        return Code::RecordWithoutName;
    fields.kind = reader.u32();
    fields.fileFlags = reader.u32();
    fields.attributes = reader.u32();
    fields.dateTime = reader.date();
    fields.label = reader.text();
    // The test runs on the half-filled record, so it can rest only on fields read above. The empty
    // string clears what a reused `fields` held.
    fields.shortcutIcon = fields.hasShortcutIcon() ? reader.text() : std::string();
    fields.shortcutArguments = reader.text();
    fields.targetFolder = reader.text();
    fields.shortcutWorkingDirectory = reader.text();
    fields.kindParameter = fields.hasKindParameter() ? reader.u32() : 0;
    return Code::Ok;
}

Code checkContentSize(int32_t contentSize)
{
    if (contentSize < 0)
        return Code::RecordContentSizeNegative;
    if (contentSize > kMaxContentSize)
        return Code::RecordContentSizeTooLarge;
    return Code::Ok;
}

Code parseFileRecord(ByteView recordBytes, int32_t contentSize, FileRecordFields& fields, ByteView& content)
{
    ByteReader reader(recordBytes);
    if (Code code = readFileRecordFields(reader, fields); code != Code::Ok)
        return code;
    if (Code code = checkContentSize(contentSize); code != Code::Ok)
        return code;
    // The size is known not to be negative here, so the cast cannot turn -1 into a huge length.
    if (static_cast<size_t>(contentSize) > reader.remaining())
        return Code::ContentChecksumMismatch;
    content = reader.view(static_cast<size_t>(contentSize));
    if (reader.u32() != checksum(content))
        return Code::ContentChecksumMismatch;
    return Code::Ok;
}

Code parseFileRecord(ByteView recordBytes, int32_t contentSize, FileRecord& record)
{
    ByteView content;
    const Code code = parseFileRecord(recordBytes, contentSize, record, content);
    // Runs on failure too: a checksum mismatch still leaves the content in the record, an earlier
    // failure leaves it empty.
    record.content.assign(content.begin(), content.end());
    return code;
}

void writeFileRecordFields(ByteWriter& writer, const FileRecord& record, uint32_t contentChecksum)
{
    writer.text(record.name);
    writer.u32(record.kind);
    writer.u32(record.fileFlags);
    writer.u32(record.attributes);
    writer.date(record.dateTime);
    writer.text(record.label);
    // An absent icon leaves no placeholder; the reader makes the same test at the same place.
    if (record.hasShortcutIcon())
        writer.text(record.shortcutIcon);
    writer.text(record.shortcutArguments);
    writer.text(record.targetFolder);
    writer.text(record.shortcutWorkingDirectory);
    if (record.hasKindParameter())
        writer.u32(record.kindParameter);
    writer.bytes(record.content);
    writer.u32(contentChecksum);
}

}  // namespace format
