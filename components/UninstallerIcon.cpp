/*
 * Splits an ICO file into its images and writes them as icon resources into an executable. The
 * file's directory is checked first, then each image is stored under its number, and last a group
 * resource is built that refers to those numbers. All writes go through one update handle, so they
 * take effect together or not at all.
 */
#include "components/UninstallerIcon.h"

#include "core/Win32.h"
#include "session/InstallLog.h"

#include <cstring>

namespace {

constexpr WORD kEnglishUs = 1033;
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kGroupEntrySize = 14;  // the entry's first 12 bytes and the image's identifier
constexpr WORD kIconType = 1;

// Reads little-endian byte by byte, so p needs no alignment.
std::uint32_t Word(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

// The low word comes first: bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
std::uint32_t Dword(const std::uint8_t* p)
{
    return Word(p) | (Word(p + 2) << 16);
}

// An ICO entry ends in a 4-byte file offset, where a group entry has a 2-byte identifier. Two
// images make 6 + 2 * 14 = 34 bytes. The identifiers must equal the resource numbers used in
// WriteIcon, i + 1 in both places.
std::vector<std::uint8_t> GroupOf(const std::vector<IconImage>& images)
{
    std::vector<std::uint8_t> group(kDirectorySize + kGroupEntrySize * images.size());
    const WORD header[3] = {0, kIconType, static_cast<WORD>(images.size())};
    std::memcpy(group.data(), header, sizeof header);
    for (std::size_t i = 0; i < images.size(); ++i) {
        std::uint8_t* entry = group.data() + kDirectorySize + kGroupEntrySize * i;
        std::memcpy(entry, images[i].entry, 12);
        const WORD identifier = static_cast<WORD>(i + 1);
        std::memcpy(entry + 12, &identifier, sizeof identifier);
    }
    return group;
}

bool WriteIcon(HANDLE update, const std::vector<IconImage>& images)
{
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The API takes a non-const pointer but only reads the data, hence the cast.
        if (!UpdateResourceW(update, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(i + 1), kEnglishUs,
                             const_cast<std::uint8_t*>(images[i].data), images[i].size))
            return false;
    }
    std::vector<std::uint8_t> group = GroupOf(images);
    return UpdateResourceW(update, MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1), kEnglishUs, group.data(),
                           static_cast<DWORD>(group.size())) != FALSE;
}

}  // namespace

// The images point into ico, which must outlive them unchanged. After a false return images may
// hold those read before the bad entry.
bool ReadIconImages(const format::Bytes& ico, std::vector<IconImage>& images)
{
    images.clear();
    if (ico.size() < kDirectorySize || Word(ico.data()) != 0 || Word(ico.data() + 2) != kIconType)
        return false;
    const std::size_t count = Word(ico.data() + 4);
    // Two images need at least 6 + 2 * 16 = 38 bytes; this keeps the entry reads below inside the
    // buffer.
    if (count == 0 || ico.size() < kDirectorySize + kEntrySize * count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = ico.data() + kDirectorySize + kEntrySize * i;
        // 64 bits wide so that the sum cannot wrap: offset 0xFFFFFFF0 plus size 0x20 would be 0x10
        // in 32 bits and pass the check.
        const std::uint64_t size = Dword(entry + 8);
        const std::uint64_t offset = Dword(entry + 12);
        if (size == 0 || offset + size > ico.size())
            return false;
        images.push_back({entry, ico.data() + offset, static_cast<std::uint32_t>(size)});
    }
    return true;
}

void ReplaceUninstallerIcon(const String& uninstallerPath, const format::Bytes& ico)
{
    // FALSE keeps the resources the program already has; only those written here change.
    HANDLE update = BeginUpdateResourceW(uninstallerPath.DataW(), FALSE);
    if (update == nullptr) {
        LogText("Failed to open uninstaller for icon replacement.\r\n");
        return;
    }
    std::vector<IconImage> images;
    // An unreadable ICO skips the writing, but the update opened above must still be ended, then
    // with TRUE to discard it.
    const bool written = ReadIconImages(ico, images) && WriteIcon(update, images);
    // The handle is gone after either end, committed or discarded.
    if (!EndUpdateResourceW(update, written ? FALSE : TRUE) || !written)
        LogText("Failed to replace uninstaller icon.\r\n");
}
