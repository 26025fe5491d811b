// The FileVersion text of a file's version resource, read by the length the
// resource gives: a value without a terminating zero ends where its length
// says, not in the bytes of the entry after it.
#include "engine/FileVersionText.h"

#include "tests/unit/core/TestFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A version resource built block by block: each block is its length, its
// value length, its type, its key (UTF-16, zero-terminated, padded to four
// bytes), its value and its children.
class VersionBlock {
public:
    VersionBlock(const std::u16string& key, std::uint16_t type) : key_(key), type_(type) {}

    VersionBlock& Text(const std::u16string& text, std::uint16_t valueLength)
    {
        for (char16_t c : text)
            Word(value_, c);
        valueLength_ = valueLength;
        return *this;
    }
    VersionBlock& Bytes(const std::vector<std::uint8_t>& bytes)
    {
        value_ = bytes;
        valueLength_ = static_cast<std::uint16_t>(bytes.size());
        return *this;
    }
    VersionBlock& Child(const VersionBlock& child)
    {
        children_.push_back(child.Encoded());
        return *this;
    }

    std::vector<std::uint8_t> Encoded() const
    {
        std::vector<std::uint8_t> block(6);
        for (char16_t c : key_)
            Word(block, c);
        Word(block, 0);
        Pad(block);
        block.insert(block.end(), value_.begin(), value_.end());
        for (const std::vector<std::uint8_t>& child : children_) {
            Pad(block);
            block.insert(block.end(), child.begin(), child.end());
        }
        const std::uint16_t length = static_cast<std::uint16_t>(block.size());
        block[0] = static_cast<std::uint8_t>(length);
        block[1] = static_cast<std::uint8_t>(length >> 8);
        block[2] = static_cast<std::uint8_t>(valueLength_);
        block[3] = static_cast<std::uint8_t>(valueLength_ >> 8);
        block[4] = static_cast<std::uint8_t>(type_);
        block[5] = 0;
        return block;
    }

private:
    static void Word(std::vector<std::uint8_t>& out, std::uint16_t word)
    {
        out.push_back(static_cast<std::uint8_t>(word));
        out.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    static void Pad(std::vector<std::uint8_t>& out)
    {
        while (out.size() % 4 != 0)
            out.push_back(0);
    }

    std::u16string key_;
    std::uint16_t type_;
    std::uint16_t valueLength_ = 0;
    std::vector<std::uint8_t> value_;
    std::vector<std::vector<std::uint8_t>> children_;
};

std::vector<std::uint8_t> FixedFileInfo()
{
    std::vector<std::uint8_t> info(52, 0);
    const std::uint32_t signature = 0xFEEF04BD, structVersion = 0x10000;
    memcpy(info.data(), &signature, 4);
    memcpy(info.data() + 4, &structVersion, 4);
    return info;
}

using FileVersionTextTest = TestFolder;

TEST_F(FileVersionTextTest, ValueWithoutTerminatorEndsAtItsLength)
{
    // "1,2,3,45" stored with a length of 8 and no zero after it: the next
    // value's block follows at once (its length word is not zero).
    const VersionBlock table =
        VersionBlock(u"040904b0", 1)
            .Child(VersionBlock(u"FileVersion", 1).Text(u"1,2,3,45", 8))
            .Child(VersionBlock(u"ProductVersion", 1).Text(std::u16string(u"9.9") + char16_t(0), 4));
    const VersionBlock resource =
        VersionBlock(u"VS_VERSION_INFO", 0)
            .Bytes(FixedFileInfo())
            .Child(VersionBlock(u"StringFileInfo", 1).Child(table))
            .Child(VersionBlock(u"VarFileInfo", 1)
                       .Child(VersionBlock(u"Translation", 0).Bytes({0x09, 0x04, 0xb0, 0x04})));
    const std::vector<std::uint8_t> bytes = resource.Encoded();

    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const String copy = In(L"versioned.exe");
    ASSERT_TRUE(CopyFileW(self, copy.DataW(), FALSE));
    HANDLE update = BeginUpdateResourceW(copy.DataW(), TRUE);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), 1033,
                                const_cast<std::uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

    EXPECT_EQ(StdNarrow(FileVersionText(copy)), "1.2.3.45");
}

}  // namespace
