#include "TestSupport.h"

#include "format/ArchiveReader.h"
#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/FileRecordCodec.h"
#include "format/RecordStream.h"

#include <gtest/gtest.h>

namespace format {
namespace {

// A data area of stored (uncompressed, not enciphered) blocks.
Bytes dataArea(const std::vector<Bytes>& pieces)
{
    ByteWriter area;
    for (const Bytes& piece : pieces) {
        area.i32(static_cast<int32_t>(piece.size()));
        area.u32(checksum(piece));
        area.bytes(piece);
    }
    return area.take();
}

Bytes streamEntry(const FileRecord& record)
{
    ByteWriter fields;
    writeFileRecordFields(fields, record, checksum(record.content));
    ByteWriter entry;
    entry.u32(static_cast<uint32_t>(fields.size()));
    entry.bytes(fields.data());
    return entry.take();
}

FileRecord smallRecord()
{
    FileRecord record;
    record.name.push_back('a');  // (assigning a literal trips a false GCC 12 -Wrestrict warning)
    record.content = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return record;
}

TEST(RecordStream, RecordAcrossTwoBlocksNeedsTheSecond)
{
    const Bytes entry = streamEntry(smallRecord());
    const Bytes first(entry.begin(), entry.end() - 10);
    const Bytes second(entry.end() - 10, entry.end());  // the 10 content bytes... and the checksum's start
    const std::vector<int32_t> sizes = {10};

    const Bytes whole = dataArea({first, second});
    RecordStream stream(whole, sizes, {});
    FileRecord record;
    ASSERT_EQ(stream.next(record), Code::Ok);
    EXPECT_EQ(record, smallRecord());
    EXPECT_EQ(stream.finish(), Code::Ok);

    // With the second block damaged the record is not returned.
    Bytes damaged = whole;
    damaged.back() ^= 1;
    RecordStream broken(damaged, sizes, {});
    EXPECT_EQ(broken.next(record), Code::BlockChecksumMismatch);
}

TEST(RecordStream, BlockMayHoldSeveralRecordsAndEndInsideOne)
{
    const Bytes entry = streamEntry(smallRecord());
    Bytes all;
    for (int i = 0; i < 3; ++i)
        all.insert(all.end(), entry.begin(), entry.end());
    const Bytes area =
        dataArea({Bytes(all.begin(), all.begin() + static_cast<ptrdiff_t>(entry.size() * 2 + 3)),
                  Bytes(all.begin() + static_cast<ptrdiff_t>(entry.size() * 2 + 3), all.end())});
    const std::vector<int32_t> sizes = {10, 10, 10};
    RecordStream stream(area, sizes, {});
    FileRecord record;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(stream.next(record), Code::Ok) << i;
    EXPECT_EQ(stream.finish(), Code::Ok);
}

TEST(RecordStream, BlockFrameChecks)
{
    const std::vector<int32_t> sizes = {10};
    FileRecord record;
    ByteWriter negative;
    negative.i32(-5);
    negative.u32(0);
    EXPECT_EQ(RecordStream(negative.data(), sizes, {}).next(record), Code::BlockLengthNotPositive);
    // The length may not exceed the bytes after the two frame fields.
    Bytes area = dataArea({Bytes(6, 1)});
    storeU32(area, 0, 7);
    EXPECT_EQ(RecordStream(area, sizes, {}).next(record), Code::BlockLongerThanRest);
    // An exhausted data area reads as a block of length 0.
    EXPECT_EQ(RecordStream({}, sizes, {}).next(record), Code::BlockLengthNotPositive);
}

TEST(RecordStream, CallBeyondTheTableFindsNothingExpected)
{
    const Bytes area = dataArea({streamEntry(smallRecord())});
    const std::vector<int32_t> sizes = {10};
    RecordStream stream(area, sizes, {});
    FileRecord record;
    ASSERT_EQ(stream.next(record), Code::Ok);
    EXPECT_EQ(stream.next(record), Code::RecordStreamBytesLeft);
}

TEST(FileRecordCodec, ContentSizeChecksOfTheRecord)
{
    ByteWriter fields;
    writeFileRecordFields(fields, smallRecord(), checksum(smallRecord().content));
    FileRecord record;
    EXPECT_EQ(parseFileRecord(fields.data(), -1, record), Code::RecordContentSizeNegative);
    EXPECT_EQ(parseFileRecord(fields.data(), kMaxContentSize + 1, record), Code::RecordContentSizeTooLarge);
    EXPECT_EQ(parseFileRecord(fields.data(), 10, record), Code::Ok);
    // A table entry larger than the record holds cannot match its checksum.
    EXPECT_EQ(parseFileRecord(fields.data(), 11, record), Code::ContentChecksumMismatch);
    EXPECT_EQ(parseFileRecord(fields.data(), kMaxContentSize, record), Code::ContentChecksumMismatch);
}

TEST(FileRecordCodec, OptionalFieldsFollowFlagsAndKind)
{
    FileRecord plain = smallRecord();
    plain.shortcutIcon = "ignored";  // not stored: flags & 3 == 0
    plain.kindParameter = 9;         // not stored: kind != 11
    ByteWriter fields;
    writeFileRecordFields(fields, plain, checksum(plain.content));
    FileRecord read;
    ASSERT_EQ(parseFileRecord(fields.data(), 10, read), Code::Ok);
    EXPECT_EQ(read, smallRecord());
    EXPECT_EQ(fields.size(), 2u + 12 + 24 + 4 + 10 + 4);

    FileRecord full = smallRecord();
    full.fileFlags = 2;
    full.shortcutIcon = "icon";
    full.kind = kPackageKind;
    full.kindParameter = 9;
    ByteWriter more;
    writeFileRecordFields(more, full, checksum(full.content));
    EXPECT_EQ(more.size(), fields.size() + 5 + 4);
    ASSERT_EQ(parseFileRecord(more.data(), 10, read), Code::Ok);
    EXPECT_EQ(read, full);
}

TEST(ArchiveReader, ScriptMustLieInsideTheArchive)
{
    WriteResult archive = writeArchive(test::sampleContents({}), {}, 0);
    ASSERT_TRUE(archive.ok);
    ArchiveReader reader;
    ASSERT_EQ(reader.open(archive.bytes), Code::Ok);
    const size_t scriptEnd = reader.dataOffset();
    ArchiveReader cut;
    EXPECT_EQ(cut.open(ByteView(archive.bytes).first(scriptEnd - 1)), Code::ScriptSizeOutOfRange);
    EXPECT_EQ(cut.open(ByteView(archive.bytes).first(20)), Code::ScriptSizeOutOfRange);
}

TEST(ArchiveReader, DataAreaInTheImageMustBeThere)
{
    WriteResult archive = writeArchive(test::sampleContents({}), {}, 0);
    ArchiveReader reader;
    ASSERT_EQ(reader.open(archive.bytes), Code::Ok);
    ASSERT_EQ(reader.beginDataAreaInImage(true), Code::Ok);
    ArchiveReader cut;
    ASSERT_EQ(cut.open(ByteView(archive.bytes).first(archive.bytes.size() - 1)), Code::Ok);
    EXPECT_EQ(cut.beginDataAreaInImage(true), Code::DataAreaLengthMismatch);
}

TEST(ArchiveReader, DataAreaFromTheFileMustHaveItsExactLength)
{
    WriteResult archive = writeArchive(test::sampleContents({}), {}, 0);
    ArchiveReader reader;
    ASSERT_EQ(reader.open(archive.bytes), Code::Ok);
    const uint64_t fileSize = 0x1000 + archive.bytes.size();
    EXPECT_EQ(reader.checkFileDataLength(fileSize, 0x1000), Code::Ok);
    EXPECT_EQ(reader.checkFileDataLength(fileSize + 1, 0x1000), Code::DataAreaLengthMismatch);
    EXPECT_EQ(reader.checkFileDataLength(reader.fileDataStart(0x1000) - 1, 0x1000),
              Code::DataAreaLengthMismatch);
}

}  // namespace
}  // namespace format
