/*
 * Builds data areas and archives in memory and reads them through RecordStream, parseFileRecord
 * and ArchiveReader. Records are first joined into one stream, each behind its length, and the
 * stream is then cut into checksummed blocks without regard to where a record ends. The content
 * sizes travel beside the stream in a table, one entry per record in order. Two checksums are at
 * work, one per block and one per content, and several tests repair the first to reach the second.
 * Long records can be handed out in pieces, and what was not read is still checked later.
 */
#include "TestSupport.h"

#include "format/ArchiveReader.h"
#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/FileRecordCodec.h"
#include "format/RecordStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace format {
namespace {

// A data area of stored (uncompressed, not enciphered) blocks.
Bytes dataArea(const std::vector<Bytes>& pieces)
{
    ByteWriter area;
    for (const Bytes& piece : pieces) {
        // Every block is framed by its length and its checksum, 8 bytes together; the tests that
        // damage a given byte count on this.
        area.i32(static_cast<int32_t>(piece.size()));
        area.u32(checksum(piece));
        area.bytes(piece);
    }
    return area.take();
}

// The length in front does not count its own four bytes. The fields go to a writer of their own
// because their size must be known before they are appended.
Bytes streamEntry(const FileRecord& record)
{
    ByteWriter fields;
    writeFileRecordFields(fields, record, checksum(record.content));
    ByteWriter entry;
    entry.u32(static_cast<uint32_t>(fields.size()));
    entry.bytes(fields.data());
    return entry.take();
}

// A record stream over blocks held in memory.
struct StreamOver {
    StreamOver(ByteView area, const std::vector<int32_t>& sizes) : source(area), stream(source, sizes, {}) {}
    // Must stay declared before the stream, which is constructed from it: members are initialised
    // in the order of their declaration. The source gets a view, so the area's bytes have to
    // outlive this object.
    MemoryDataArea source;
    RecordStream stream;
};

// Ten content bytes, which is why the size tables in these tests hold a 10 for it.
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
    // An entry ends with its content and a 4-byte checksum. Cutting 10 bytes from the end leaves
    // four content bytes in the first block and puts six, with the checksum, into the second.
    const Bytes first(entry.begin(), entry.end() - 10);
    const Bytes second(entry.end() - 10, entry.end());  // the 10 content bytes... and the checksum's start
    const std::vector<int32_t> sizes = {10};

    const Bytes whole = dataArea({first, second});
    StreamOver read(whole, sizes);
    FileRecord record;
    ASSERT_EQ(read.stream.next(record), Code::Ok);
    EXPECT_EQ(record, smallRecord());
    EXPECT_EQ(read.stream.finish(), Code::Ok);

    // With the second block damaged the record is not returned, even where
    // long records may be streamed.
    Bytes damaged = whole;
    // The last byte belongs to the second block, whose stored checksum is left as it was, so the
    // block itself fails.
    damaged.back() ^= 1;
    StreamOver broken(damaged, sizes);
    FileRecordFields fields;
    RecordContent content;
    EXPECT_EQ(broken.stream.next(fields, content, false), Code::BlockChecksumMismatch);
}

TEST(RecordStream, BlockMayHoldSeveralRecordsAndEndInsideOne)
{
    const Bytes entry = streamEntry(smallRecord());
    Bytes all;
    for (int i = 0; i < 3; ++i)
        all.insert(all.end(), entry.begin(), entry.end());
    // The cut comes 3 bytes into the third entry, inside its 4-byte length, so even that number
    // has to be put together from two blocks.
    const Bytes area =
        dataArea({Bytes(all.begin(), all.begin() + static_cast<ptrdiff_t>(entry.size() * 2 + 3)),
                  Bytes(all.begin() + static_cast<ptrdiff_t>(entry.size() * 2 + 3), all.end())});
    const std::vector<int32_t> sizes = {10, 10, 10};
    StreamOver read(area, sizes);
    FileRecord record;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(read.stream.next(record), Code::Ok) << i;
    EXPECT_EQ(read.stream.finish(), Code::Ok);
}

TEST(RecordStream, BlockFrameChecks)
{
    const std::vector<int32_t> sizes = {10};
    FileRecord record;
    ByteWriter negative;
    negative.i32(-5);
    negative.u32(0);
    EXPECT_EQ(StreamOver(negative.data(), sizes).stream.next(record), Code::BlockLengthNotPositive);
    // The length may not exceed the bytes after the two frame fields.
    Bytes area = dataArea({Bytes(6, 1)});
    // Six bytes follow the frame, so a length of 7 is one too many.
    storeU32(area, 0, 7);
    EXPECT_EQ(StreamOver(area, sizes).stream.next(record), Code::BlockLongerThanRest);
    // An exhausted data area reads as a block of length 0.
    EXPECT_EQ(StreamOver({}, sizes).stream.next(record), Code::BlockLengthNotPositive);
}

TEST(RecordStream, CallBeyondTheTableFindsNothingExpected)
{
    const Bytes area = dataArea({streamEntry(smallRecord())});
    const std::vector<int32_t> sizes = {10};
    StreamOver read(area, sizes);
    FileRecord record;
    ASSERT_EQ(read.stream.next(record), Code::Ok);
    // The area held exactly one record, so no byte is left over here; the code is also the answer
    // to a call for which the table has no entry.
    EXPECT_EQ(read.stream.next(record), Code::RecordStreamBytesLeft);
}

// A record longer than kLargestWholeRecord, cut into blocks of 64 KiB, and a
// small one after it.
struct LongRecordArea {
    explicit LongRecordArea(size_t blockSize = 64 * 1024)
    {
        // The content is longer than kLargestWholeRecord, so the reader may hand it out in pieces
        // unless the whole is asked for.
        longRecord.name = "long.bin";
        longRecord.content.resize(kLargestWholeRecord + 12345);
        // The fixed seed gives the same content on every run.
        std::mt19937 random(3);
        for (uint8_t& b : longRecord.content)
            b = static_cast<uint8_t>(random());
        Bytes stream = streamEntry(longRecord);
        const Bytes small = streamEntry(smallRecord());
        stream.insert(stream.end(), small.begin(), small.end());
        std::vector<Bytes> pieces;
        // Cuts at fixed distances, so every block but the last is full. damageContent relies on
        // that to find a block by multiplication.
        for (size_t at = 0; at < stream.size(); at += blockSize)
            pieces.emplace_back(stream.begin() + static_cast<ptrdiff_t>(at),
                                stream.begin() +
                                    static_cast<ptrdiff_t>(std::min(at + blockSize, stream.size())));
        area = dataArea(pieces);
        sizes = {static_cast<int32_t>(longRecord.content.size()), 10};
    }

    // Flips a content byte of the long record (and fixes its block's checksum).
    void damageContent(size_t contentOffset, size_t blockSize = 64 * 1024)
    {
        // Finds the content's place in the stream: the length of 4, then all fields in front of
        // the content, which is the entry without that length, the closing checksum of 4 and the
        // content. For "long.bin" the fields take 49 bytes, so content byte 17 is stream byte 4 +
        // 49 + 17 = 70.
        const size_t streamOffset =
            4 + (streamEntry(longRecord).size() - 4 - 4 - longRecord.content.size()) + contentOffset;
        const size_t block = streamOffset / blockSize;
        // Each block before this one takes its frame of 8 bytes and a full blockSize, so the value
        // passed must be the one the area was built with.
        const size_t frame = block * (8 + blockSize);
        area[frame + 8 + streamOffset % blockSize] ^= 0x5A;
        // The length comes from the frame because the last block may be shorter. With the block's
        // checksum correct again, only the record's content checksum can reveal the damage.
        storeU32(area, frame + 4, checksum(ByteView(area).subspan(frame + 8, loadU32(area, frame))));
    }

    FileRecord longRecord;
    Bytes area;
    std::vector<int32_t> sizes;
};

TEST(RecordStream, LongRecordHandsOutItsContentAsItsBlocksArrive)
{
    LongRecordArea data;
    StreamOver read(data.area, data.sizes);
    FileRecordFields fields;
    RecordContent content;
    ASSERT_EQ(read.stream.next(fields, content, false), Code::Ok);
    // The cast limits the comparison to the fields without the content, which is compared once all
    // pieces have arrived.
    EXPECT_EQ(fields, static_cast<const FileRecordFields&>(data.longRecord));
    ASSERT_FALSE(content.whole());
    EXPECT_EQ(content.size(), data.longRecord.content.size());
    Bytes received;
    size_t pieces = 0;
    ASSERT_EQ(content.read([&](ByteView piece) {
        received.insert(received.end(), piece.begin(), piece.end());
        ++pieces;
    }),
              Code::Ok);
    EXPECT_EQ(received, data.longRecord.content);
    EXPECT_GT(pieces, 16u);  // one piece per block, not the whole content at once

    FileRecord small;
    // Works only if the read above stopped exactly behind the long record's checksum.
    ASSERT_EQ(read.stream.next(small), Code::Ok);
    EXPECT_EQ(small, smallRecord());
    EXPECT_EQ(read.stream.finish(), Code::Ok);
}

TEST(RecordStream, LongRecordIsWholeWhenAskedFor)
{
    LongRecordArea data;
    StreamOver read(data.area, data.sizes);
    FileRecordFields fields;
    RecordContent content;
    // The last argument asks for the whole content, so bytes() can be used at once, however long
    // the record is.
    ASSERT_EQ(read.stream.next(fields, content, true), Code::Ok);
    ASSERT_TRUE(content.whole());
    EXPECT_TRUE(std::equal(content.bytes().begin(), content.bytes().end(), data.longRecord.content.begin(),
                           data.longRecord.content.end()));
}

TEST(RecordStream, DamagedContentOfALongRecordFailsAfterItsLastPiece)
{
    LongRecordArea data;
    // The damaged byte lies 12345 bytes before the content's end.
    data.damageContent(kLargestWholeRecord);
    StreamOver read(data.area, data.sizes);
    FileRecordFields fields;
    RecordContent content;
    ASSERT_EQ(read.stream.next(fields, content, false), Code::Ok);
    uint64_t received = 0;
    EXPECT_EQ(content.read([&](ByteView piece) { received += piece.size(); }), Code::ContentChecksumMismatch);
    // All the pieces were handed out before the error was known. Whoever receives them may treat
    // the content as good only after read has returned Ok.
    EXPECT_EQ(received, data.longRecord.content.size());

    // A whole read of the same record fails before handing anything out.
    StreamOver whole(data.area, data.sizes);
    FileRecord record;
    EXPECT_EQ(whole.stream.next(record), Code::ContentChecksumMismatch);
}

TEST(RecordStream, UnreadContentIsCheckedBeforeTheNextRecord)
{
    for (bool damaged : {false, true}) {
        LongRecordArea data;
        if (damaged)
            data.damageContent(17);
        StreamOver read(data.area, data.sizes);
        FileRecordFields fields;
        RecordContent content;
        ASSERT_EQ(read.stream.next(fields, content, false), Code::Ok);
        FileRecord small;
        // The caller skipped the long content, so the stream has to read it to reach the next
        // record, and it checks the checksum on the way. Damage is therefore reported by this call
        // and not by the one that returned the long record.
        EXPECT_EQ(read.stream.next(small), damaged ? Code::ContentChecksumMismatch : Code::Ok);
        if (!damaged) {
            EXPECT_EQ(read.stream.finish(), Code::Ok);
        }
    }
    LongRecordArea last;
    // Without the table's second entry the long record is the last one, so finish has to check the
    // unread content. The small record's bytes are still in the stream, but the content error is
    // reported first.
    last.sizes.pop_back();
    last.damageContent(5);
    StreamOver read(last.area, last.sizes);
    FileRecordFields fields;
    RecordContent content;
    ASSERT_EQ(read.stream.next(fields, content, false), Code::Ok);
    EXPECT_EQ(read.stream.finish(), Code::ContentChecksumMismatch);
}

TEST(RecordStream, DamagedBlockInsideALongRecordIsReportedWhereItIsRead)
{
    LongRecordArea data;
    // Skips the first block with its frame and the second block's frame, then goes 100 bytes into
    // its data.
    data.area[8 + 64 * 1024 + 8 + 100] ^= 1;  // the second block's bytes, its checksum left as it was
    StreamOver read(data.area, data.sizes);
    FileRecordFields fields;
    RecordContent content;
    ASSERT_EQ(read.stream.next(fields, content, false), Code::Ok);
    uint64_t received = 0;
    EXPECT_EQ(content.read([&](ByteView piece) { received += piece.size(); }), Code::BlockChecksumMismatch);
    // Only the first block's share was handed out: its 65536 bytes less the 53 of the record's
    // length and leading fields. Nothing from the damaged block reaches the receiver.
    EXPECT_LT(received, 64u * 1024);
}

TEST(FileRecordCodec, ContentSizeChecksOfTheRecord)
{
    ByteWriter fields;
    writeFileRecordFields(fields, smallRecord(), checksum(smallRecord().content));
    FileRecord record;
    // The content size comes from the table and not from the record, so it can be wrong while the
    // record's bytes are fine.
    EXPECT_EQ(parseFileRecord(fields.data(), -1, record), Code::RecordContentSizeNegative);
    EXPECT_EQ(parseFileRecord(fields.data(), kMaxContentSize + 1, record), Code::RecordContentSizeTooLarge);
    EXPECT_EQ(parseFileRecord(fields.data(), 10, record), Code::Ok);
    // A table entry larger than the record holds cannot match its checksum.
    EXPECT_EQ(parseFileRecord(fields.data(), 11, record), Code::ContentChecksumMismatch);
    // The maximum itself passes the range check, as the code shows: it is the checksum that fails,
    // not the size.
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
    // The two values set above are not stored, so they come back as the defaults that smallRecord
    // has.
    EXPECT_EQ(read, smallRecord());
    // 56 bytes: the name "a" with its zero takes the first 2, the content 10 and its checksum the
    // last 4.
    EXPECT_EQ(fields.size(), 2u + 12 + 24 + 4 + 10 + 4);

    FileRecord full = smallRecord();
    // One of the two low bits is enough for the icon to be stored.
    full.fileFlags = 2;
    full.shortcutIcon = "icon";
    full.kind = kPackageKind;
    full.kindParameter = 9;
    ByteWriter more;
    writeFileRecordFields(more, full, checksum(full.content));
    // "icon" with its zero adds 5 bytes and the kind's parameter 4, which makes 65.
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
    // The data begins where the script ends, so one byte less cuts off the script's last byte.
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
    // The script is still complete, so opening succeeds; the missing byte is noticed only when the
    // data area is begun.
    ASSERT_EQ(cut.open(ByteView(archive.bytes).first(archive.bytes.size() - 1)), Code::Ok);
    EXPECT_EQ(cut.beginDataAreaInImage(true), Code::DataAreaLengthMismatch);
}

TEST(ArchiveReader, DataAreaFromTheFileMustHaveItsExactLength)
{
    WriteResult archive = writeArchive(test::sampleContents({}), {}, 0);
    ArchiveReader reader;
    ASSERT_EQ(reader.open(archive.bytes), Code::Ok);
    // The archive starts at 0x1000 in the file and reaches exactly to its end, so one byte more is
    // refused just as missing ones are.
    const uint64_t fileSize = 0x1000 + archive.bytes.size();
    EXPECT_EQ(reader.checkFileDataLength(fileSize, 0x1000), Code::Ok);
    EXPECT_EQ(reader.checkFileDataLength(fileSize + 1, 0x1000), Code::DataAreaLengthMismatch);
    // The file ends one byte before the data would start. Subtracting without a check would wrap
    // to a huge unsigned length, so this case needs its own test.
    EXPECT_EQ(reader.checkFileDataLength(reader.fileDataStart(0x1000) - 1, 0x1000),
              Code::DataAreaLengthMismatch);
}

}  // namespace
}  // namespace format
