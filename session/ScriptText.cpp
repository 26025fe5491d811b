/*
 * Converts script texts to the engine's String and between its narrow, wide and marked forms.
 * Lengths are passed along with the pointers, so the conversions need not search for a terminator.
 * The std::string overloads go through Narrow and then use the String ones.
 */
#include "session/ScriptText.h"

String Narrow(const std::string& text)
{
    return String(text.data(), static_cast<int>(text.size()));
}

String Wide(const std::u16string& text)
{
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
    return String(reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()));
}

String WideOfMarked(const String& narrow, int codePage)
{
    String wide;
    String::FromMarkedNarrow(narrow.Data(), wide, codePage, narrow.Length());
    return wide;
}

String WideOfMarked(const std::string& narrow, int codePage)
{
    return WideOfMarked(Narrow(narrow), codePage);
}

String MarkedOfWide(const String& wide)
{
    String narrow;
    String::ToMarkedNarrow(wide.DataW(), narrow, -1, wide.LengthW());
    return narrow;
}

bool IsRegistryReferenceW(const String& wide)
{
    return wide.StartsWithW(L"HKLM\\", 5) || wide.StartsWithW(L"HKCU\\", 5);
}

String AnsiOfWide(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, -1, "?");
    return narrow;
}

bool IsBlank(const String& narrow)
{
    return narrow.FindNotOf(kBlanks) < 0;
}

bool IsBlank(const std::string& narrow)
{
    return IsBlank(Narrow(narrow));
}
