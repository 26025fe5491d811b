/*
 * Checks how String owns its block: when it is allocated, kept, shrunk, handed over or freed, and
 * which capacity results. A length of zero normally means no block at all, while reads still yield
 * empty text. Lengths and capacities count bytes, and content is followed by two zero bytes so
 * that it can be read as narrow or wide text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/Allocator.h"
#include "core/Fatal.h"
#include "core/String.h"
#include "FatalCapture.h"

namespace {

bool Terminated(const String& s)
{
    // Looks past the length on purpose: a wide reader needs both bytes to be zero.
    return s.Data()[s.Length()] == 0 && s.Data()[s.Length() + 1] == 0;
}

}  // namespace

TEST(StringLifetime, EmptyIsNullAndReadsAsEmptyText)
{
    String s;
    EXPECT_EQ(s.Bytes(), nullptr);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_STREQ(s.Data(), "");
    EXPECT_EQ(s.DataW()[0], L'\0');
    EXPECT_EQ(sizeof(String), 3 * sizeof(void*));
}

TEST(StringLifetime, ContentIsTerminatedNarrowAndWide)
{
    String s("abc");
    EXPECT_TRUE(Terminated(s));
    s.AppendW(L"xyz");  // odd start: the wide read still ends in a zero unit
    EXPECT_TRUE(Terminated(s));
    // With a length given, the zero byte is content and does not end the text.
    String bytes("a\0b", 3);
    EXPECT_EQ(bytes.Length(), 3);
    EXPECT_EQ(bytes.At(2), 'b');
}

TEST(StringLifetime, AssignFromOwnMiddleYieldsTheSuffix)
{
    String s("hello world");
    // The source lies inside the block that the assignment replaces, so it must be read before
    // that block is overwritten or freed.
    s.Assign(s.Data() + 6);
    EXPECT_TRUE(s.Equals("world"));
    s.Assign(s.Data(), s.Length());
    EXPECT_TRUE(s.Equals("world"));
}

TEST(StringLifetime, AssignNullOrEmptyFrees)
{
    String s("x");
    // A null source counts as empty, whatever length comes with it.
    s.Assign(nullptr, 5);
    EXPECT_EQ(s.Bytes(), nullptr);
    s.Assign("abc", 0);
    EXPECT_EQ(s.Bytes(), nullptr);
}

TEST(StringLifetime, ExactSizeRule)
{
    struct Case {
        int length;
        int capacity;
    };
    // The reserve beyond the length depends on size: 2 bytes up to 63, 40 from 64 and 1024 from
    // 16384, so 64 gives 104. The rows sit on both sides of each step.
    const Case cases[] = {{1, 3}, {63, 65}, {64, 104}, {16383, 16423}, {16384, 17408}};
    for (const Case& c : cases) {
        String s;
        s.SetLength(c.length);
        EXPECT_EQ(s.Capacity(), c.capacity) << c.length;
        EXPECT_TRUE(Terminated(s));
    }
    // Within the window the block stays; far below it the block shrinks.
    String s;
    s.SetLength(5000);
    s.SetLength(4100);
    // 5000 + 40 gives 5040, and 4100 is near enough to keep that block. A length of 100 is not,
    // and gets 100 + 40.
    EXPECT_EQ(s.Capacity(), 5040);
    s.SetLength(100);
    EXPECT_EQ(s.Capacity(), 140);
}

TEST(StringLifetime, GrowthRuleDoublesOnAppend)
{
    struct Case {
        int length;
        int capacity;
    };
    // Twice the length plus a reserve that grows with size: 100 gives 200 + 14, and 20000 gives
    // 40000 + 2048.
    const Case cases[] = {{100, 214}, {128, 304}, {4095, 8238}, {4096, 8288}, {20000, 42048}};
    for (const Case& c : cases) {
        String s;
        s.AppendSpace(c.length);
        EXPECT_EQ(s.Capacity(), c.capacity) << c.length;
    }
    String s;
    s.AppendSpace(100);
    char* block = s.Bytes();
    // 100 + 112 bytes of text and the two terminating bytes fill the 214 exactly, so these appends
    // may not move the block.
    for (int i = 0; i < 112; ++i)
        s.AppendChar('x');
    EXPECT_EQ(s.Bytes(), block);  // 212 bytes still fit, no new block
    EXPECT_EQ(s.Capacity(), 214);
}

TEST(StringLifetime, SetLengthZeroFrees)
{
    String s("abc");
    s.SetLength(0);
    EXPECT_EQ(s.Bytes(), nullptr);
    EXPECT_EQ(s.At(0), 0);
    s.Assign("abc");
    // A negative length acts like zero and frees the block.
    s.SetLength(-4);
    EXPECT_EQ(s.Capacity(), 0);
}

TEST(StringLifetime, WideViewOfOddLength)
{
    String s("abc", 3);
    // Three bytes hold one whole wide unit; the odd byte is not counted. The unit is read low byte
    // first, so "ab" gives 0x6261.
    EXPECT_EQ(s.LengthW(), 1);
    EXPECT_EQ(s.AtW(1), 0);
    EXPECT_EQ(s.AtW(0), static_cast<wchar_t>('a' | 'b' << 8));
}

TEST(StringLifetime, ReadersOutOfRangeYieldZeroOrNull)
{
    String s("ab");
    EXPECT_EQ(s.At(-1), 0);
    EXPECT_EQ(s.At(2), 0);
    // The terminator is there in memory, but positions from the length onwards count as out of
    // range.
    EXPECT_EQ(s.PtrAt(2), nullptr);
    EXPECT_EQ(s.PtrAtW(1), nullptr);
    EXPECT_FALSE(s.SetAt(2, 'x'));
    EXPECT_TRUE(s.SetAt(1, 'x'));
    EXPECT_TRUE(s.Equals("ax"));
}

TEST(StringLifetime, TakeDetachAdoptHandOverTheBlock)
{
    String a("payload");
    char* block = a.Bytes();
    String b;
    b.Take(a);
    EXPECT_EQ(a.Bytes(), nullptr);
    // Comparing addresses shows that the block itself was handed over and not copied.
    EXPECT_EQ(b.Bytes(), block);
    String moved(static_cast<String&&>(b));
    EXPECT_EQ(moved.Bytes(), block);
    // From here the string no longer owns the block; Adopt below takes over that ownership.
    char* detached = moved.Detach();
    EXPECT_EQ(moved.Length(), 0);
    String adopted;
    adopted.Adopt(detached, 3);
    EXPECT_TRUE(adopted.Equals("pay"));
    // Adopting with length 3 gives a capacity of 5, the text plus two terminating bytes, which
    // overwrite the "lo" of "payload".
    EXPECT_EQ(adopted.Capacity(), 5);
    EXPECT_TRUE(Terminated(adopted));
}

TEST(StringLifetime, CopiesAreDeep)
{
    String a("text");
    String b(a);
    b.SetAt(0, 'n');
    EXPECT_TRUE(a.Equals("text"));
    EXPECT_NE(a.Bytes(), b.Bytes());
}

TEST(StringLifetime, TruncateKeepsTheBlock)
{
    String s("abcdef");
    const int capacity = s.Capacity();
    // Unlike SetLength(0), this keeps the block for reuse.
    s.Truncate();
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Capacity(), capacity);
    EXPECT_STREQ(s.Data(), "");
}

TEST(StringLifetime, ReserveKeepsContent)
{
    String s("abc");
    s.Reserve(1000);
    // Reserve gives exactly the requested capacity, without the extra room of the sizing rules
    // above.
    EXPECT_EQ(s.Capacity(), 1000);
    EXPECT_TRUE(s.Equals("abc"));
    String empty;
    empty.Reserve(10);
    EXPECT_STREQ(empty.Data(), "");
}

TEST(StringLifetimeDeath, ByteRefOutOfRangeIsInternalFatalError)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            String s("ab");
            s.ByteRef(2) = 'x';
        },
        testing::ExitedWithCode(1), "Internal Fatal Error");
    const std::string message = CapturedFatalMessage();
    EXPECT_EQ(message.rfind("Internal Fatal Error\r\nModule: mw_core\r\nLine: ", 0), 0u) << message;
    // The number after the last space is the line; its value may change with the source, so it
    // just has to be positive.
    EXPECT_GT(std::atoi(message.c_str() + message.rfind(' ') + 1), 0);
}
