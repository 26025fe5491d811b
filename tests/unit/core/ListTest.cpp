/*
 * Tests the List hash table on the two structures it keeps in step: buckets for lookup, and links
 * that let a walk follow the order of insertion. The cases set, remove, sort, rehash or merge
 * entries, then check lookups, bucket counts and the walk order through the small key-joining
 * helpers. Rehashing must leave the walk order as it was, and sorting must change that order
 * without harming lookup.
 */
#include "core/List.h"
#include "net/IpAddress.h"
#include "tests/unit/core/CollectionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TextTable = List<String, int>;

// The keys in walk order, joined by "|".
template <typename V>
std::string Keys(List<String, V>& table)
{
    std::string keys;
    for (const Bucket<String, V>& entry : table) {
        if (!keys.empty())
            keys += '|';
        keys += Narrow(entry.key);
    }
    return keys;
}

// Follows the links backwards, so a test that also calls Keys can see that both directions agree.
// The keys are joined without a separator.
std::string KeysFromNewest(TextTable& table)
{
    std::string keys;
    Cursor cursor;
    for (auto* entry = table.BeginReverse(cursor); entry; entry = table.Previous(cursor))
        keys += Narrow(entry->key);
    return keys;
}

// Each value is ten times its key, so a lookup also shows that the value still belongs to that
// key. Both ends of the range are included.
void AddNumbered(List<int, int>& table, int from, int to)
{
    for (int key = from; key <= to; ++key)
        table.Set(key, key * 10);
}

std::string NumberKeys(List<int, int>& table)
{
    std::string keys;
    for (const Bucket<int, int>& entry : table)
        keys += std::to_string(entry.key) + ' ';
    return keys;
}

}  // namespace

TEST(ListTest, ConstructionSizesTheBucketsForTheExpectedCount)
{
    struct Case {
        int expected;
        int buckets;
    };
    // The results fit the expected count plus a quarter, rounded to the nearest whole number, plus
    // one. For 3 that is 3.75, then 4 + 1 = 5; for 25 it is 31.25, then 31 + 1 = 32.
    const Case cases[] = {{0, 1}, {1, 2}, {3, 5}, {12, 16}, {25, 32}, {80, 101}, {2500, 3126}};
    for (const Case& c : cases)
        EXPECT_EQ((List<int, int>(c.expected).BucketCount()), c.buckets) << c.expected;
}

TEST(ListTest, ATableWithoutBucketsFindsNothing)
{
    TextTable table;
    // With no buckets there is nothing to take the hash modulo of, so the index is a special
    // value, and lookup and removal must cope with that.
    EXPECT_EQ(table.BucketIndex(String("key")), TextTable::kNoBucket);
    EXPECT_EQ(table.Lookup(String("key")), nullptr);
    EXPECT_FALSE(table.Remove(String("key")));
    table.PrepareBuckets(3);
    EXPECT_EQ(table.BucketCount(), 5);
    // A table that already has buckets keeps them, whatever count is asked for.
    table.PrepareBuckets(100);
    EXPECT_EQ(table.BucketCount(), 5);
}

TEST(ListTest, KeysHashToTheirBucketsAsUnsignedNumbers)
{
    // "abcd": the String hash 0x79E2BC9D + 0x64636261 + 4 = 0xDE461F02.
    EXPECT_EQ(TextTable(5).BucketIndex(String("abcd")), 0xDE461F02u % 7);
    EXPECT_EQ((List<int, int>(5).BucketIndex(100)), 100u % 7);
    // A signed remainder would give -1 % 7 = -1, which is no bucket index, so the key has to be
    // taken as unsigned.
    EXPECT_EQ((List<int, int>(5).BucketIndex(-1)), 0xFFFFFFFFu % 7);
    EXPECT_EQ((List<unsigned, bool>(5).BucketIndex(0x80000001u)), 0x80000001u % 7);
    auto* pointer = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ((List<void*, bool>(5).BucketIndex(pointer)), 0x1234u % 7);
    // An address reads big-endian: 192.168.1.2 is 0xC0A80102.
    IP_Address address{{192, 168, 1, 2}};
    EXPECT_EQ((List<IP_Address, int>(80).BucketIndex(address)), 0xC0A80102u % 101);
}

TEST(ListTest, TextKeysAreCaseSensitive)
{
    TextTable table(4);
    EXPECT_TRUE(table.Set(String("Key"), 1));
    EXPECT_TRUE(table.Set(String("key"), 2));
    EXPECT_EQ(*table.Lookup(String("Key")), 1);
    EXPECT_EQ(*table.Lookup(String("key")), 2);
    EXPECT_EQ(table.Lookup(String("KEY")), nullptr);
}

TEST(ListTest, SetOfAnExistingKeyOverwritesWithoutMovingTheEntry)
{
    TextTable table(2);
    for (const char* key : {"one", "two", "three"})
        EXPECT_TRUE(table.Set(String(key), 1));
    // Set returns true for a new key and false when it only replaces the value.
    EXPECT_FALSE(table.Set(String("one"), 7));
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(*table.Lookup(String("one")), 7);
    EXPECT_EQ(Keys(table), "one|two|three");
    EXPECT_EQ(KeysFromNewest(table), "threetwoone");
}

TEST(ListTest, RehashOfZeroDecidesTheSizeByItself)
{
    struct Case {
        int expected;  // the constructed size
        int entries;
        int buckets;
    };
    // The size follows from the entries per bucket. 63 in 16 stays just under 4, and 9 x 1.6 =
    // 14.4 is raised to the minimum of 16. 501 buckets for 40 entries are about 12.5 times as
    // many, which is still under the limit of sixteen.
    const Case cases[] = {
        {12, 64, 102},               // 16 buckets holding 64: max(16, floor(64 x 1.6))
        {12, 63, 16},                // fewer than 4 per bucket: nothing happens
        {12, 5, 16},    {1, 9, 16},  // 2 buckets holding 9: at least 16
        {400, 10, 16},               // 501 buckets, sixteen times too many: shrinks
        {400, 40, 501},              // not sixteen times too many
    };
    for (const Case& c : cases) {
        List<int, int> table(c.expected);
        AddNumbered(table, 1, c.entries);
        // Remembered before the rehash, because moving entries to other buckets must not disturb
        // the links of the walk.
        std::string order = NumberKeys(table);
        table.Rehash(0);
        EXPECT_EQ(table.BucketCount(), c.buckets) << c.entries << " in " << c.expected;
        EXPECT_EQ(NumberKeys(table), order);
        for (int key = 1; key <= c.entries; ++key)
            ASSERT_NE(table.Lookup(key), nullptr) << key;
    }
}

TEST(ListTest, RehashToAGivenSizeMovesEveryEntry)
{
    // An expected count of 0 gives a single bucket, so all 30 entries start on one chain and have
    // to be spread over 7.
    List<int, int> table(0);
    AddNumbered(table, 1, 30);
    table.Rehash(7);
    EXPECT_EQ(table.BucketCount(), 7);
    for (int key = 1; key <= 30; ++key)
        EXPECT_EQ(*table.Lookup(key), key * 10);
    table.Set(31, 310);
    EXPECT_EQ(table.Count(), 31);
    EXPECT_EQ(*table.Lookup(31), 310);
}

TEST(ListTest, GrowIfLoadedRehashesOnlyAboveTheLoad)
{
    List<int, int> table(0);
    AddNumbered(table, 1, 4);
    // The limit is 4 entries per bucket: 4 in one bucket only reach it, and the fifth goes over.
    table.GrowIfLoaded(4, 2.5);
    EXPECT_EQ(table.BucketCount(), 1);
    table.Set(5, 50);
    table.GrowIfLoaded(4, 2.5);
    EXPECT_EQ(table.BucketCount(), 13);  // ceil(5 x 2.5)
    EXPECT_EQ(NumberKeys(table), "1 2 3 4 5 ");
}

TEST(ListTest, TruncateToKeepsTheNewestEntries)
{
    List<int, int> table(8);
    AddNumbered(table, 1, 5);
    // Here the oldest entries go, unlike in Vector and Array, which keep the first ones. The
    // result is the number removed, 5 - 2 = 3, and a negative limit counts as 0.
    EXPECT_EQ(table.TruncateTo(2), 3);
    EXPECT_EQ(NumberKeys(table), "4 5 ");
    EXPECT_EQ(table.Lookup(1), nullptr);
    EXPECT_EQ(table.TruncateTo(5), 0);
    EXPECT_EQ(table.TruncateTo(-1), 2);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.First(), nullptr);
}

TEST(ListTest, SortEntriesRelinksTheWalkInSortedOrder)
{
    TextTable table(8);
    for (const char* key : {"pear", "apple", "fig", "banana"})
        table.Set(String(key), static_cast<int>(std::char_traits<char>::length(key)));
    // By value (the key's length), equal values keeping their order.
    table.SortEntries([](const Bucket<String, int>& a, const Bucket<String, int>& b) {
        return a.value < b.value ? -1 : a.value > b.value;
    });
    EXPECT_EQ(Keys(table), "fig|pear|apple|banana");
    EXPECT_EQ(KeysFromNewest(table), "bananaapplepearfig");
    EXPECT_EQ(*table.Lookup(String("apple")), 5);
    // The table does not stay sorted: a new entry goes to the end of the walk, although its value
    // 4 would place it next to "pear".
    table.Set(String("kiwi"), 4);
    EXPECT_EQ(Keys(table), "fig|pear|apple|banana|kiwi");
}

TEST(ListTest, RemovalUnlinksFromTheWalkAndTheBucket)
{
    List<int, int> table(0);  // one bucket: every entry on the same chain
    AddNumbered(table, 1, 5);
    // Key 3 goes from the middle of the walk, 1 from its old end and 5 from its new end, so
    // unlinking is tried in each position. Take also hands back the value it removes.
    EXPECT_TRUE(table.Remove(3));
    EXPECT_FALSE(table.Remove(3));
    EXPECT_EQ(table.Take(table.FindEntry(1)), 10);
    table.RemoveLast();
    EXPECT_EQ(NumberKeys(table), "2 4 ");
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(*table.Lookup(4), 40);
    EXPECT_EQ(table.Lookup(5), nullptr);
}

TEST(ListTest, WalksSurviveRemovalAtTheCursor)
{
    List<int, int> table(4);
    AddNumbered(table, 1, 6);
    Cursor cursor;
    std::string seen;
    for (auto* entry = table.Begin(cursor); entry; entry = table.Next(cursor)) {
        seen += std::to_string(entry->key);
        // After a removal the cursor must still lead to the following entry. The first walk
        // removes the last entry, 6, and the backward one removes both ends, 5 and 1.
        if (entry->key % 2 == 0)
            table.RemoveAtCursor(cursor);
    }
    EXPECT_EQ(seen, "123456");
    EXPECT_EQ(NumberKeys(table), "1 3 5 ");
    seen.clear();
    for (auto* entry = table.BeginReverse(cursor); entry; entry = table.Previous(cursor)) {
        seen += std::to_string(entry->key);
        if (entry->key != 3)
            table.RemoveAtCursor(cursor);
    }
    EXPECT_EQ(seen, "531");
    EXPECT_EQ(NumberKeys(table), "3 ");
}

TEST(ListTest, AddCopySetsTheEntrysKeyAndValue)
{
    TextTable first(4);
    first.Set(String("a"), 1);
    first.Set(String("b"), 2);
    TextTable second(4);
    second.Set(String("b"), 20);
    second.Set(String("c"), 30);
    // Entries are merged by key: b takes the new value in its old place, and c is added at the
    // end.
    first.AddAll(second);
    EXPECT_EQ(Keys(first), "a|b|c");
    EXPECT_EQ(*first.Lookup(String("b")), 20);
}

TEST(ListTest, PositionalOperationsAreAnInternalFatalError)
{
    TextTable table(4);
    table.Set(String("a"), 1);
    // The block runs in a process of its own, so the capture has to be started inside it. The
    // table holds one entry, so position 0 would be in range and the failure comes from the
    // positional access itself.
    EXPECT_EXIT(
        {
            StartFatalCapture();
            table.At(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(CapturedFatalMessage().rfind("Internal Fatal Error\r\nModule: mw_core\r\nLine: ", 0), 0u);
}
