// The blocks unpacked ahead on worker threads reach the record stream as the
// block-by-block reader gives them: the same pieces in the same order, and
// every damage, of a block or of the file the blocks are read from, at the
// block where that reader meets it.
#include "session/BlockReadAhead.h"

#include "crash/CrashHandler.h"
#include "format/Blowfish.h"
#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/DataAreaWriter.h"
#include "session/FileDataArea.h"
#include "session/OwnFile.h"
#include "tests/unit/core/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using format::Code;

constexpr size_t kDamagedBlock = 10;
constexpr size_t kPage = 4096;

// What a supply gives when asked for blocks until it gives a code.
struct Outcome {
    Code code;
    format::Bytes piece;
    bool exhausted;

    bool operator==(const Outcome&) const = default;
};

std::vector<Outcome> Drain(format::BlockSupply& blocks)
{
    std::vector<Outcome> outcomes;
    for (;;) {
        format::Bytes piece;
        const Code code = blocks.next(piece);
        outcomes.push_back({code, piece, blocks.exhausted()});
        if (code != Code::Ok)
            return outcomes;
    }
}

std::vector<Outcome> DrainAhead(format::DataAreaSource& source, const format::BlockCoding& coding)
{
    BlockReadAhead ahead(source, coding);
    EXPECT_TRUE(ahead.Start());
    return Drain(ahead);
}

// Records of text-like and random content, cut into many small blocks.
std::vector<format::FileRecord> Records(size_t count, size_t largest, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<format::FileRecord> records(count);
    for (size_t i = 0; i < count; ++i) {
        records[i].name = "file" + std::to_string(i) + ".dat";
        records[i].content.resize(random() % largest);
        for (size_t b = 0; b < records[i].content.size(); ++b)
            records[i].content[b] = static_cast<uint8_t>(i % 2 ? random() : 'a' + b % 7);
    }
    return records;
}

std::vector<size_t> FrameOffsets(const format::Bytes& area)
{
    std::vector<size_t> offsets;
    for (size_t at = 0; at + 8 <= area.size(); at += 8 + format::loadU32(area, at))
        offsets.push_back(at);
    return offsets;
}

struct DamageCase {
    const char* name;
    std::function<void(format::Bytes& area, size_t frame)> damage;  // of the block at `frame`
    bool enciphered;
    Code expected;  // what the damaged block gives, or the end of an intact area
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

void RestoreChecksum(format::Bytes& area, size_t frame)
{
    format::storeU32(
        area, frame + 4,
        format::checksum(format::ByteView(area).subspan(frame + 8, format::loadU32(area, frame))));
}

const DamageCase kDamages[] = {
    {"Intact", [](format::Bytes&, size_t) {}, false, Code::BlockLengthNotPositive},
    {"IntactEnciphered", [](format::Bytes&, size_t) {}, true, Code::BlockLengthNotPositive},
    {"Checksum", [](format::Bytes& area, size_t frame) { area[frame + 4] ^= 1; }, false,
     Code::BlockChecksumMismatch},
    {"Stream",
     [](format::Bytes& area, size_t frame) {
         area[frame + 8] ^= 0xFF;
         RestoreChecksum(area, frame);
     },
     false, Code::BlockNotInflatable},
    {"StreamEnciphered",
     [](format::Bytes& area, size_t frame) {
         area[frame + 8] ^= 0xFF;
         RestoreChecksum(area, frame);
     },
     true, Code::BlockNotInflatable},
    {"LengthZero", [](format::Bytes& area, size_t frame) { format::storeU32(area, frame, 0); }, false,
     Code::BlockLengthNotPositive},
    {"LongerThanTheRest",
     [](format::Bytes& area, size_t frame) {
         format::storeU32(area, frame, static_cast<uint32_t>(area.size()));
     },
     false, Code::BlockLongerThanRest},
};

class DamagedBlock : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBlock, ReachesTheStreamWhereTheSequentialReaderMeetsIt)
{
    const format::Blowfish cipher({1, 2, 3, 4, 5, 6, 7, 8});
    const format::BlockCoding coding{true, GetParam().enciphered ? &cipher : nullptr};
    format::Bytes area = format::writeDataArea(Records(300, 3000, 5), coding, 6, 2048, {});
    const std::vector<size_t> frames = FrameOffsets(area);
    ASSERT_GT(frames.size(), 100u);
    GetParam().damage(area, frames[kDamagedBlock]);

    format::MemoryDataArea sequentialSource(area);
    format::SequentialBlocks sequential(sequentialSource, coding);
    const std::vector<Outcome> expected = Drain(sequential);
    format::MemoryDataArea aheadSource(area);
    EXPECT_TRUE(DrainAhead(aheadSource, coding) == expected);

    EXPECT_EQ(expected.back().code, GetParam().expected);
    const bool intact = std::string(GetParam().name).starts_with("Intact");
    EXPECT_EQ(expected.size(), intact ? frames.size() + 1 : kDamagedBlock + 1);
    EXPECT_EQ(expected.back().exhausted, intact);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedBlock, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockReadAhead, BlockAfterTheLastRecordLeavesTheAreaUnexhausted)
{
    const format::BlockCoding coding{true, nullptr};
    const format::Bytes area =
        format::writeDataArea(Records(40, 3000, 6), coding, 6, 2048, {format::WriterFault::ExtraBlockAtEnd});
    format::MemoryDataArea sequentialSource(area);
    format::SequentialBlocks sequential(sequentialSource, coding);
    const std::vector<Outcome> expected = Drain(sequential);
    format::MemoryDataArea aheadSource(area);
    EXPECT_TRUE(DrainAhead(aheadSource, coding) == expected);
    ASSERT_GE(expected.size(), 3u);
    EXPECT_FALSE(expected[expected.size() - 3].exhausted);  // the last record's block
    EXPECT_TRUE(expected[expected.size() - 2].exhausted);   // the extra block
}

int blocksTaken = 0;
DWORD streamThread = 0;

bool PrintCrash(const CrashRecord& record)
{
    std::fprintf(stderr, "fault 0x%08X on %s after %d blocks\n", static_cast<unsigned>(record.code),
                 GetCurrentThreadId() == streamThread ? "the stream's thread" : "another thread",
                 blocksTaken);
    return true;
}

// A page of the image that cannot be read in faults the worker that reads
// it, in the block's frame (while the worker holds the source) or in its
// bytes; the fault is raised again on the stream's thread when it comes to
// that block, as the block-by-block reader would fault there.
class UnreadablePage : public ::testing::TestWithParam<size_t> {};  // its offset in the block

TEST_P(UnreadablePage, FaultsTheStreamAtItsBlock)
{
    const format::BlockCoding stored{false, nullptr};
    const format::Bytes area = format::writeDataArea(Records(60, 40000, 8), stored, 0, 16 * 1024, {});
    const std::vector<size_t> frames = FrameOffsets(area);
    ASSERT_GT(frames.size(), kDamagedBlock + 1);
    const std::string expected =
        "fault 0xC0000005 on the stream's thread after " + std::to_string(kDamagedBlock) + " blocks";
    EXPECT_EXIT(
        {
            InstallCrashHandler(PrintCrash);
            streamThread = GetCurrentThreadId();
            // Placed so that the damaged block's frame starts a page.
            const size_t shift = (kPage - frames[kDamagedBlock] % kPage) % kPage;
            auto* memory = static_cast<std::uint8_t*>(
                VirtualAlloc(nullptr, area.size() + kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            std::uint8_t* image = memory + shift;
            std::memcpy(image, area.data(), area.size());
            DWORD was = 0;
            VirtualProtect(image + frames[kDamagedBlock] + GetParam(), kPage, PAGE_NOACCESS, &was);
            format::MemoryDataArea source(format::ByteView(image, area.size()));
            BlockReadAhead ahead(source, stored);
            if (ahead.Start()) {
                format::Bytes piece;
                while (ahead.next(piece) == Code::Ok) {
                    ++blocksTaken;
                    piece.clear();
                }
            }
        },
        [](int code) { return code != 0; }, expected);
}

INSTANTIATE_TEST_SUITE_P(InTheFrameOrTheBytes, UnreadablePage, ::testing::Values(0, 2 * kPage));

class FileBlocks : public TestFolder {};

// A file that ends before the data area it should hold fails the read of a
// later window: the blocks before it arrive, then the failure.
TEST_F(FileBlocks, FailedReadReachesTheStreamAtItsBlock)
{
    const format::BlockCoding stored{false, nullptr};
    const format::Bytes area = format::writeDataArea(Records(60, 80000, 7), stored, 0, 64 * 1024, {});
    ASSERT_GT(area.size(), 2u << 20);
    const String path = CombineW(Folder(), Wide(L"area.bin"));
    WriteFixture(path, std::string(area.begin(), area.end()));
    for (const std::uint64_t claimed : {std::uint64_t{area.size()}, std::uint64_t{area.size()} + 4096}) {
        OwnFile file;
        ASSERT_EQ(file.Open(path), 0u);
        FileDataArea sequentialSource(file, 0, claimed);
        format::SequentialBlocks sequential(sequentialSource, stored);
        const std::vector<Outcome> expected = Drain(sequential);
        FileDataArea aheadSource(file, 0, claimed);
        EXPECT_TRUE(DrainAhead(aheadSource, stored) == expected);
        if (claimed == area.size()) {
            EXPECT_EQ(expected.back().code, Code::BlockLengthNotPositive);
            EXPECT_TRUE(expected.back().exhausted);
        } else {
            EXPECT_EQ(expected.back().code, Code::DataAreaUnreadable);
            EXPECT_GT(expected.size(), 16u);  // the first windows were read
        }
    }
}

}  // namespace
