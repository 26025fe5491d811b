/*
 * Reads machine type, image width and version information straight from the bytes of a PE file,
 * without calling Windows. readPeVersionInfo goes from the headers through the section table and
 * three levels of resource directory to the version data, which readVersionResource then takes
 * apart as nested blocks. Positions are file offsets; fileOffset turns the virtual addresses
 * stored in the image into them. Image answers reads beyond the end with 0, so a damaged file ends
 * the walk early.
 */
#include "builder/PeVersionInfo.h"
#include "builder/TextEncoding.h"

#include "format/PeLayout.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kResourceDirectory = 2;  // index among the data directories
constexpr uint32_t kVersionResourceType = 16;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;

class Image {
public:
    explicit Image(format::ByteView bytes) : bytes_(bytes) {}

    // Offsets are built from 32-bit file fields but added in 64 bits, so the sum cannot wrap
    // around and pass the test.
    bool has(uint64_t offset, uint64_t count) const { return offset + count <= bytes_.size(); }
    // Joins two little-endian bytes: 4D 5A in the file gives 0x5A4D.
    uint16_t u16(uint64_t offset) const
    {
        return has(offset, 2) ? static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8) : 0;
    }
    uint32_t u32(uint64_t offset) const
    {
        return has(offset, 4)
                   ? static_cast<uint32_t>(u16(offset) | static_cast<uint32_t>(u16(offset + 2)) << 16)
                   : 0;
    }
    format::ByteView view(uint64_t offset, uint64_t count) const
    {
        return has(offset, count) ? bytes_.subspan(offset, count) : format::ByteView();
    }

private:
    format::ByteView bytes_;
};

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// Only bytes present in the file count. With virtualAddress 0x2000, rawOffset 0x600 and rawSize
// 0x400, address 0x2010 gives 0x610, while 0x2500 gives nothing from this section even if its
// virtualSize is larger. Testing rva >= virtualAddress first keeps the unsigned subtraction from
// wrapping.
std::optional<uint64_t> fileOffset(const std::vector<Section>& sections, uint32_t rva)
{
    for (const Section& s : sections) {
        uint32_t span = std::max(s.virtualSize, s.rawSize);
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span && rva - s.virtualAddress < s.rawSize)
            return uint64_t{s.rawOffset} + (rva - s.virtualAddress);
    }
    return std::nullopt;
}

// The entry of a resource directory with this id, or the first one when id is 0.
std::optional<uint32_t> resourceEntry(const Image& image, uint64_t directory, uint32_t id)
{
    // A directory starts with 16 bytes that hold the number of named entries at 12 and of numbered
    // ones at 14; both kinds follow in one array of 8-byte entries.
    uint32_t count = uint32_t{image.u16(directory + 12)} + image.u16(directory + 14);
    // The two counts can add up to 131070 in a damaged file; the cap bounds the walk.
    for (uint32_t i = 0; i < count && i < 4096; ++i) {
        uint64_t entry = directory + 16 + 8 * uint64_t{i};
        if (!image.has(entry, 8))
            return std::nullopt;
        if (id == 0 || image.u32(entry) == id)
            return image.u32(entry + 4);
    }
    return std::nullopt;
}

// One node of the version information: length, value length, type, key.
struct VersionBlock {
    uint64_t start = 0, end = 0;
    uint16_t valueLength = 0, type = 0;
    std::u16string key;
    uint64_t value = 0;     // offset of the value
    uint64_t children = 0;  // offset of the first child
};

// Rounds up to a multiple of four, where values and child blocks begin: 5 becomes 8, and 8 stays
// 8.
uint64_t aligned(uint64_t offset)
{
    return (offset + 3) & ~uint64_t{3};
}

// The caller passes the end of the enclosing block as limit, so a child cannot reach beyond its
// parent.
std::optional<VersionBlock> versionBlock(const Image& image, uint64_t start, uint64_t limit)
{
    VersionBlock block;
    block.start = start;
    uint16_t length = image.u16(start);
    // The three header fields take 6 bytes, so a smaller length is invalid. The rule also
    // guarantees that the loops over sibling blocks move forward; a length of 0 would keep them in
    // place.
    if (length < 6 || start + length > limit)
        return std::nullopt;
    block.end = start + length;
    block.valueLength = image.u16(start + 2);
    block.type = image.u16(start + 4);
    uint64_t at = start + 6;
    while (at + 2 <= block.end && image.u16(at) != 0) {
        block.key += static_cast<char16_t>(image.u16(at));
        at += 2;
    }
    block.value = aligned(at + 2);
    // Type 1 marks text, whose length counts 16-bit units instead of bytes: a valueLength of 6
    // then means 12 bytes.
    uint64_t valueBytes = block.type == 1 ? uint64_t{block.valueLength} * 2 : block.valueLength;
    block.children = aligned(block.value + valueBytes);
    return block;
}

// Stops at a zero unit or at end, whichever comes first, so text without a terminator stays inside
// its block.
std::u16string wideText(const Image& image, uint64_t offset, uint64_t end)
{
    std::u16string text;
    for (; offset + 2 <= end && image.u16(offset) != 0; offset += 2)
        text += static_cast<char16_t>(image.u16(offset));
    return text;
}

// Takes the first child of StringFileInfo as the table and reads no further one. The first
// malformed entry ends the reading, and the texts gathered until then are kept.
void readStrings(const Image& image, const VersionBlock& stringFileInfo, PeVersionInfo& info)
{
    auto table = versionBlock(image, stringFileInfo.children, stringFileInfo.end);
    if (!table)
        return;
    for (uint64_t at = table->children; at < table->end;) {
        auto entry = versionBlock(image, at, table->end);
        if (!entry)
            break;
        info.strings[toUtf8(entry->key)] = toUtf8(wideText(image, entry->value, entry->end));
        at = aligned(entry->end);
    }
}

void readVersionResource(const Image& image, uint64_t offset, uint32_t size, PeVersionInfo& info)
{
    auto root = versionBlock(image, offset, offset + size);
    if (!root || root->key != u"VS_VERSION_INFO")
        return;
    info.hasVersionResource = true;
    // Without a complete and signed fixed block both version numbers stay at zero, but the string
    // tables below are still read.
    if (root->valueLength >= 52 && image.u32(root->value) == kFixedInfoSignature) {
        // A version is two 32-bit words, each with its more significant number in the upper half:
        // 0x00020001 and 0x00000007 give 2.1.0.7.
        auto numbers = [&](uint64_t at) {
            return std::array<uint16_t, 4>{
                static_cast<uint16_t>(image.u32(at) >> 16), static_cast<uint16_t>(image.u32(at)),
                static_cast<uint16_t>(image.u32(at + 4) >> 16), static_cast<uint16_t>(image.u32(at + 4))};
        };
        info.fileVersion = numbers(root->value + 8);
        info.productVersion = numbers(root->value + 16);
    }
    for (uint64_t at = root->children; at < root->end;) {
        auto child = versionBlock(image, at, root->end);
        if (!child)
            break;
        if (child->key == u"StringFileInfo")
            readStrings(image, *child, info);
        at = aligned(child->end);
    }
}

}  // namespace

std::optional<PeVersionInfo> readPeVersionInfo(format::ByteView bytes)
{
    const Image image(bytes);
    if (!image.has(0, 64) || bytes[0] != 'M' || bytes[1] != 'Z')
        return std::nullopt;
    const uint64_t pe = image.u32(format::kPeOffsetField);
    // An offset that points outside the file reads as 0 here, which is not the signature, so it
    // ends as no PE file.
    if (image.u32(pe) != format::kPeSignature)
        return std::nullopt;
    PeVersionInfo info;
    info.machine = image.u16(pe + 4);
    const uint16_t sectionCount = image.u16(pe + format::kSectionCountField);
    const uint16_t optionalSize = image.u16(pe + format::kOptionalHeaderSizeField);
    const uint64_t optional = pe + format::kOptionalHeaderStart;
    const uint16_t magic = image.u16(optional);
    if (magic != 0x10B && magic != 0x20B)
        return std::nullopt;
    info.pe32Plus = magic == 0x20B;
    // The 64-bit optional header is 16 bytes longer before its data directories, hence 112 instead
    // of 96; their count stands in the 4 bytes just before them in both forms.
    const uint64_t directories = optional + (info.pe32Plus ? 112 : 96);
    const uint32_t directoryCount = image.u32(optional + (info.pe32Plus ? 108 : 92));

    std::vector<Section> sections;
    const uint64_t table = format::sectionTableOffset(static_cast<uint32_t>(pe), optionalSize);
    for (uint16_t i = 0; i < sectionCount; ++i) {
        uint64_t entry = table + uint64_t{i} * format::kSectionEntrySize;
        sections.push_back({image.u32(entry + format::kSectionVirtualAddressField),
                            image.u32(entry + format::kSectionVirtualSizeField),
                            image.u32(entry + format::kSectionRawOffsetField),
                            image.u32(entry + format::kSectionRawSizeField)});
    }
    // From here on a missing piece is no failure: the caller gets the machine type and width, with
    // hasVersionResource still false.
    if (directoryCount <= kResourceDirectory)
        return info;
    auto resources = fileOffset(sections, image.u32(directories + 8 * kResourceDirectory));
    if (!resources)
        return info;
    // Type, then name, then language: the first version resource there is.
    auto type = resourceEntry(image, *resources, kVersionResourceType);
    // The top bit of an entry marks a subdirectory. The type and name levels must have it, and the
    // language level must not, since it leads to the data entry.
    if (!type || !(*type & 0x80000000u))
        return info;
    // The lower 31 bits are an offset from the start of the resource directory, not from the
    // current level and not a virtual address.
    auto name = resourceEntry(image, *resources + (*type & 0x7FFFFFFFu), 0);
    if (!name || !(*name & 0x80000000u))
        return info;
    auto language = resourceEntry(image, *resources + (*name & 0x7FFFFFFFu), 0);
    if (!language || (*language & 0x80000000u))
        return info;
    const uint64_t data = *resources + *language;
    // The data entry, unlike the directory entries, holds a virtual address, so it has to go
    // through the section table again; the size follows it.
    if (auto offset = fileOffset(sections, image.u32(data)))
        readVersionResource(image, *offset, image.u32(data + 4), info);
    return info;
}

std::string versionText(const std::array<uint16_t, 4>& numbers)
{
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]) +
           "." + std::to_string(numbers[3]);
}
