#include "session/CorruptInstaller.h"

#include "core/Fatal.h"
#include "core/String.h"
#include "session/StringTable.h"

namespace {

constexpr int kCorruptInstallerText = 13;

const wchar_t kBuiltInText[] =
    L"This installation program is corrupt.  This is usually caused by a faulty download, but it can "
    L"also be caused by a virus on your computer.  The installation cannot proceed.\r\n\r\n"
    L"Delete the corrupted installer (to prevent caching), then re-download it.  If the problem "
    L"persists, check your system for viruses.\r\n\r\nError code: %d";

// The localised text comes from the archive that has just failed a check, so
// it is not handed to printf: only its "%d" (the code) and "%%" are filled in.
String WithCode(const String& text, int code)
{
    String number = String::FromIntW(code);
    String result;
    const wchar_t* units = text.DataW();
    for (int i = 0; i < text.LengthW(); ++i) {
        if (units[i] == L'%' && i + 1 < text.LengthW() && (units[i + 1] == L'd' || units[i + 1] == L'%')) {
            if (units[++i] == L'd')
                result.Append(number);
            else
                result.AppendCharW(L'%');
        } else {
            result.AppendCharW(units[i]);
        }
    }
    return result;
}

}  // namespace

void CorruptInstaller(int code)
{
    String localised = StringTableRead() ? Text(kCorruptInstallerText) : String();
    if (localised.IsEmpty())
        FatalErrorW(kBuiltInText, code);
    FatalErrorW(L"%s", WithCode(localised, code).DataW());
}
