// The reading of the product's Uninstall key.
#include "uninstall/RecordReader.h"

#include "core/Paths.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "uninstall/RecordValueText.h"
#include "uninstall/UninstallKeyPath.h"

namespace {

// The value's type and data; false when it is missing or unreadable.
bool QueryValue(const RegistryKey& key, const wchar_t* name, DWORD& type, String& data)
{
    // The first query asks just for the type and the size, the second fetches the data. A key that
    // is not open counts as a missing value, so the readers built on this return their defaults.
    DWORD size = 0;
    if (!key.IsOpen() ||
        RegQueryValueExW(key.Handle(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data.SetLength(static_cast<int>(size));
    if (size != 0 && RegQueryValueExW(key.Handle(), name, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.Bytes()), &size) != ERROR_SUCCESS)
        return false;
    // Set again because the second query stores the number of bytes it really delivered.
    data.SetLength(static_cast<int>(size));
    return true;
}

bool IsText(DWORD type)
{
    // Both types are treated alike; environment variables in an expandable text are not expanded
    // here.
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// Wide text without the stored terminator.
String StoredText(String data)
{
    // Registry text may be stored without a terminator; it is then kept whole.
    const int end = data.FindCharW(L'\0');
    if (end >= 0)
        data.SetLengthW(end);
    return data;
}

std::uint64_t StoredNumber(DWORD type, const String& data)
{
    // The length is checked before each read, so short data cannot be read past its end. Data of 4
    // to 7 bytes gives a 32-bit number, anything shorter gives 0.
    if (type == REG_QWORD && data.Length() >= 8)
        return *reinterpret_cast<const std::uint64_t*>(data.Data());
    if (data.Length() >= 4)
        return *reinterpret_cast<const std::uint32_t*>(data.Data());
    return 0;
}

// A number stored as such, or converted from its text by fromText.
template <typename Number, typename FromText>
Number ReadNumeric(const RegistryKey& key, const wchar_t* name, Number defaultValue, FromText fromText)
{
    // The default is returned for a missing value, for a type that is neither number nor text, and
    // for a text that is blank after trimming. A stored number is converted directly, so a DWORD 2
    // reads as 2.0 for a decimal; the text " 42 " is trimmed and passed to fromText.
    DWORD type = 0;
    String data;
    if (!QueryValue(key, name, type, data))
        return defaultValue;
    if (type == REG_DWORD || type == REG_QWORD)
        return static_cast<Number>(StoredNumber(type, data));
    if (!IsText(type))
        return defaultValue;
    String narrow;
    String::WideToMulti(StoredText(data).DataW(), kWholeText, narrow);
    narrow.Trim();
    return narrow.IsEmpty() ? defaultValue : fromText(narrow);
}

std::uint32_t ReadDword(const RegistryKey& key, const wchar_t* name, std::uint32_t defaultValue)
{
    // Keeps the low 32 bits, so a stored text "-1" becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(ReadRecordNumber(key, name, defaultValue));
}

void ReadBackground(const RegistryKey& key, RecordedBackground& b)
{
    b.displayTitle = ReadRecordText(key, L"DisplayTitle");
    b.titleSize = ReadRecordDecimal(key, L"TitleSize", 1.0);
    // A colour that is not recorded falls back to the user's current system colour, so the default
    // can differ between machines.
    b.titleColor = ReadDword(key, L"TitleColor", GetSysColor(COLOR_WINDOWTEXT));
    b.titleShadow = ReadDword(key, L"TitleShadow", 1);
    b.topColor = ReadDword(key, L"TopColor", GetSysColor(COLOR_WINDOW));
    b.bottomColor = ReadDword(key, L"BottomColor", 0);
    b.monoColor = ReadDword(key, L"MonoColor", 1) != 0;
    b.titlePosition = ReadDword(key, L"TitlePosition", 0);
    // Narrow texts, under the marker convention.
    b.titleFont = WidePath(ReadRecordNarrow(key, L"TitleFont"));
    b.taskbarText = WidePath(ReadRecordNarrow(key, L"TaskbarText"));
    b.copyrightText = ReadRecordText(key, L"CopyrightText");
    b.copyrightFont = WidePath(ReadRecordNarrow(key, L"CopyrightFont"));
    b.copyrightSize = ReadRecordDecimal(key, L"CopyrightSize", 0.0);
    String color;
    // Narrowed first because the colour parser is given narrow text, while ReadRecordText returns
    // wide text.
    String::WideToMulti(ReadRecordText(key, L"CopyrightColor").DataW(), kWholeText, color);
    b.copyrightColor = ParseColorText(color);
    b.copyrightPos = ReadDword(key, L"CopyrightPos", 0);
}

void ReadBitmapSettings(const RegistryKey& key, RecordedBackground& b)
{
    // The default 0xFFFFFFFF turns into -1 through the signed cast, which keeps an absent value
    // apart from a recorded 0.
    b.bitmapTpi = static_cast<std::int32_t>(ReadDword(key, L"BitmapTPI", 0xFFFFFFFF));
    b.stretchMode = ReadDword(key, L"StretchMode", 0);
    b.bitmapSize = ReadDword(key, L"BitmapSize", 0);
}

}  // namespace

int OpenUninstallRecordKey(RegistryKey& key, const String& uninstallName)
{
    return key.Open(HKEY_LOCAL_MACHINE, UninstallKeyPath(uninstallName).DataW(), RegistryOpenOnly);
}

String ReadRecordText(const RegistryKey& key, const wchar_t* name, const wchar_t* defaultValue)
{
    // Text is returned up to its terminator and a number as unsigned decimal digits, so a DWORD 5
    // reads as "5". A missing value or one of another type gives the default.
    DWORD type = 0;
    String data;
    if (!QueryValue(key, name, type, data))
        return String(defaultValue);
    if (IsText(type))
        return StoredText(data);
    if (type == REG_DWORD || type == REG_QWORD) {
        String text;
        text.FormatW(L"%I64u", StoredNumber(type, data));
        return text;
    }
    return String(defaultValue);
}

String ReadRecordNarrow(const RegistryKey& key, const wchar_t* name)
{
    // The ANSI registry call takes a narrow name and converts the stored text to the ANSI code
    // page itself. Callers pass the result to WidePath where they need wide text.
    String narrowName;
    String::WideToMulti(name, kWholeText, narrowName, -1, "?");
    DWORD type = 0, size = 0;
    String data;
    if (!key.IsOpen() ||
        RegQueryValueExA(key.Handle(), narrowName.Data(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        !IsText(type))
        return String();
    data.SetLength(static_cast<int>(size));
    if (size != 0 && RegQueryValueExA(key.Handle(), narrowName.Data(), nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.Bytes()), &size) != ERROR_SUCCESS)
        return String();
    // The data is cut at the first zero, or at the size the second query delivered when there is
    // none; the buffer was sized by the first query and may be longer.
    const int end = data.FindChar('\0');
    data.SetLength(end >= 0 ? end : static_cast<int>(size));
    return data;
}

std::int64_t ReadRecordNumber(const RegistryKey& key, const wchar_t* name, std::int64_t defaultValue)
{
    // The type of the default selects the number type of ReadNumeric: 64-bit integer here, double
    // in ReadRecordDecimal.
    return ReadNumeric(key, name, defaultValue, [](const String& text) { return text.ToInt64(); });
}

double ReadRecordDecimal(const RegistryKey& key, const wchar_t* name, double defaultValue)
{
    return ReadNumeric(key, name, defaultValue, [](const String& text) { return text.ToDouble(); });
}

void ReadRecordedProduct(const RegistryKey& key, const String& uninstallName, RecordedProduct& product)
{
    product.displayName = ReadRecordText(key, L"DisplayName");
    // An empty name counts like a missing one, so the product has a name to show as long as
    // uninstallName is not empty.
    if (product.displayName.IsEmpty())
        product.displayName = uninstallName;
    product.installLocation = ReadRecordText(key, L"InstallLocation");
    product.productFlags = ReadRecordNumber(key, L"ProductFlags", 0);
    product.productFlags2 = static_cast<std::int32_t>(ReadRecordNumber(key, L"ProductFlags2", 0));
    product.bitness = ReadDword(key, L"Bitness", 0);
    ReadBackground(key, product.background);
    product.displayVersion = ReadRecordText(key, L"DisplayVersion");
    product.uninstallSubdir = WidePath(ReadRecordNarrow(key, L"UninstallSubdir"));
    product.productFonts = ReadRecordNarrow(key, L"ProductFonts");
    product.shortcutMode = ReadDword(key, L"ShortcutMode", 0);
    product.notifyUrl = ReadRecordText(key, L"NotifyURL");
    // Depends on productFlags having been read above. Without the flag the three bitmap fields
    // keep the values they had on entry.
    if ((product.productFlags & format::product_flag::SaveBackgroundBitmap) != 0)
        ReadBitmapSettings(key, product.background);
}
