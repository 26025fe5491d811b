#include "uninstall/RecordedValue.h"

#include "core/RegistryKey.h"

namespace {

// Opens the value's key; valueName receives the name after the last "\".
bool OpenValueKey(RegistryKey& key, const String& valuePath, int options, REGSAM access, String& valueName)
{
    const String path = FullRegistryValuePath(valuePath);
    const int separator = path.FindLastCharW(L'\\');
    if (separator <= 0) {
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    valueName = path.MidW(separator + 1);
    return key.OpenPath(path.LeftW(separator).DataW(), options, access) != RegistryFailed;
}

}  // namespace

String FullRegistryValuePath(const String& valuePath)
{
    String path;
    if (valuePath.AtW(0) != L'\\')
        path.AppendCharW(L'\\');
    path.Append(valuePath);
    return path;
}

bool WriteRecordedValue(const String& valuePath, const String& data, REGSAM access)
{
    RegistryKey key;
    String valueName;
    return OpenValueKey(key, valuePath, 0, access, valueName) &&
           key.WriteStringW(valueName.DataW(), data.DataW(), RegistryWideData);
}

String ReadRecordedValue(const String& valuePath, REGSAM access)
{
    RegistryKey key;
    String valueName;
    if (!OpenValueKey(key, valuePath, RegistryOpenOnly, access, valueName))
        return String();
    return key.ReadStringW(valueName.DataW());
}

void DeleteRecordedValue(const String& valuePath, REGSAM access)
{
    RegistryKey key;
    String valueName;
    if (OpenValueKey(key, valuePath, RegistryOpenOnly, access, valueName))
        key.DeleteValue(valueName.DataW());
}
