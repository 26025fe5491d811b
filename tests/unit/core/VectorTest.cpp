/*
 * Pins how Vector manages its memory: a change of count builds a new block of exactly that size,
 * assigns the surviving elements across and destroys the old block. Tracked keeps its counts of
 * constructions, assignments and destructions in static counters shared by the tests, so each
 * counting test calls Reset after its setup, just before the operation it measures. The fatal
 * cases run in a child process, and the parent then checks the message captured there.
 */
#include "core/Vector.h"
#include "tests/unit/core/CollectionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Vector<Tracked> ThreeTracked()
{
    Vector<Tracked> v(3);
    for (int i = 0; i < 3; ++i)
        v.At(i).value = i + 1;
    return v;
}

}  // namespace

TEST(VectorTest, EveryChangeOfCountBuildsABlockOfExactlyTheNewCount)
{
    Vector<Tracked> v = ThreeTracked();
    Tracked item;
    item.value = 4;
    Tracked::Reset();
    v.AddCopy(item);
    // A new block of 4 default elements, the 3 survivors and the item
    // assigned into it, the old block of 3 destroyed.
    EXPECT_EQ(Tracked::constructed, 4);
    EXPECT_EQ(Tracked::assigned, 4);
    EXPECT_EQ(Tracked::destroyed, 3);

    Tracked::Reset();
    // Drops the values 2 and 3 at indexes 1 and 2, leaving 1 and 4 in a new block of two; the old
    // block of four is destroyed.
    v.EraseRange(1, 2);
    EXPECT_EQ(Tracked::constructed, 2);
    EXPECT_EQ(Tracked::assigned, 2);
    EXPECT_EQ(Tracked::destroyed, 4);
    EXPECT_EQ(v.At(0).value, 1);
    EXPECT_EQ(v.At(1).value, 4);
}

TEST(VectorTest, RotationBuildsTheBlockInRotatedOrder)
{
    Vector<Tracked> v = ThreeTracked();
    Tracked::Reset();
    // The values 1, 2, 3 become 2, 3, 1.
    v.RotateLeft(1);
    EXPECT_EQ(Tracked::constructed, 3);
    EXPECT_EQ(Tracked::destroyed, 3);
    EXPECT_EQ(v.At(0).value, 2);
    EXPECT_EQ(v.At(2).value, 1);
}

TEST(VectorTest, ClearingFreesTheBlock)
{
    Vector<Tracked> v = ThreeTracked();
    Tracked::Reset();
    v.SetCount(0);
    EXPECT_EQ(Tracked::destroyed, 3);
    // With no elements left, AtOrNull gives null where At would be fatal.
    EXPECT_EQ(v.AtOrNull(0), nullptr);
}

TEST(VectorTest, AddingAnElementOfItsOwnCopiesItBeforeTheOldBlockGoes)
{
    Vector<String> v = MakeTexts<Vector<String>>({"first", "second"});
    // The argument is an element of the block being replaced, so it must be copied before that
    // block is freed. The list grows to first, second, first, and then second goes in front.
    v.AddCopy(v.At(0));
    v.InsertCopyAt(0, v.At(1));
    EXPECT_EQ(Joined(v), "second|first|second|first");
}

TEST(VectorTest, CopiesAreDeepAndMovesHandTheBlockOver)
{
    Vector<String> original = MakeTexts<Vector<String>>({"a", "b"});
    Vector<String> copy = original;
    copy.At(0).Assign("changed");
    EXPECT_EQ(Joined(original), "a|b");
    Vector<String> moved = std::move(copy);
    EXPECT_EQ(Joined(moved), "changed|b");
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(VectorTest, AtOutsideTheElementsIsFatalWithTheBoundsMessage)
{
    Vector<String> texts = MakeTexts<Vector<String>>({"a", "b", "c"});
    Vector<int> numbers(2);
    struct Case {
        std::function<void()> access;
        const char* message;
    };
    const Case cases[] = {
        {[&] { texts.At(3); }, "Vector<class String>[3]\r\nmax_index = 2"},
        {[&] { texts.At(-1); }, "Vector<class String>[-1]\r\nmax_index = 2"},
        {[&] { numbers.At(2); }, "Vector<int>[2]\r\nmax_index = 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                StartFatalCapture();
                c.access();
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(CapturedFatalMessage(), c.message);
    }
}

namespace {

struct Kilobyte {
    char bytes[1024];
};

// A count whose block size does not fit the address space is an internal
// fatal error, as for String, never a block too small for its elements.
TEST(VectorDeath, CountBeyondTheAddressSpaceIsInternalFatalError)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            Vector<Kilobyte> blocks;
            blocks.SetCount(0x400001);  // 4 GiB and one KiB: wraps to one KiB
        },
        testing::ExitedWithCode(1), "Internal Fatal Error");
    // Searching backwards from position 0 makes this a prefix test, so the line number may be
    // anything.
    EXPECT_EQ(CapturedFatalMessage().rfind("Internal Fatal Error\r\nModule: mw_core\r\nLine: ", 0), 0u);
}

}  // namespace
