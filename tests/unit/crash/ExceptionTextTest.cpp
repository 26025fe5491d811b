/*
 * Checks the lookup from exception code to crash text: listed codes give their exact wording, and
 * a code without an entry gives null, not an empty string.
 */
#include "crash/ExceptionText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ExceptionText, NamesTheCodesOfTheTable)
{
    const struct {
        std::uint32_t code;
        const char* text;
    } cases[] = {
        {0xC0000005, "Illegal memory access."},
        {0xC0000094, "Integer divide by zero."},
        {0xC00000FD, "Stack overflow."},
        {0x80000003, "Breakpoint encountered."},
        {0xC000001D, "Invalid instruction executed."},
        {0x80000001, "Memory Allocated as PAGE_GUARD by VirtualAlloc() was accessed."},
        {0xC0000017,
         "Called by HeapAlloc() if you specify HEAP_GENERATE_EXCEPTIONS and there is no memory or "
         "heap corruption."},
        {0xC015000F, "The activation context being deactivated is not the most recently activated one."},
    };
    for (const auto& entry : cases) {
        // Stops the test at a missing entry, with its code in hex, before the text is compared;
        // the second check can then count on a string.
        ASSERT_NE(ExceptionText(entry.code), nullptr) << std::hex << entry.code;
        EXPECT_STREQ(ExceptionText(entry.code), entry.text);
    }
}

TEST(ExceptionText, HasNoTextForOtherCodes)
{
    for (std::uint32_t code : {0u, 0xE06D7363u, 0xC0000001u, 0x12345678u})
        EXPECT_EQ(ExceptionText(code), nullptr) << std::hex << code;
}
