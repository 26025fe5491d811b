/*
 * Goes through the product's file associations in HKEY_CLASSES_ROOT, moves saved values back into
 * the default values and removes what the product added. For each association the extension key is
 * handled before the type key, and both results decide whether whole trees are deleted. Nested
 * scopes close a key's handle before that key is deleted.
 */
#include "uninstall/AssociationRestore.h"

#include "integration/DefaultValueBackup.h"

#include "core/Paths.h"
#include "core/Win32.h"

#include <shlobj.h>

namespace {

// A key opened below another, never created; closed with the object.
class OpenKey {
public:
    // A null parent or a failed open leaves the handle null, so a chain such as shell, verb,
    // command can be opened without a check at each level.
    OpenKey(HKEY parent, const String& name)
    {
        if (parent && RegOpenKeyExW(parent, name.DataW(), 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    HKEY Handle() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// A failed query counts as having sub-keys, so a key that cannot be examined is not deleted as
// empty.
bool HasSubkeys(HKEY key)
{
    DWORD subkeys = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
           subkeys > 0;
}

// Moves the backup value back into the default value; false when there is
// no backup.
bool RestoreDefault(HKEY key, const String& backupName)
{
    if (!key)
        return false;
    wchar_t data[4096];
    // One character is held back because registry strings need not end in a null: at most 8190
    // bytes are read, so the terminator goes no further than index 4095, the last one.
    DWORD size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, backupName.DataW(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
        ERROR_SUCCESS)
        return false;
    data[size / sizeof(wchar_t)] = 0;
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                   static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t)));
    RegDeleteValueW(key, backupName.DataW());
    return true;
}

// Without a backup the default value is deleted. A key that does not exist is left alone.
void RestoreOrDeleteDefault(HKEY key, const String& backupName)
{
    if (key && !RestoreDefault(key, backupName))
        RegDeleteValueW(key, nullptr);
}

void DeleteIfEmpty(HKEY parent, const String& name)
{
    bool empty = false;
    {
        OpenKey key(parent, name);
        empty = key.Handle() && IsEmptyRegistryKey(key.Handle());
    }
    if (empty)
        RegDeleteKeyW(parent, name.DataW());
}

// Returns whether a backup was restored in the extension key.
bool RestoreExtension(const String& extension, const String& typeName, const String& verb,
                      const String& backup)
{
    OpenKey key(HKEY_CLASSES_ROOT, extension);
    if (!key.Handle())
        return false;
    const bool restored = RestoreDefault(key.Handle(), backup);
    // Only the "open" verb touches OpenWithProgids. The product's type name is taken out of the
    // list, and the list goes too if it is then empty.
    if (verb.EqualsNoCaseW(L"open")) {
        const String progids(L"OpenWithProgids");
        {
            OpenKey list(key.Handle(), progids);
            if (list.Handle())
                RegDeleteValueW(list.Handle(), typeName.DataW());
        }
        DeleteIfEmpty(key.Handle(), progids);
    }
    return restored;
}

// Returns whether the type key was left without sub-keys.
bool RestoreFileType(HKEY type, const String& verb, bool withIcon, const String& backup)
{
    // Unlike the defaults of DefaultIcon and shell, this one stays when there is no backup; the
    // caller deletes the whole type key if no sub-keys remain.
    RestoreDefault(type, backup);
    if (withIcon) {
        const String icon(L"DefaultIcon");
        {
            OpenKey key(type, icon);
            RestoreOrDeleteDefault(key.Handle(), backup);
        }
        DeleteIfEmpty(type, icon);
    }
    const String shellName(L"shell");
    {
        OpenKey shell(type, shellName);
        if (shell.Handle()) {
            RestoreOrDeleteDefault(shell.Handle(), backup);
            bool commandRestored = false;
            {
                OpenKey verbKey(shell.Handle(), verb);
                OpenKey command(verbKey.Handle(), String(L"command"));
                commandRestored = RestoreDefault(command.Handle(), backup);
                if (command.Handle() && !commandRestored)
                    RegDeleteValueW(command.Handle(), nullptr);
            }
            // A restored command keeps its verb key. An empty name would denote the shell key
            // itself, so the check protects the other verbs.
            if (!commandRestored && !verb.IsEmpty())
                RegDeleteTreeW(shell.Handle(), verb.DataW());
        }
    }
    DeleteIfEmpty(type, shellName);
    return !HasSubkeys(type);
}

}  // namespace

void RestoreAssociations(Array<FileAssociation>& associations, const String& productName)
{
    const String backup = BackupValueName(productName);
    for (int i = 0; i < associations.Count(); ++i) {
        const FileAssociation& association = associations.At(i);
        // An empty name would denote HKEY_CLASSES_ROOT itself, and the deletions below would then
        // work on the root.
        if (association.extension.IsEmpty() || association.typeName.IsEmpty())
            continue;
        const String extension = WidePath(association.extension);
        const String typeName = WidePath(association.typeName);
        const String verb = WidePath(association.verb);
        const bool extensionRestored = RestoreExtension(extension, typeName, verb, backup);
        bool typeEmptied = false;
        {
            OpenKey type(HKEY_CLASSES_ROOT, typeName);
            typeEmptied =
                type.Handle() && RestoreFileType(type.Handle(), verb, !association.icon.IsEmpty(), backup);
        }
        // Sub-keys left by others keep both trees. If the type is empty, the extension key goes as
        // well, unless its earlier default value came back and it points to its previous type
        // again.
        if (typeEmptied) {
            RegDeleteTreeW(HKEY_CLASSES_ROOT, typeName.DataW());
            if (!extensionRestored)
                RegDeleteTreeW(HKEY_CLASSES_ROOT, extension.DataW());
        }
    }
    // Sent once after the loop, so the shell refreshes its associations a single time for the
    // whole list.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
