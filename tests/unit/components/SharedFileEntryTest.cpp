// Shared-file entries written with their marker and read back: the path
// comes back whole and the marker is found again, also when the path's last
// byte is the marker's byte.
#include "components/SharedFileEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const wchar_t* path;
    char marker;
    const char* text;  // the entry as written; null where only the reading back is checked
};

const Case kCases[] = {
    {L"C:\\Lib\\plain.dll", 0, "C:\\Lib\\plain.dll"},
    {L"C:\\Lib\\server.dll", kSharedComServerMarker, "C:\\Lib\\server.dll^"},
    {L"C:\\Lib\\types.tlb", kSharedTypeLibraryMarker, "C:\\Lib\\types.tlb\xA9"},
    {L"C:\\Lib\\kept.dll", kSharedPermanentMarker, "C:\\Lib\\kept.dll "},
    {L"C:\\Lib\\T\u00f6kyo \u6771\u4eac.dll", 0, nullptr},
    // The last character's ANSI byte is 0xA9: written as UTF-8.
    {L"C:\\Lib\\notes \u00a9", 0, "|C:\\Lib\\notes \xC2\xA9"},
    {L"C:\\Lib\\notes \u00a9", kSharedTypeLibraryMarker, "|C:\\Lib\\notes \xC2\xA9\xA9"},
    // The last character's UTF-8 form ends in 0xA9.
    {L"C:\\\u6771\u4eac\\caf\u00e9", 0, "|C:\\\xE6\x9D\xB1\xE4\xBA\xAC\\caf\xC3\xA9"},
    {L"C:\\\u6771\u4eac\\caf\u00e9", kSharedTypeLibraryMarker, nullptr},
    {L"C:\\\u6771\u4eac\\caf\u00e9", kSharedComServerMarker, nullptr},
    {L"C:\\\u6771\u4eac\\caf\u00e9", kSharedPermanentMarker, nullptr},
    {L"C:\\Lib\\\u4e29", 0, nullptr},
    {L"C:\\Lib\\\u4e29", kSharedTypeLibraryMarker, nullptr},
};

TEST(SharedFileEntry, ThePathAndItsMarkerComeBack)
{
    for (const Case& c : kCases) {
        const String text = SharedFileEntryText(String(c.path), c.marker);
        if (c.text != nullptr) {
            EXPECT_EQ(std::string(text.Data()), c.text) << std::wstring(c.path);
        }
        const SharedFileEntry entry = ParseSharedFileEntry(text);
        EXPECT_EQ(std::wstring(entry.path.DataW()), c.path) << int(c.marker);
        EXPECT_EQ(entry.comServer, c.marker == kSharedComServerMarker) << std::wstring(c.path);
        EXPECT_EQ(entry.typeLibrary, c.marker == kSharedTypeLibraryMarker) << std::wstring(c.path);
        EXPECT_EQ(entry.permanent, c.marker == kSharedPermanentMarker) << std::wstring(c.path);
    }
}

}  // namespace
