/*
 * Reads back what registering a component left behind (class key, type library path, usable font)
 * and handles icons from both ends. TestIconFile makes an ICO file, while ProgramIconImages takes
 * the images out of a program's resources, so that a test can compare the two byte for byte.
 * ProgramIconImages reads the group first and then fetches each image by the id in its entry, both
 * through ProgramResource.
 */
#include "tests/support/ComponentFixtures.h"

#include <oleauto.h>

namespace {

// Being called at all means that the family exists, so the first call sets the caller's flag and
// returns 0 to end the enumeration.
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen)
{
    *reinterpret_cast<bool*>(seen) = true;
    return 0;
}

}  // namespace

bool TestClassRegistered()
{
    HKEY key = nullptr;
    const std::wstring path = std::wstring(L"CLSID\\") + PALISADE_TEST_CLSID + L"\\InprocServer32";
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::wstring RegisteredTypeLibraryPath()
{
    BSTR path = nullptr;
    // The call allocates the string, so it is copied and then released with SysFreeString.
    if (FAILED(QueryPathOfRegTypeLib(kTestTypeLibrary, 1, 0, 0, &path)) || path == nullptr)
        return std::wstring();
    std::wstring text(path);
    SysFreeString(path);
    return text;
}

bool FontFamilyVisible(const wchar_t* family)
{
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted = {};
    // DEFAULT_CHARSET lets the family match in whatever character set it has.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// An ICO file with one image per size; each image's bytes are distinct.
format::Bytes TestIconFile(const std::vector<int>& sizes)
{
    format::Bytes ico = {0, 0, 1, 0, static_cast<uint8_t>(sizes.size()), 0};
    // Images start behind the 6-byte header and all 16-byte entries. For sizes 16 and 32 the first
    // is at 6 + 32 = 38 and, being 40 + 256 = 296 bytes long, puts the second at 334.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
    std::vector<format::Bytes> images;
    for (int size : sizes) {
        format::Bytes image(static_cast<size_t>(40 + size * size), 0);
        // The pattern starts at the size itself, so images of 16 and 32 differ from their first
        // byte on. It is filler, not a picture that could be drawn.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i * 7 + size);
        const std::uint32_t length = static_cast<std::uint32_t>(image.size());
        const uint8_t entry[16] = {static_cast<uint8_t>(size),
                                   static_cast<uint8_t>(size),
                                   0,
                                   0,
                                   1,
                                   0,
                                   32,
                                   0,
                                   static_cast<uint8_t>(length),
                                   static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(length >> 16),
                                   0,
                                   static_cast<uint8_t>(offset),
                                   static_cast<uint8_t>(offset >> 8),
                                   static_cast<uint8_t>(offset >> 16),
                                   0};
        ico.insert(ico.end(), entry, entry + 16);
        offset += length;
        images.push_back(image);
    }
    for (const format::Bytes& image : images)
        ico.insert(ico.end(), image.begin(), image.end());
    return ico;
}

format::Bytes ProgramResource(const std::wstring& program, int type, int id)
{
    format::Bytes bytes;
    // Mapped as data, the program runs no code and its imports are not loaded.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return bytes;
    HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(id), 1033);
    if (found != nullptr) {
        const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        // The resource's memory belongs to the mapping, so it is copied before FreeLibrary.
        bytes.assign(data, data + SizeofResource(module, found));
    }
    FreeLibrary(module);
    return bytes;
}

std::vector<format::Bytes> ProgramIconImages(const std::wstring& program)
{
    std::vector<format::Bytes> images;
    const format::Bytes group = ProgramResource(program, 14, 1);
    // The count is a little-endian word at offset 4; a group too short for its header counts as
    // empty.
    const size_t count = group.size() >= 6 ? (group[4] | (group[5] << 8)) : 0;
    // An entry must lie wholly inside the resource, whatever the count says: two entries need 6 +
    // 28 = 34 bytes.
    for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
        // Entries here have 14 bytes, not the 16 of an ICO file: they end in a two-byte resource
        // id instead of a four-byte offset.
        const uint8_t* entry = group.data() + 6 + 14 * i;
        images.push_back(ProgramResource(program, 3, entry[12] | (entry[13] << 8)));
    }
    return images;
}
