/*
 * Puts fonts into the system's font table and Fonts key, and takes them out again by name.
 * Registration leaves a mark in the shared installation lists, which BroadcastFontChange reads
 * later, so one message covers all the fonts of a run. Removal keeps its own result instead and
 * sends the message itself.
 */
#include "components/FontRegistration.h"

#include "components/RegistrationReport.h"
#include "core/Array.h"
#include "core/OsVersion.h"
#include "core/Paths.h"
#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "session/InstallationLists.h"
#include "session/SpecialFolders.h"

#include <shlobj.h>

namespace {

constexpr REGSAM kFontRemovalAccess = 0x3000F;

const wchar_t* FontsKeyPath()
{
    return IsNtFamily() ? L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                        : L"Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
}

String FromUtf8(const char* text, int length)
{
    String wide;
    String::MultiToWide(text, length, wide, CP_UTF8);
    return wide;
}

// The three removals are independent: a key that does not open, or a value already gone, stops
// neither of the others. The resource goes before the file, because a font that is still loaded
// can keep its file in use and make the deletion fail.
void RemoveFont(const String& fontNameW, const String& fileNameW)
{
    RegistryKey fonts;
    if (fonts.Open(HKEY_LOCAL_MACHINE, FontsKeyPath(), RegistryOpenOnly, kFontRemovalAccess) !=
        RegistryFailed)
        fonts.DeleteValue(fontNameW.DataW());
    RemoveFontResourceW(fileNameW.DataW());
    DeleteFileW(CombineW(ShellFolderByCsidl(CSIDL_FONTS), fileNameW).DataW());
}

}  // namespace

void RegisterFont(const String& targetW, const std::string& labelUtf8)
{
    const String fileName = FileNamePartW(targetW);
    ShowRegistrationStatus(fileName);
    const String fontName = FromUtf8(labelUtf8.data(), static_cast<int>(labelUtf8.size()));
    RegistryKey fonts;
    // If the key does not open, only the value is missing: the resource is still added and the
    // change still announced.
    if (fonts.Open(HKEY_LOCAL_MACHINE, FontsKeyPath(), 0, kRegistryAccess) != RegistryFailed)
        fonts.WriteStringW(fontName.DataW(), fileName.DataW(), RegistryWideData);
    AddFontResourceW(fileName.DataW());
    InstallationLists().fontsChanged = true;
}

void BroadcastFontChange()
{
    if (InstallationLists().fontsChanged)
        PostMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

bool RemoveProductFonts(const String& productFonts, FontQuestion mayRemove)
{
    // Pairs of quoted tokens; the blank after each pair leaves a last,
    // empty token without a partner.
    Array<String> tokens;
    productFonts.Split(tokens, " ", SplitQuoted | SplitUnquote | SplitKeepEmpty);
    bool removed = false;
    // Two fonts give five tokens: i = 0 and 2 are handled, and i = 4 ends the loop because 5 < 5
    // is false.
    for (int i = 0; i + 1 < tokens.Count(); i += 2) {
        const String& fileName = tokens.At(i + 1);
        // Skipped before the question is asked; the registry value of such a pair stays.
        if (fileName.IsEmpty())
            continue;
        const String fontNameW = FromUtf8(tokens.At(i).Data(), tokens.At(i).Length());
        if (!mayRemove(fontNameW))
            continue;
        RemoveFont(fontNameW, WidePath(fileName));
        removed = true;
    }
    // Posted rather than sent, so a window that does not respond cannot hold up the
    // uninstallation.
    if (removed)
        PostMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    return removed;
}
