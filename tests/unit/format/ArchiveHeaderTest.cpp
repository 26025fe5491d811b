/*
 * Checks readArchiveHeader against headers that writeArchiveHeader has just written, so no stored
 * sample bytes are needed. A table of cases starts from one valid header, spoils one or two fields
 * and expects a particular code, which fixes both the limits and the order of the checks. Two
 * further tests cover the optional cipher key and a file table shorter than the header claims.
 */
#include "format/ArchiveHeader.h"

#include <gtest/gtest.h>

namespace format {
namespace {

Bytes headerBytes(const ArchiveHeader& header)
{
    ByteWriter writer;
    writeArchiveHeader(writer, header);
    return writer.take();
}

// Relies on the writer storing out-of-range values as they are; if it refused or corrected them,
// the reader's checks would not be reached. The header that was read is dropped, as only the code
// matters here.
Code readBack(const ArchiveHeader& header)
{
    const Bytes bytes = headerBytes(header);
    ByteReader reader(bytes);
    ArchiveHeader read;
    return readArchiveHeader(reader, read);
}

// The two content sizes match fileCount and sit on both ends of the allowed range, 0 and
// kMaxContentSize, so the unchanged header also proves that the upper limit is inclusive.
ArchiveHeader validHeader()
{
    ArchiveHeader header;
    header.scriptSize = 1;
    header.fileCount = 2;
    header.contentSizes = {0, kMaxContentSize};
    return header;
}

struct HeaderCase {
    const char* name;
    void (*change)(ArchiveHeader&);
    Code expected;
};

class HeaderChecks : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderChecks, InStoredOrder)
{
    ArchiveHeader header = validHeader();
    GetParam().change(header);
    EXPECT_EQ(readBack(header), GetParam().expected);
}

// The script size limit is exclusive: 52428799 passes and 52428800 does not. "31.00.05" passes
// because leading zeros do not count in the version comparison. The last two cases each spoil two
// fields and expect the code of the one checked first, so reordering the reader's checks fails
// them.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderChecks,
    ::testing::Values(
        HeaderCase{"Valid", [](ArchiveHeader&) {}, Code::Ok},
        HeaderCase{"ScriptSize52428799", [](ArchiveHeader& h) { h.scriptSize = 52428799; }, Code::Ok},
        HeaderCase{"ScriptSize52428800", [](ArchiveHeader& h) { h.scriptSize = 52428800; },
                   Code::ScriptSizeOutOfRange},
        HeaderCase{"ScriptSize0", [](ArchiveHeader& h) { h.scriptSize = 0; }, Code::ScriptSizeOutOfRange},
        HeaderCase{"EqualVersion", [](ArchiveHeader& h) { h.engineVersion = "31.0.5.0a"; },
                   Code::VersionMismatch},
        HeaderCase{"VersionComparedNotSpelled", [](ArchiveHeader& h) { h.engineVersion = "31.00.05"; },
                   Code::Ok},
        HeaderCase{"ArchiveSizeNegative", [](ArchiveHeader& h) { h.archiveSize = -1; },
                   Code::ArchiveSizeNegative},
        HeaderCase{"FileCountNegative", [](ArchiveHeader& h) { h.fileCount = -1; }, Code::FileCountNegative},
        HeaderCase{"DataAreaSizeNegative", [](ArchiveHeader& h) { h.dataAreaSize = -1; },
                   Code::DataAreaSizeNegative},
        HeaderCase{"ContentSizeNegative", [](ArchiveHeader& h) { h.contentSizes[1] = -1; },
                   Code::ContentSizeOutOfRange},
        HeaderCase{"ContentSizeTooLarge", [](ArchiveHeader& h) { h.contentSizes[1] = kMaxContentSize + 1; },
                   Code::ContentSizeOutOfRange},
        HeaderCase{"MagicBeforeAll", [](ArchiveHeader& h) { h.magic = 0, h.scriptSize = 0; }, Code::BadMagic},
        HeaderCase{"ArchiveSizeBeforeFileCount",
                   [](ArchiveHeader& h) { h.archiveSize = -1, h.fileCount = -1; },
                   Code::ArchiveSizeNegative}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveHeader, CipherKeyOnlyWithBit12)
{
    ArchiveHeader header = validHeader();
    header.cipherKey = {1, 2, 3, 4, 5, 6, 7, 8};
    // Measured with the key set but its flag clear, so the key must be left out of these bytes;
    // setting the flag must then add exactly its 8 bytes.
    const size_t plainSize = headerBytes(header).size();
    header.productFlags2 = product_flag2::Enciphered;
    const Bytes bytes = headerBytes(header);
    EXPECT_EQ(bytes.size(), plainSize + 8);
    ByteReader reader(bytes);
    ArchiveHeader read;
    ASSERT_EQ(readArchiveHeader(reader, read), Code::Ok);
    EXPECT_EQ(read.cipherKey, header.cipherKey);
    EXPECT_EQ(reader.remaining(), 0u);
    // 47 bytes + 4 per file + 8: 3 mod 4, which no padding of enciphered pieces can align.
    EXPECT_EQ(bytes.size() % 4, 3u);
}

TEST(ArchiveHeader, TableRunningPastTheEndKeepsOnlyWhatIsThere)
{
    ArchiveHeader header = validHeader();
    // The count claims 2147483647 entries while only two sizes are written. The reader must stop
    // at the end of the bytes and must not allocate by the count; it still returns Ok, and only
    // overran() tells that the table was cut short.
    header.fileCount = 0x7FFFFFFF;
    const Bytes bytes = headerBytes(header);
    ByteReader reader(bytes);
    ArchiveHeader read;
    EXPECT_EQ(readArchiveHeader(reader, read), Code::Ok);
    EXPECT_EQ(read.contentSizes.size(), 2u);
    EXPECT_TRUE(reader.overran());
}

}  // namespace
}  // namespace format
