// Behaviour that Vector and Array share, run against both.
#include "core/Array.h"
#include "core/TextSortOrder.h"
#include "core/Vector.h"
#include "tests/unit/core/CollectionTestSupport.h"

#include <gtest/gtest.h>

// Each case runs once per collection type on a freshly built fixture. The tests reach the members
// through this-> because the base class depends on the type parameter.
template <class Texts>
class IndexedCollectionTest : public ::testing::Test {
protected:
    Texts abc = MakeTexts<Texts>({"a", "b", "c"});
    Texts abcde = MakeTexts<Texts>({"a", "b", "c", "d", "e"});
};

using TextCollections = ::testing::Types<Vector<String>, Array<String>>;
TYPED_TEST_SUITE(IndexedCollectionTest, TextCollections);

TYPED_TEST(IndexedCollectionTest, RotationsTakeTheStepsModuloTheCount)
{
    struct Case {
        bool left;
        int steps;
        const char* expected;
    };
    // With 3 elements, left 4 is the same as left 1, and a negative count turns the other way, so
    // left -1 equals right 1. Right 5 equals right 2, which again gives "b|c|a".
    const Case cases[] = {
        {true, 1, "b|c|a"},  {true, 3, "a|b|c"},  {true, 4, "b|c|a"},  {true, -1, "c|a|b"},
        {false, 1, "c|a|b"}, {false, 3, "a|b|c"}, {false, 5, "b|c|a"},
    };
    for (const Case& c : cases) {
        TypeParam texts = this->abc;
        c.left ? texts.RotateLeft(c.steps) : texts.RotateRight(c.steps);
        EXPECT_EQ(Joined(texts), c.expected) << (c.left ? "left " : "right ") << c.steps;
    }
}

TYPED_TEST(IndexedCollectionTest, EraseRangeIsClippedToTheElements)
{
    struct Case {
        int first, last;
        const char* expected;
    };
    // Both ends are inclusive: 1..2 takes b and c. A range from -5 to 1 is clipped to 0..1, while
    // a reversed range or one wholly past the end erases nothing.
    const Case cases[] = {
        {1, 2, "a|d|e"}, {-5, 1, "c|d|e"},    {3, 99, "a|b|c"},
        {-1, 99, ""},    {4, 2, "a|b|c|d|e"}, {5, 9, "a|b|c|d|e"},
    };
    for (const Case& c : cases) {
        TypeParam texts = this->abcde;
        texts.EraseRange(c.first, c.last);
        EXPECT_EQ(Joined(texts), c.expected) << c.first << ".." << c.last;
        // One-letter elements joined by bars take 2n - 1 characters, so "a|d|e" gives (5 + 1) / 2
        // = 3. The empty text gives (0 + 1) / 2 = 0.
        EXPECT_EQ(texts.Count(), static_cast<int>(std::string(c.expected).size() + 1) / 2);
    }
}

TYPED_TEST(IndexedCollectionTest, InsertPositionIsClamped)
{
    TypeParam texts = this->abc;
    // -3 becomes 0 and 99 becomes the end, giving "front|a|b|c|back". Position 2 then puts "mid"
    // before b.
    texts.InsertCopyAt(-3, String("front"));
    texts.InsertCopyAt(99, String("back"));
    texts.InsertCopyAt(2, String("mid"));
    texts.InsertFrontCopy(String("first"));
    EXPECT_EQ(Joined(texts), "first|front|a|mid|b|c|back");
}

TYPED_TEST(IndexedCollectionTest, TruncateToKeepsTheFirstAndKeepLastTheLast)
{
    TypeParam texts = this->abcde;
    // Returns how many elements were dropped, here 5 - 3 = 2. A limit above the count drops
    // nothing.
    EXPECT_EQ(texts.TruncateTo(3), 2);
    EXPECT_EQ(Joined(texts), "a|b|c");
    EXPECT_EQ(texts.TruncateTo(7), 0);
    texts.KeepLast(2);
    EXPECT_EQ(Joined(texts), "b|c");
    texts.KeepLast(0);
    EXPECT_TRUE(texts.IsEmpty());
}

TYPED_TEST(IndexedCollectionTest, SetCountKeepsTheFirstElementsAndAddsDefaults)
{
    TypeParam texts = this->abc;
    texts.SetCount(5);
    // The two added elements are empty strings, which show up only as the trailing bars.
    EXPECT_EQ(Joined(texts), "a|b|c||");
    texts.SetCount(2);
    EXPECT_EQ(Joined(texts), "a|b");
    texts.SetCount(-1);
    EXPECT_TRUE(texts.IsEmpty());
    EXPECT_EQ(texts.First(), nullptr);
}

TYPED_TEST(IndexedCollectionTest, SwapRefusesInvalidAndEqualIndexes)
{
    TypeParam texts = this->abc;
    // Equal indexes give false even when valid, and 3 is one past the last element.
    EXPECT_FALSE(texts.Swap(1, 1));
    EXPECT_FALSE(texts.Swap(0, 3));
    EXPECT_FALSE(texts.Swap(-1, 0));
    EXPECT_TRUE(texts.Swap(0, 2));
    EXPECT_EQ(Joined(texts), "c|b|a");
    texts.Reverse();
    EXPECT_EQ(Joined(texts), "a|b|c");
}

TYPED_TEST(IndexedCollectionTest, OutOfRangeReadsGiveNull)
{
    TypeParam texts = this->abc;
    EXPECT_EQ(texts.AtOrNull(3), nullptr);
    EXPECT_EQ(texts.AtOrNull(-1), nullptr);
    EXPECT_EQ(Narrow(*texts.Last()), "c");
    texts.RemoveFirst();
    texts.RemoveLast();
    EXPECT_EQ(Joined(texts), "b");
}

TYPED_TEST(IndexedCollectionTest, ForwardWalkSurvivesRemovalAtTheCursor)
{
    TypeParam texts = this->abcde;
    Cursor cursor;
    std::string seen;
    for (String* text = texts.Begin(cursor); text; text = texts.Next(cursor)) {
        seen += Narrow(*text);
        // b and c are neighbours, so a walk that stepped too far after a removal would miss c.
        // Removing e checks that the walk also ends properly at the last element.
        if (text->Equals("b") || text->Equals("c") || text->Equals("e"))
            texts.RemoveAtCursor(cursor);
    }
    EXPECT_EQ(seen, "abcde");
    EXPECT_EQ(Joined(texts), "a|d");
}

TYPED_TEST(IndexedCollectionTest, BackwardWalkSurvivesRemovalAtTheCursor)
{
    TypeParam texts = this->abcde;
    Cursor cursor;
    std::string seen;
    for (String* text = texts.BeginReverse(cursor); text; text = texts.Previous(cursor)) {
        seen += Narrow(*text);
        // Going backwards, removing d must lead on to c, and removing a at index 0 must end the
        // walk.
        if (text->Equals("d") || text->Equals("a"))
            texts.RemoveAtCursor(cursor);
    }
    EXPECT_EQ(seen, "edcba");
    EXPECT_EQ(Joined(texts), "b|c|e");
}

TYPED_TEST(IndexedCollectionTest, AddAllAppendsInTheOthersOrderEvenFromItself)
{
    TypeParam texts = this->abc;
    texts.AddAll(MakeTexts<Array<String>>({"x", "y"}));
    texts.AddAll(MakeTexts<Vector<String>>({"z"}));
    EXPECT_EQ(Joined(texts), "a|b|c|x|y|z");
    TypeParam twice = this->abc;
    // The source grows while it is being read, so only the 3 elements present at the start may be
    // appended.
    twice.AddAll(twice);
    EXPECT_EQ(Joined(twice), "a|b|c|a|b|c");
}

TYPED_TEST(IndexedCollectionTest, TextSortOrdersFoldCaseFirstThenCompareCase)
{
    // Letters are compared without case first, which puts both forms of "a" before "ab". Case then
    // breaks the tie with capitals first, and the descending order is the exact reverse.
    TypeParam texts = MakeTexts<TypeParam>({"b", "B", "ab", "A", "a", "Ab", "B"});
    texts.Sort(CompareTextsAscending);
    EXPECT_EQ(Joined(texts), "A|a|Ab|ab|B|B|b");
    texts.Sort(CompareTextsDescending);
    EXPECT_EQ(Joined(texts), "b|B|B|ab|Ab|a|A");
}
