/*
 * Checks the array by its slot layout, meaning the slot of the first element and the number of
 * slots, as well as by its contents. The array holds pointers to its elements, so growing,
 * inserting, sorting and using it as a queue move pointers while the objects keep their addresses;
 * several tests compare addresses for that reason. Letters() fills by single additions and
 * CopyOfLetters() by copying, which leads to different layouts for the same texts, and the
 * expected numbers depend on which one a test starts from.
 */
#include "core/Array.h"
#include "core/TextSortOrder.h"
#include "tests/unit/core/CollectionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Built by AddCopy, so the capacity comes from repeated growth: three letters fill a block of 3
// exactly. Letters run on from 'a', so n should not exceed 26.
Array<String> Letters(int n)
{
    Array<String> letters;
    for (int i = 0; i < n; ++i)
        letters.AddCopy(String(std::string(1, static_cast<char>('a' + i)).c_str()));
    return letters;
}

// A copy: n + n/2 slots from slot n/4 on.
Array<String> CopyOfLetters(int n)
{
    const Array<String> letters = Letters(n);
    return Array<String>(letters);
}

// The slot layout that an operation leaves behind.
struct Slots {
    int start;
    int capacity;
};

Slots SlotsOf(const Array<String>& array)
{
    return {array.Start(), array.Capacity()};
}

// EXPECT_EQ needs this comparison, and the output operator below makes a failed one readable.
bool operator==(Slots a, Slots b)
{
    return a.start == b.start && a.capacity == b.capacity;
}

std::ostream& operator<<(std::ostream& out, Slots slots)
{
    return out << "start " << slots.start << " of " << slots.capacity;
}

}  // namespace

TEST(ArrayTest, ACopyOfNElementsHasSlackAtBothEnds)
{
    Array<String> original = Letters(8);
    Array<String> copy(original);
    // 8 + 8/2 = 12 slots, starting at 8/4 = 2.
    EXPECT_EQ(SlotsOf(copy), (Slots{2, 12}));
    EXPECT_EQ(Joined(copy), "a|b|c|d|e|f|g|h");
    // The copy owns objects of its own, so a change in it must not reach the original.
    copy.At(0).Assign("changed");
    EXPECT_EQ(Narrow(original.At(0)), "a");
}

TEST(ArrayTest, RemovingElementsDeletesTheirObjects)
{
    Array<Tracked> array;
    for (int i = 0; i < 5; ++i)
        array.AddDefault().value = i;
    // Reset after filling, so the counters cover the removals alone.
    Tracked::Reset();
    // Index 1, count 2: of the values 0 to 4 this deletes 1 and 2, and 3 moves up to index 1.
    array.EraseRange(1, 2);
    EXPECT_EQ(Tracked::destroyed, 2);
    EXPECT_EQ(array.At(1).value, 3);
    array.TruncateTo(1);
    EXPECT_EQ(Tracked::destroyed, 4);
    array.Clear();
    EXPECT_EQ(Tracked::destroyed, 5);
    // Closing the gap moves pointers; an assignment between elements would be counted here.
    EXPECT_EQ(Tracked::assigned, 0);
}

TEST(ArrayTest, ReserveFollowsTheSlotRules)
{
    Array<String> array;
    array.Reserve(10);
    // 10 + 10/2 = 15 slots, starting at 10/4 = 2, even with no elements yet.
    EXPECT_EQ(SlotsOf(array), (Slots{2, 15}));

    // Growing past the capacity: n + n/2 slots from slot n/4 on.
    Array<String> full = Letters(8);
    full.Reserve(20);
    EXPECT_EQ(SlotsOf(full), (Slots{5, 30}));
    EXPECT_EQ(Joined(full), "a|b|c|d|e|f|g|h");

    // Room enough, but not from start on: the elements are centred.
    Array<String> copy = CopyOfLetters(10);  // start 2 of 15
    // From slot 2 only 13 of the 15 slots can be reached, one too few for 14, so the elements move
    // to slot 0 within the same block.
    copy.Reserve(14);
    EXPECT_EQ(SlotsOf(copy), (Slots{0, 15}));
    EXPECT_EQ(Joined(copy), "a|b|c|d|e|f|g|h|i|j");

    // A block more than four times too large (above 500) shrinks.
    Array<String> large = Letters(3);
    // This makes 6000 slots. The next call asks for 1000, and 6000 is more than 4 * 1000, so a
    // block of 1500 replaces it, starting at 1000/4 = 250.
    large.Reserve(4000);
    large.Reserve(1000);
    EXPECT_EQ(SlotsOf(large), (Slots{250, 1500}));
    EXPECT_EQ(Joined(large), "a|b|c");
}

TEST(ArrayTest, InsertionMovesTheSideThatTheSpareSlotsFavour)
{
    struct Case {
        const char* what;
        int frontRemovals;
        int index;
        Slots expected;
        const char* order;
    };
    // A copy of 8 elements starts at slot 2 of 12; each removal at the front
    // moves start one slot on.
    const Case cases[] = {
        {"more spare in front: the elements before move to the front", 1, 2, {2, 12}, "b|c|X|d|e|f|g|h"},
        {"more spare at the back: the elements from the index move back", 0, 3, {2, 12}, "a|b|c|X|d|e|f|g|h"},
        {"a free slot in front takes an insertion at 0", 0, 0, {1, 12}, "X|a|b|c|d|e|f|g|h"},
        {"a free slot at the back takes an insertion at the end", 1, 7, {3, 12}, "b|c|d|e|f|g|h|X"},
    };
    // In the first case 7 elements lie in slots 3 to 9, with 3 spare in front and 2 behind.
    // Inserting at 2 moves b and c to slots 2 and 3 and puts X into slot 4, so start becomes 2. In
    // the last case X goes straight into slot 10 and start stays 3.
    for (const Case& c : cases) {
        Array<String> array = CopyOfLetters(8);
        for (int i = 0; i < c.frontRemovals; ++i)
            array.RemoveFirst();
        array.InsertCopyAt(c.index, String("X"));
        EXPECT_EQ(SlotsOf(array), c.expected) << c.what;
        EXPECT_EQ(Joined(array), c.order) << c.what;
    }
}

TEST(ArrayTest, InsertionAtTheFrontWithFreeSlotsMovesNoOtherPointer)
{
    Array<String> array = CopyOfLetters(8);
    String* before[8];
    for (int i = 0; i < 8; ++i)
        before[i] = &array.At(i);
    const int start = array.Start();
    array.InsertFrontCopy(String("X"));
    // The new element takes the free slot before the first, so start drops by one and the indexes
    // of the others rise by one.
    EXPECT_EQ(array.Start(), start - 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(&array.At(i + 1), before[i]);
}

TEST(ArrayTest, AFullBlockGrowsBeforeTheInsertion)
{
    // The sixth addition finds its spare slot in front only, so the
    // elements move one slot to the front.
    Array<String> array;
    // A full block grows for n = count + 1. The fourth addition gives 4 + 2 = 6 slots from slot
    // 4/4 = 1, the seventh 7 + 3 = 10 slots from slot 7/4 = 1.
    const Slots expected[] = {{0, 1}, {0, 3}, {0, 3}, {1, 6}, {1, 6}, {0, 6}, {1, 10}};
    for (const Slots& slots : expected) {
        array.AddCopy(String("x"));
        EXPECT_EQ(SlotsOf(array), slots) << "after " << array.Count() << " additions";
    }
    // After growing, the elements from the index on move back.
    Array<String> full = Letters(3);
    ASSERT_EQ(SlotsOf(full), (Slots{0, 3}));
    full.InsertCopyAt(0, String("X"));
    // The letters land in slots 1 to 3 of the new block and then move back by one, so X takes slot
    // 1 and slot 0 stays free.
    EXPECT_EQ(SlotsOf(full), (Slots{1, 6}));
    EXPECT_EQ(Joined(full), "X|a|b|c");
}

TEST(ArrayTest, QueueUseMovesNoPointers)
{
    Array<String> queue = CopyOfLetters(8);
    String* third = &queue.At(2);
    queue.RemoveFirst();
    queue.RemoveFirst();
    // Removing at the front only advances start, from 2 to 4; the remaining six elements stay in
    // slots 4 to 9 and the addition goes into slot 10.
    EXPECT_EQ(queue.Start(), 4);
    EXPECT_EQ(&queue.At(0), third);
    queue.AddCopy(String("i"));
    EXPECT_EQ(queue.Start(), 4);
    EXPECT_EQ(Joined(queue), "c|d|e|f|g|h|i");
}

TEST(ArrayTest, SortKeepsEqualTextsInTheirOrder)
{
    Array<String> texts = MakeTexts<Array<String>>({"b", "a", "b", "A", "b"});
    // Equal texts cannot be told apart by content, so their addresses show the order. Sorting
    // moves the pointers, which keeps these addresses valid.
    String* firstB = &texts.At(0);
    String* secondB = &texts.At(2);
    String* thirdB = &texts.At(4);
    texts.Sort(CompareTextsAscending);
    EXPECT_EQ(Joined(texts), "A|a|b|b|b");
    EXPECT_EQ(&texts.At(2), firstB);
    EXPECT_EQ(&texts.At(3), secondB);
    EXPECT_EQ(&texts.At(4), thirdB);
    // The three b keep their order here too, so descending is a stable sort of its own and not the
    // ascending result reversed.
    texts.Sort(CompareTextsDescending);
    EXPECT_EQ(&texts.At(0), firstB);
    EXPECT_EQ(&texts.At(1), secondB);
    EXPECT_EQ(&texts.At(2), thirdB);
}

TEST(ArrayTest, AtOutsideTheElementsIsFatalWithTheBoundsMessage)
{
    // After the removal three elements are left, so index 3 is the first one past the end and the
    // message names 2 as the highest.
    Array<String> texts = Letters(4);
    texts.RemoveFirst();
    EXPECT_EXIT(
        {
            StartFatalCapture();
            texts.At(3);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(CapturedFatalMessage(), "Vector<class String>[3]\r\nmax_index = 2");
}

namespace {

TEST(ArrayDeath, CapacityBeyondTheAddressSpaceIsInternalFatalError)
{
    // 0x55555556 and its half make 0x80000001 slots. At 4 bytes each that is 0x200000004, which
    // would wrap to 4 bytes in 32-bit arithmetic, so the size has to be checked before anything is
    // allocated.
    EXPECT_EXIT(
        {
            StartFatalCapture();
            Array<String> texts;
            texts.Reserve(0x55555556);  // half again for the slack: over 2^32 bytes of slots
        },
        testing::ExitedWithCode(1), "Internal Fatal Error");
    EXPECT_EQ(CapturedFatalMessage().rfind("Internal Fatal Error\r\nModule: mw_core\r\nLine: ", 0), 0u);
}

}  // namespace
