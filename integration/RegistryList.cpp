/*
 * Carries out the registry part of an installation: the product key first, then the script's text,
 * line by line. A line is split into fields, and their number selects the action: one creates a
 * key, six set a value, and another count is reported as illegal. Key paths with the all-users
 * prefix go to the routines for user hives, other paths are opened through their root prefix. One
 * access mask, derived from the script's bitness, is passed down to all these operations.
 */
#include "integration/RegistryList.h"

#include "core/FileErrors.h"
#include "core/RegistryKey.h"
#include "format/ProductFlags.h"
#include "integration/ProductKey.h"
#include "integration/RegistryLine.h"
#include "integration/RegistryValueData.h"
#include "integration/UserHives.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"

namespace {

constexpr int kKeyOnly = 1;
constexpr int kValueLine = 6;
constexpr const wchar_t* kAllUsersPrefix = L"\\HKAU\\";

String WideOfUtf8(const String& text)
{
    String wide;
    String::MultiToWide(text.Data(), text.Length(), wide, CP_UTF8);
    return wide;
}

void CreateKeyLine(const String& field, REGSAM access)
{
    // A blank line splits into one empty field and ends here, so it is neither applied nor
    // reported as illegal.
    if (field.IsEmpty())
        return;
    String path = WideOfUtf8(field);
    // The prefix is removed on a match, which leaves the path relative to a user's hive.
    if (path.StripPrefixNoCaseW(kAllUsersPrefix)) {
        CreateKeyInEveryUserHive(path.DataW(), access);
        return;
    }
    RegistryKey key;
    key.OpenPath(path.DataW(), 0, access);
}

void ApplyValueLine(Array<String>& f, REGSAM access)
{
    // The fifth field marks a value that is not applied at installation. The sixth concerns the
    // uninstaller and is not read here.
    if (f.At(4).Equals("1"))
        return;
    // The data field is passed on undecoded, because its type code decides how it is read; only
    // path and name are UTF-8.
    const RegistryValueData data = RegistryValueOf(f.At(2).ToInt(), f.At(3));
    String path = WideOfUtf8(f.At(0));
    const String name = WideOfUtf8(f.At(1));
    // A size in bytes that includes the terminator of string types: REG_SZ data "ab" gives 6.
    const DWORD size = static_cast<DWORD>(data.bytes.Length());
    if (path.StripPrefixNoCaseW(kAllUsersPrefix)) {
        SetValueInEveryUserHive(path.DataW(), name.DataW(), data.type, data.bytes.Data(), size, access);
        return;
    }
    RegistryKey key;
    if (key.OpenPath(path.DataW(), 0, access) == RegistryFailed) {
        String text("Failed to create registry key: ");
        text.Append(f.At(0));
        text.Append("\r\n");
        AddFailureText(text.Data());
        return;
    }
    if (!key.WriteValue(name.DataW(), data.type, data.bytes.Data(), size)) {
        String text;
        text.AppendAll("Failed to create registry value \"", f.At(1).Data(),
                       "\": ", SystemErrorText(GetLastError()).Data(), "\r\n", nullptr);
        AddFailureText(text.Data());
    }
}

void ApplyLine(const String& line, REGSAM access)
{
    Array<String> fields;
    SplitRegistryLine(line, fields);
    if (fields.Count() == kKeyOnly) {
        CreateKeyLine(fields.At(0), access);
    } else if (fields.Count() == kValueLine) {
        ApplyValueLine(fields, access);
    } else {
        String text("Illegal registry entry: ");
        text.Append(line);
        text.Append("\r\n");
        AddFailureText(text.Data());
    }
}

}  // namespace

// For "a\r\nb" the first pass finds the line feed at 2, cuts "a\r" down to "a" and continues at 3;
// the second finds none and takes "b" up to the end. A final line break yields no extra line.
void ApplyRegistryLines(const String& text, REGSAM access)
{
    int start = 0;
    while (start < text.Length()) {
        int end = text.FindChar('\n', start);
        if (end < 0)
            end = text.Length();
        String line = text.Mid(start, end - start);
        line.StripSuffixChar('\r');
        ApplyLine(line, access);
        start = end + 1;
    }
}

void ApplyRegistryList(bool installDirRemovable)
{
    const InstallSettings& settings = Installation();
    if (installDirRemovable && (settings.productFlags2 & format::product_flag2::NoRegistryOnRemovableMedia))
        return;
    const REGSAM access = RegistryAccessFor(settings.script.bitness);
    if (!settings.script.productRegistry.empty()) {
        const String name(settings.script.productRegistry.data(),
                          static_cast<int>(settings.script.productRegistry.size()));
        // The result is ignored, so the script's lines are applied even when the product key could
        // not be created.
        CreateProductKey(name, access);
    }
    const std::string& lines = settings.script.registryEntries;
    ApplyRegistryLines(String(lines.data(), static_cast<int>(lines.size())), access);
}
