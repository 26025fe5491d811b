#include "format/Checksum.h"

#include <gtest/gtest.h>

namespace format {
namespace {

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

TEST(Checksum, EmptyDataGiveTheInitialValue)
{
    EXPECT_EQ(checksum({}), 0x79E2BC9Du);
}

TEST(Checksum, TailBytesAreAddedOneByOne)
{
    EXPECT_EQ(checksum(bytesOf("abc")), 0x79E2BDC6u);
}

TEST(Checksum, WholeWordsAreLittleEndianAndWrap)
{
    const Bytes data = {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x80};
    EXPECT_EQ(checksum(data), static_cast<uint32_t>(0x79E2BC9Du + 0xFFFFFFFFu + 0x80000001u + 8u));
}

TEST(Checksum, TailBytesCountAsSigned)
{
    const Bytes data = {1, 0, 0, 0, 0xFF, 0x80};
    EXPECT_EQ(checksum(data), static_cast<uint32_t>(0x79E2BC9Du + 1u - 1u - 128u + 6u));
}

}  // namespace
}  // namespace format
