#include "integration/RegistryValueData.h"

#include "session/Variables.h"

namespace {

constexpr int kWesternCodePage = 1252;

String WideWithTerminator(const String& text, bool expand)
{
    String wide;
    String::MultiToWide(text.Data(), text.Length(), wide, kWesternCodePage);
    // Variables are expanded in the wide text, so that a value of a folder
    // outside code page 1252 arrives intact.
    if (expand)
        ExpandVariablesW(wide);
    wide.AppendCharW(L'\0');
    return wide;
}

// Hexadecimal byte pairs; a text of odd length or with another character is
// kept as it stands, with its terminating zero.
String BinaryOf(const String& text)
{
    String digits = text;
    digits.Remove(" ");
    String bytes = digits;
    if (bytes.HexToBytes() >= 0)
        return bytes;
    digits.AppendChar('\0');
    return digits;
}

}  // namespace

RegistryValueData RegistryValueOf(int typeCode, const String& text)
{
    RegistryValueData data;
    data.type = static_cast<DWORD>(typeCode);
    switch (typeCode) {
    case REG_SZ:
        data.bytes = WideWithTerminator(text, true);
        break;
    case REG_EXPAND_SZ:
        data.bytes = WideWithTerminator(text, false);
        break;
    case REG_BINARY:
        data.bytes = BinaryOf(text);
        break;
    case REG_DWORD: {
        const DWORD value = static_cast<DWORD>(text.ToInt64());
        data.bytes.Assign(reinterpret_cast<const char*>(&value), sizeof(value));
        break;
    }
    case REG_QWORD: {
        const std::uint64_t value = static_cast<std::uint64_t>(text.ToInt64());
        data.bytes.Assign(reinterpret_cast<const char*>(&value), sizeof(value));
        break;
    }
    default:
        break;
    }
    return data;
}
