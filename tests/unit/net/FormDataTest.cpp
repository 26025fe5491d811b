/*
 * Compares the complete output of the form-data builders, headers and body, byte for byte. The
 * name and value pairs are passed as a variable argument list that a null pointer must end.
 */
#include "net/FormData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BuildFormData, WritesTheHeadersAndOnePartPerPair)
{
    String block;
    BuildFormData(block, "product", "\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC", "report",
                  "line 1\r\n& % ^ ( ) ! ' ;", nullptr);
    const std::string parts = "--AaB03x\r\nContent-Disposition: form-data; name=\"product\"\r\n\r\n"
                              "\xC4\xB2ssel Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC\r\n"
                              "--AaB03x\r\nContent-Disposition: form-data; name=\"report\"\r\n\r\n"
                              "line 1\r\n& % ^ ( ) ! ' ;\r\n"
                              "--AaB03x--\r\n";
    // Content-Length counts the bytes after the blank line, including the closing boundary and its
    // line end; for UTF-8 text that is more than the number of characters.
    const std::string expected = "Content-Type: multipart/form-data; boundary=AaB03x\r\nContent-Length: " +
                                 std::to_string(parts.size()) + "\r\n\r\n" + parts;
    EXPECT_EQ(std::string(block.Data(), block.Length()), expected);
}

TEST(BuildFormData, WithoutPairsHoldsOnlyTheClosingBoundary)
{
    // The old content must be replaced, not appended to.
    String block("old");
    BuildFormData(block, nullptr);
    // The 12 bytes are two dashes, six boundary characters, two dashes and the line end.
    EXPECT_STREQ(block.Data(),
                 "Content-Type: multipart/form-data; boundary=AaB03x\r\nContent-Length: 12\r\n\r\n"
                 "--AaB03x--\r\n");
}

TEST(BuildFormData, TakesTheCallersBoundary)
{
    String block;
    // The value contains the default boundary's line, which must pass through unchanged as plain
    // data because this block is divided by AaB03x1.
    BuildFormDataWithBoundary(block, "AaB03x1", "comments", "--AaB03x\r\n", nullptr);
    const std::string parts = "--AaB03x1\r\nContent-Disposition: form-data; name=\"comments\"\r\n\r\n"
                              "--AaB03x\r\n\r\n"
                              "--AaB03x1--\r\n";
    EXPECT_EQ(std::string(block.Data(), block.Length()),
              "Content-Type: multipart/form-data; boundary=AaB03x1\r\nContent-Length: " +
                  std::to_string(parts.size()) + "\r\n\r\n" + parts);
}

}  // namespace
