/*
 * Asks for a block that cannot be had and follows what happens next: registered releasers are
 * called, the attempt is repeated while one claims success, and the request ends in null,
 * std::bad_alloc or a fatal report. Releasers are registered by address and counted by their
 * calls, so a count stands for the number of release rounds. Cases that end the process run as
 * death tests, whose child process keeps its allocator state away from the other tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/Allocator.h"
#include "FatalCapture.h"

namespace {

// 4294967280, 16 bytes short of 4 GiB: it still fits a 32-bit size_t, but no 32-bit process has
// such a block free.
constexpr std::size_t kImpossible = 0xFFFFFFF0u;

class CountingReleaser final : public MemoryReleaser {
public:
    explicit CountingReleaser(bool claim) : claim_(claim) {}
    // The result tells the allocator whether another attempt is worthwhile; the count shows how
    // often it asked.
    bool ReleaseMemory() override
    {
        ++calls;
        return claim_;
    }
    int calls = 0;

private:
    bool claim_;
};

class ThrowingReleaser final : public MemoryReleaser {
public:
    // An int is no std::exception, so only a handler for any type can stop it.
    bool ReleaseMemory() override { throw 42; }
};

// Splits at "\r\n" only and also returns what follows the last one: "a\r\n\r\nb" gives "a", "" and
// "b". A lone "\r" stays in its line, which keeps the stack dump in one piece.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

bool IsHexWord(const std::string& word)
{
    if (word.size() != 8)
        return false;
    for (char c : word)
        if (!isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F'))
            return false;
    return true;
}

}  // namespace

TEST(Allocator, ReallocKeepsContentAndFreeAcceptsNull)
{
    char* block = static_cast<char*>(CoreRealloc(nullptr, 4));
    // Four bytes include the terminating null, so the text can be compared as a string after the
    // block has grown.
    memcpy(block, "abc", 4);
    block = static_cast<char*>(CoreRealloc(block, 100000));
    EXPECT_STREQ(block, "abc");
    CoreFree(block);
    CoreFree(nullptr);
}

TEST(Allocator, TryReallocReturnsNullWhenNothingIsReleased)
{
    CountingReleaser releaser(false);
    RegisterReleaser(&releaser);
    EXPECT_EQ(CoreTryRealloc(nullptr, kImpossible), nullptr);
    UnregisterReleaser(&releaser);
    // A single call: a releaser that reports nothing released ends the attempts at once.
    EXPECT_EQ(releaser.calls, 1);
    EXPECT_TRUE(HadOutOfMemory());
}

TEST(Allocator, ReleaserThatAlwaysClaimsSuccessEndsInBadAllocation)
{
    CountingReleaser releaser(true);
    ThrowingReleaser thrower;  // its exception is swallowed by the release cycle
    RegisterReleaser(&thrower);
    RegisterReleaser(&releaser);
    std::string what;
    try {
        CoreRealloc(nullptr, kImpossible);
    } catch (const std::bad_alloc& e) {
        what = e.what();
    }
    // Reached after the exception too, since it is caught above. The releasers are local objects
    // and must be unregistered before they go out of scope.
    UnregisterReleaser(&releaser);
    UnregisterReleaser(&thrower);
    EXPECT_EQ(what, "bad allocation");
    EXPECT_EQ(releaser.calls, 100);
}

// Object allocations keep the same limit: after 100 attempts whose releases
// did not help, the allocation-failure exception, never more attempts.
class ClaimingReleaser final : public MemoryReleaser {
public:
    // Claims success for 200 calls and then stops, so an allocator without the limit of 100 would
    // still come to an end and be noticed by its count.
    bool ReleaseMemory() override { return ++calls <= 200; }
    int calls = 0;
};

TEST(AllocatorDeath, ObjectAllocationGivesUpAfterOneHundredAttempts)
{
    EXPECT_EXIT(
        {
            ClaimingReleaser releaser;
            RegisterReleaser(&releaser);
            try {
                // Volatile size and pointer keep the compiler from dropping the unused new and
                // delete pair or judging the size beforehand.
                volatile std::size_t size = kImpossible;
                char* volatile block = new char[size];
                delete[] block;
            } catch (const std::bad_alloc&) {
                // The exit code carries the result out of the child process: 7 for exactly 100
                // calls, 8 for another count, 9 if the allocation succeeded.
                std::exit(releaser.calls == 100 ? 7 : 8);
            }
            std::exit(9);
        },
        testing::ExitedWithCode(7), "");
}

TEST(Allocator, UnregisteredReleaserIsNotCalled)
{
    CountingReleaser releaser(false);
    RegisterReleaser(&releaser);
    UnregisterReleaser(&releaser);
    EXPECT_EQ(CoreTryRealloc(nullptr, kImpossible), nullptr);
    EXPECT_EQ(releaser.calls, 0);
}

TEST(AllocatorDeath, OutOfMemoryReportFormat)
{
    // No releaser is registered here, so the failed request ends the process with code 1 instead
    // of throwing. The message is read afterwards in the parent.
    EXPECT_EXIT(
        {
            StartFatalCapture();
            CoreRealloc(nullptr, kImpossible);
        },
        testing::ExitedWithCode(1), "Out Of Memory");
    const std::vector<std::string> lines = SplitLines(CapturedFatalMessage());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Out Of Memory.");
    EXPECT_EQ(lines[1], "Advice: Make sure the hard drive is not full.");
    EXPECT_EQ(lines[2], "Requested size = 4294967280 (0xFFFFFFF0)");
    EXPECT_EQ(lines[3], "");
    const std::string& dump = lines[4];
    ASSERT_EQ(dump.rfind("Stack contents:", 0), 0u);
    // Ten groups, each "\r" and eight words joined by single spaces.
    std::string groups = dump.substr(strlen("Stack contents:"));
    // A group is 1 "\r", 8 words of 8 digits and 7 spaces, 72 characters in all; ten groups make
    // 720.
    ASSERT_EQ(groups.size(), 10u * (1 + 8 * 9 - 1));
    std::vector<std::string> words;
    for (size_t g = 0; g < 10; ++g) {
        const std::string group = groups.substr(g * 72, 72);
        ASSERT_EQ(group[0], '\r');
        for (size_t w = 0; w < 8; ++w) {
            if (w > 0) {
                EXPECT_EQ(group[w * 9], ' ');
            }
            // Word w starts at 1 + 9w: the first at 1, the last at 64, ending with the group at
            // 71. The space before it is at 9w.
            words.push_back(group.substr(1 + w * 9, 8));
        }
    }
    for (const std::string& word : words)
        EXPECT_TRUE(IsHexWord(word)) << word;
    EXPECT_EQ(words[0], "11223344");
    EXPECT_EQ(words[1], "55667788");
}

TEST(AllocatorDeath, OutOfMemoryReportUsesTheAdvice)
{
    // The advice is set inside the child, so the default text stays in force for the parent's
    // other tests.
    EXPECT_EXIT(
        {
            StartFatalCapture();
            SetOutOfMemoryAdvice("Close other programs.");
            CoreRealloc(nullptr, kImpossible);
        },
        testing::ExitedWithCode(1), "Out Of Memory");
    EXPECT_EQ(SplitLines(CapturedFatalMessage())[1], "Advice: Close other programs.");
}

TEST(AllocatorDeath, FailedObjectAllocationReportsItsSize)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            volatile std::size_t size = kImpossible;
            char* volatile block = new char[size];
            delete[] block;
        },
        testing::ExitedWithCode(1), "Out Of Memory");
    // A plain new expression arrives at the same report as CoreRealloc, with its size in the third
    // line.
    EXPECT_EQ(SplitLines(CapturedFatalMessage())[2], "Requested size = 4294967280 (0xFFFFFFF0)");
}
