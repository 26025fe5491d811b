/*
 * Registers the script's file types, one short-lived object per entry that names an extension and
 * suits the current language. The extension key comes first, because reading it may decide which
 * type name the type key is then written under. After both keys the entry is recorded and its
 * outcome reported. Default values are replaced through a shared helper that is given the
 * product's backup name, and the shell is notified once, after the last entry.
 */
#include "integration/Associations.h"

#include "core/Paths.h"
#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "integration/AssociationRecord.h"
#include "integration/DefaultValueBackup.h"
#include "integration/GuardedStep.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/Variables.h"

#include <shlobj.h>

namespace {

// Also makes the entry's verb the default value of the type's "shell" key.
constexpr std::int32_t kDefaultVerb = 1;
// Leaves the extension's default value alone and lists the type under "OpenWithProgids" whatever
// the verb is.
constexpr std::int32_t kOpenWithOnly = 2;

String NarrowOf(const std::string& text)
{
    return String(text.data(), static_cast<int>(text.size()));
}

String WideOf(const std::string& text)
{
    return WidePath(NarrowOf(text));
}

bool AppliesToLanguage(const format::FileAssociationEntry& entry)
{
    if (entry.language.empty())
        return true;
    return LanguageName(CurrentLanguage())
        .EqualsW(reinterpret_cast<const wchar_t*>(entry.language.data()),
                 static_cast<int>(entry.language.size()));
}

void AddEntryFailure(const char* what, const String& extension)
{
    String text;
    text.AppendAll("Association failed/", what, ":  \"", AnsiOfWide(extension).Data(), "\".\r\n\r\n",
                   nullptr);
    AddFailureText(text.Data());
}

// Variables expanded; a relative location is taken from the installation
// directory.
String IconLocation(const std::string& icon)
{
    // Variables are expanded before the path test, since a location that starts with a variable
    // may turn out to be absolute.
    String location = WideOf(icon);
    ExpandVariablesW(location);
    if (!IsAbsolutePathW(location))
        location = CombineW(Sequence().installDir, location);
    return location;
}

// Carries one entry through its registration. It keeps references to the entry and the backup
// name, so both must outlive it.
class AssociationEntry {
public:
    AssociationEntry(const format::FileAssociationEntry& entry, const String& backupName)
        : entry_(entry), backupName_(backupName), extension_(WideOf(entry.extension)),
          typeName_(WideOf(entry.typeName)), verb_(WideOf(entry.verb))
    {
        extension_.EnsurePrefixCharW(L'.');
        // An empty type name, or one with "!", asks to extend the type that the extension already
        // has instead of replacing it.
        adopt_ = typeName_.IsEmpty() || typeName_.FindCharW(L'!') >= 0;
    }

    void Register()
    {
        if (!WriteExtensionKey())
            return;
        if (!typeName_.IsEmpty())
            WriteTypeKey();
        // Reached even when the type key was left unfinished, so the keys written up to then are
        // on record too. The type name is the settled one, which may differ from the script's.
        RecordAssociation(NarrowPath(extension_), NarrowPath(typeName_), NarrowPath(verb_),
                          NarrowOf(entry_.icon));
        if (!associated_) {
            String text;
            text.AppendAll("Failed to associate file type:  \"", AnsiOfWide(extension_).Data(), "\".\r\n\r\n",
                           nullptr);
            AddFailureText(text.Data());
        } else if (writes_ == 2) {
            String text;
            text.AppendAll("Associated ", AnsiOfWide(extension_).Data(), " with ",
                           AnsiOfWide(command_).Data(), "\r\n", nullptr);
            LogText(text.Data());
        }
    }

private:
    // False when the entry ends here.
    bool WriteExtensionKey()
    {
        RegistryKey key;
        if (key.Open(HKEY_CLASSES_ROOT, extension_.DataW(), typeName_.IsEmpty() ? RegistryOpenOnly : 0) ==
            RegistryFailed) {
            if (adopt_)
                AddEntryFailure("key inaccessible", extension_);
            // An entry with its own type name still goes on to its type key; one that adopts
            // cannot learn which type to extend, so it ends here.
            return !adopt_;
        }
        if (entry_.kind != kOpenWithOnly) {
            if (adopt_ && !AdoptCurrentType(key))
                return false;
            // `adopt_` is tested again because the call above may have cleared it: with "!Foo.Doc"
            // and no current type, "Foo.Doc" now becomes the extension's default value.
            if (!adopt_ && ReplaceDefaultValue(key, typeName_, backupName_))
                ++writes_;
        }
        // The type goes in as a value name with empty data. Entries with the verb "open" get this
        // in addition to the default value.
        if (!typeName_.IsEmpty() && (entry_.kind == kOpenWithOnly || verb_.EqualsNoCaseW(L"open")) &&
            key.OpenSubKey(L"OpenWithProgids") != RegistryFailed)
            key.WriteStringW(typeName_.DataW(), L"", RegistryWideData);
        return true;
    }

    // The extension's current type becomes the type to extend; without one a
    // name with "!" is used as it stands (without the "!").
    bool AdoptCurrentType(const RegistryKey& key)
    {
        const String current = key.ReadStringW(L"");
        if (!current.IsEmpty()) {
            typeName_ = current;
            return true;
        }
        // Adoption needs an empty name or a "!", so without a "!" the name is empty and there is
        // no type to fall back on.
        if (typeName_.FindCharW(L'!') < 0) {
            AddEntryFailure("no label", extension_);
            return false;
        }
        typeName_.ReplaceAllW(L"!", L"");
        // From here the entry counts as having its own type, so its description is written as
        // well.
        adopt_ = false;
        return true;
    }

    // A key on the way to the command that cannot be opened ends the method with `associated_`
    // still false, which makes Register report the failure. A "DefaultIcon" key that cannot be
    // opened only costs the icon.
    void WriteTypeKey()
    {
        RegistryKey key;
        if (key.Open(HKEY_CLASSES_ROOT, typeName_.DataW()) == RegistryFailed)
            return;
        const String description = WideOf(entry_.description);
        // An adopted type keeps the description it already has.
        if (!adopt_ && !description.IsEmpty())
            ReplaceDefaultValue(key, description, backupName_);
        if (!entry_.icon.empty() && key.OpenSubKey(L"DefaultIcon") != RegistryFailed) {
            ReplaceDefaultValue(key, IconLocation(entry_.icon), backupName_);
            // Leaves "DefaultIcon" before "shell" is opened, which belongs beside it under the
            // type key.
            key.Close();
        }
        if (key.OpenSubKey(L"shell") == RegistryFailed)
            return;
        if (entry_.kind == kDefaultVerb)
            ReplaceDefaultValue(key, verb_, backupName_);
        if (key.OpenSubKey(verb_.DataW()) == RegistryFailed)
            return;
        key.WriteStringW(L"", WideOf(entry_.verbLabel).DataW(), RegistryWideData);
        if (key.OpenSubKey(L"command") == RegistryFailed)
            return;
        command_ = WideOf(entry_.command);
        ExpandVariablesW(command_);
        if (ReplaceDefaultValue(key, command_, backupName_)) {
            associated_ = true;
            ++writes_;
        }
    }

    const format::FileAssociationEntry& entry_;
    const String& backupName_;
    String extension_;
    // Not fixed after construction: adoption replaces it with the current type or drops its "!".
    String typeName_;
    String verb_;
    String command_;
    bool adopt_ = false;
    // Set only once the command has been replaced, the last step of the type key.
    bool associated_ = false;
    int writes_ = 0;
};

}  // namespace

void RegisterAssociations(bool installDirRemovable)
{
    const InstallSettings& settings = Installation();
    const std::vector<format::FileAssociationEntry>& entries = settings.script.fileAssociations;
    if (entries.empty() || (installDirRemovable &&
                            (settings.productFlags2 & format::product_flag2::NoAssociationsOnRemovableMedia)))
        return;
    const String backupName = BackupValueName(settings.productNameW);
    auto everyEntry = [&] {
        for (const format::FileAssociationEntry& entry : entries)
            if (!entry.extension.empty() && AppliesToLanguage(entry))
                AssociationEntry(entry, backupName).Register();
    };
    // After a fault the entries already registered stay in place, but the shell is not notified.
    if (!RunGuarded(everyEntry, "Crashed while installing associations.\r\n"))
        return;
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
