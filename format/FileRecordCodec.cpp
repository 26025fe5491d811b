#include "format/FileRecordCodec.h"

#include "format/ByteReader.h"
#include "format/Checksum.h"

namespace format {

Code parseFileRecord(ByteView recordBytes, int32_t contentSize, FileRecord& record)
{
    ByteReader reader(recordBytes);
    record.name = reader.text();
    if (record.name.empty())
        return Code::RecordWithoutName;
    record.kind = reader.u32();
    record.fileFlags = reader.u32();
    record.attributes = reader.u32();
    record.dateTime = reader.date();
    record.label = reader.text();
    record.shortcutIcon = record.hasShortcutIcon() ? reader.text() : std::string();
    record.shortcutArguments = reader.text();
    record.targetFolder = reader.text();
    record.shortcutWorkingDirectory = reader.text();
    record.kindParameter = record.hasKindParameter() ? reader.u32() : 0;

    if (contentSize < 0)
        return Code::RecordContentSizeNegative;
    if (contentSize > kMaxContentSize)
        return Code::RecordContentSizeTooLarge;
    if (static_cast<size_t>(contentSize) > reader.remaining())
        return Code::ContentChecksumMismatch;
    record.content = reader.bytes(static_cast<size_t>(contentSize));
    if (reader.u32() != checksum(record.content))
        return Code::ContentChecksumMismatch;
    return Code::Ok;
}

void writeFileRecordFields(ByteWriter& writer, const FileRecord& record, uint32_t contentChecksum)
{
    writer.text(record.name);
    writer.u32(record.kind);
    writer.u32(record.fileFlags);
    writer.u32(record.attributes);
    writer.date(record.dateTime);
    writer.text(record.label);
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
