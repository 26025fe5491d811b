/*
 * Deletes the product's registry entries in the machine hive and in the user hives. Recorded
 * values and keys are removed one by one, and a recorded key goes only if it is empty; the
 * product's own key goes with its whole tree. Work in user hives is handed to ForEveryUserHive as
 * a callback plus a HiveRequest, so the same deletion helpers serve whichever root handle they are
 * given. The access argument is passed all the way down to choose the registry view.
 */
#include "uninstall/RegistryRemoval.h"

#include "core/Csv.h"
#include "core/RegistryKey.h"
#include "integration/UserHives.h"
#include "uninstall/RecordedValue.h"

namespace {

constexpr int kProductKeyParentLevels = 20;
constexpr const wchar_t* kAllUsersPrefix = L"\\HKAU\\";
// The direct registry calls here take only these bits from access and choose the rights they need
// themselves.
constexpr REGSAM kViewBits = KEY_WOW64_64KEY | KEY_WOW64_32KEY;

String FromUtf8(const String& utf8)
{
    String wide;
    String::MultiToWide(utf8.Data(), utf8.Length(), wide, CP_UTF8);
    return wide;
}

bool IsEmptyKey(HKEY root, const String& path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.DataW(), 0, KEY_READ | (access & kViewBits), &key) != ERROR_SUCCESS)
        return false;
    const bool empty = IsEmptyRegistryKey(key);
    RegCloseKey(key);
    return empty;
}

bool DeleteEmptyKey(HKEY root, const String& path, REGSAM access)
{
    // RegDeleteKeyExW refuses a key with subkeys but not one with values, so emptiness is checked
    // first.
    return IsEmptyKey(root, path, access) &&
           RegDeleteKeyExW(root, path.DataW(), access & kViewBits, 0) == ERROR_SUCCESS;
}

void DeleteKeyTree(HKEY root, const String& path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.DataW(), 0, KEY_ALL_ACCESS | (access & kViewBits), &key) != ERROR_SUCCESS)
        return;
    // With a null subkey this clears the key's contents but keeps the key itself, which is deleted
    // by path below.
    RegDeleteTreeW(key, nullptr);
    RegCloseKey(key);
    RegDeleteKeyExW(root, path.DataW(), access & kViewBits, 0);
}

// "Software\A\B": the tree of B, then A while it is empty; "Software" stays.
void DeleteProductKey(HKEY root, const String& path, REGSAM access)
{
    DeleteKeyTree(root, path, access);
    String parent = path;
    for (int level = 0; level < kProductKeyParentLevels; ++level) {
        const int separator = parent.FindLastCharW(L'\\');
        if (separator <= 0)
            return;
        parent.SetLengthW(separator);
        // A parent that is kept ends the climb, as those above it then still hold a subkey.
        if (parent.EqualsNoCaseW(L"Software") || !DeleteEmptyKey(root, parent, access))
            return;
    }
}

// The pointers are borrowed: the strings belong to the caller and must last for the whole
// ForEveryUserHive call.
struct HiveRequest {
    const String* path;       // below the hive
    const String* valueName;  // null: the key
    REGSAM access;
};

bool DeleteProductKeyInHive(RegistryKey& hive, void* context)
{
    const HiveRequest& request = *static_cast<HiveRequest*>(context);
    DeleteProductKey(hive.Handle(), *request.path, request.access);
    return true;
}

bool DeleteRecordInHive(RegistryKey& hive, void* context)
{
    const HiveRequest& request = *static_cast<HiveRequest*>(context);
    if (!request.valueName)
        return DeleteEmptyKey(hive.Handle(), *request.path, request.access);
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive.Handle(), request.path->DataW(), 0, KEY_SET_VALUE | (request.access & kViewBits),
                      &key) != ERROR_SUCCESS)
        return false;
    RegDeleteValueW(key, request.valueName->DataW());
    RegCloseKey(key);
    return true;
}

// A key path with its root prefix; valueName null deletes the key when empty.
void DeleteRecord(const String& keyPath, const String* valueName, REGSAM access)
{
    const int allUsers = keyPath.FindW(kAllUsersPrefix, 0, FindNoCase | FindReturnEnd);
    // The find gives the position after the prefix: 6 for "\HKAU\Software\A", which leaves
    // "Software\A" to look up in the hives.
    if (allUsers >= 0) {
        const String below = keyPath.MidW(allUsers);
        HiveRequest request = {&below, valueName, access};
        ForEveryUserHive(access, DeleteRecordInHive, &request);
        return;
    }
    if (valueName) {
        RegistryKey key;
        if (key.OpenPath(keyPath.DataW(), RegistryOpenOnly, access) != RegistryFailed)
            key.DeleteValue(valueName->DataW());
        return;
    }
    int prefixLength = 0;
    const RegistryRoot* root = FindRegistryRoot(keyPath.DataW(), prefixLength);
    if (root)
        DeleteEmptyKey(root->handle, keyPath.MidW(prefixLength), access);
}

}  // namespace

void DeleteRecordedValues(Array<String>& lines, REGSAM access)
{
    for (int i = 0; i < lines.Count(); ++i)
        DeleteRecordedValue(FromUtf8(lines.At(i)), access);
}

void DeleteProductRegistry(const String& productRegistry, REGSAM access)
{
    // Without this check the path would be "Software\" and the tree deletion would aim at the
    // whole Software key.
    if (productRegistry.IsEmpty())
        return;
    String path(L"Software\\");
    path.Append(productRegistry);
    DeleteProductKey(HKEY_LOCAL_MACHINE, path, access);
    HiveRequest request = {&path, nullptr, access};
    ForEveryUserHive(access, DeleteProductKeyInHive, &request);
}

void DeleteRegistry2Records(const String& registry2Text, REGSAM access)
{
    int position = 0;
    String record;
    Array<String> fields;
    // Records are handled in text order and a key goes only when already empty, so its values and
    // subkeys must be listed before it.
    while (ReadCsvRecord(registry2Text, position, record, 0)) {
        const int count = SplitCsvLine(record, fields, ",", 0);
        if (count == 1) {
            String keyPath = fields.At(0);
            keyPath.Trim();
            // "\HKLM\Software" has two backslashes and passes; "\HKLM" has one and is skipped.
            if (keyPath.Count('\\') >= 2)
                DeleteRecord(FromUtf8(keyPath), nullptr, access);
        } else if (count == 6 && fields.At(5).Equals("1")) {
            const String valueName = FromUtf8(fields.At(1));
            DeleteRecord(FromUtf8(fields.At(0)), &valueName, access);
        }
    }
}
