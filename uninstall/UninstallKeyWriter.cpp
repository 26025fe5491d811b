#include "uninstall/UninstallKeyWriter.h"

#include "core/BlockFile.h"
#include "core/DateTime.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/UninstallList.h"
#include "session/Variables.h"
#include "uninstall/RecordValueText.h"
#include "uninstall/UninstallKeyPath.h"

namespace {

constexpr std::uint64_t kKiBLimit = 1ull << 32;

class KeyWriter {
public:
    explicit KeyWriter(RegistryKey& key) : key_(key) {}

    void Wide(const wchar_t* name, const String& wide, int options = 0)
    {
        key_.WriteStringW(name, wide.DataW(), options | RegistryWideData);
    }
    // Narrow text as it stands, through the ANSI interface.
    void Narrow(const wchar_t* name, const String& narrow, int options = 0)
    {
        key_.WriteStringW(name, narrow.Data(), options);
    }
    // A text the system shows: a text marked as UTF-8 is written wide.
    void Shown(const wchar_t* name, const String& narrow, int options = 0)
    {
        if (narrow.At(0) != '|') {
            Narrow(name, narrow, options);
            return;
        }
        String wide;
        String::FromMarkedNarrow(narrow.Data(), wide);
        Wide(name, wide, options);
    }
    void Dword(const wchar_t* name, std::uint32_t value, int options = 0)
    {
        key_.WriteDword(name, value, options);
    }
    void Delete(const wchar_t* name) { key_.DeleteValue(name); }

private:
    RegistryKey& key_;
};

String QuotedCommand(const String& uninstallerPath, const wchar_t* middle, const String& name)
{
    String command;
    command.FormatW(L"\"%s\"%s/u:\"%s\"", uninstallerPath.DataW(), middle, name.DataW());
    return command;
}

String UninstallCommand(const UninstallKeyRecord& record)
{
    return QuotedCommand(record.uninstallerPath, L" ", record.uninstallName);
}

String SharedFilesText(const Array<String>& sharedFiles)
{
    Array<String> files = sharedFiles;  // the collections give access to their items only when not const
    String text;
    for (int i = 0; i < files.Count(); ++i) {
        if (i > 0)
            text.AppendChar(';');
        text.AppendAll("\"", files.At(i).Data(), "\"", nullptr);
    }
    return text;
}

bool WriteProductIcon(const String& uninstallDir, const format::Bytes& icon, String& path)
{
    path = CombineW(uninstallDir, String(L"product.ico"));
    BlockFile file;
    const bool written =
        file.Open(path, BlockFile::CreateOrTruncate | BlockFile::NoRead | BlockFile::WideName) == FileOk &&
        file.Write(icon.data(), static_cast<int>(icon.size()));
    if (!written)
        path.Free();
    return written;
}

void WriteVersionNumbers(KeyWriter& values, const String& version)
{
    const int dot = version.FindChar('.');
    if (dot < 0)
        return;
    values.Dword(L"VersionMajor", static_cast<std::uint32_t>(version.ToInt()));
    values.Dword(L"VersionMinor", static_cast<std::uint32_t>(version.ToInt(dot + 1)));
}

void WriteEstimatedSize(KeyWriter& values, std::uint64_t installedBytes)
{
    const std::uint64_t kib = installedBytes / 1024;
    if (kib > 0 && kib < kKiBLimit)
        values.Dword(L"EstimatedSize", static_cast<std::uint32_t>(kib));
    else
        values.Delete(L"EstimatedSize");
}

void WriteBackground(KeyWriter& values, const UninstallKeyRecord& record, const InstallSettings& settings)
{
    const format::Script& s = settings.script;
    const String fixedTitle = Wide(s.displayTitle);
    values.Wide(L"DisplayTitle", fixedTitle.IsEmpty() ? record.localisedTitle : fixedTitle);
    values.Dword(L"TitleColor", s.titleColor);
    values.Narrow(L"TitleSize", SizeFactorText(s.titleSize));
    values.Dword(L"TopColor", s.topColor);
    if (settings.monoColor)
        values.Delete(L"BottomColor");
    else
        values.Dword(L"BottomColor", s.bottomColor);
    values.Dword(L"MonoColor", settings.monoColor ? 1 : 0);
    values.Dword(L"TitleShadow", s.titleShadow);
    values.Dword(L"TitlePosition", s.titlePosition);
    values.Narrow(L"TitleFont", Narrow(s.titleFont));
    values.Narrow(L"TaskbarText", Narrow(s.taskbarText));
    values.Wide(L"CopyrightText", Wide(s.copyrightText));
    values.Narrow(L"CopyrightFont", Narrow(s.copyrightFont));
    values.Narrow(L"CopyrightSize", SizeFactorText(s.copyrightSize));
    values.Narrow(L"CopyrightColor", ColorText(s.copyrightColor));
    values.Dword(L"CopyrightPos", s.copyrightPos);
    const bool bitmap =
        (s.productFlags & format::product_flag::SaveBackgroundBitmap) != 0 && record.backgroundBitmapLoaded;
    if (bitmap) {
        values.Dword(L"BitmapSize", static_cast<std::uint32_t>(s.bitmapSize));
        if (static_cast<std::int32_t>(s.bitmapTpi) == -1)
            values.Delete(L"BitmapTPI");
        else
            values.Dword(L"BitmapTPI", s.bitmapTpi);
        values.Dword(L"StretchMode", static_cast<std::uint32_t>(s.stretchMode));
    } else {
        values.Delete(L"BitmapSize");
        values.Delete(L"BitmapTPI");
        values.Delete(L"StretchMode");
    }
}

void ReportValueFailure(const String& name)
{
    AddFailureText(String::Formatted("Failed to save data in registry key \"%s\": %s\r\n", name.Data(),
                                     SystemErrorText(GetLastError()).Data())
                       .Data());
}

// A product-defined value; a name with "\" names a sub-key of the product's
// key and the value in it.
void WriteScriptValue(RegistryKey& key, const format::UninstallValue& entry)
{
    constexpr std::uint8_t kWideText = 1, kExpandableText = 2, kNumber = 4;
    String name = Narrow(entry.name);
    String wideName = WidePath(name);
    String subKey;
    const int separator = wideName.FindLastCharW(L'\\');
    if (separator >= 0) {
        wideName.SubstringW(subKey, 0, separator);
        wideName.EraseW(0, separator + 1);
    }
    if (!subKey.IsEmpty() && key.OpenSubKey(subKey.DataW()) == RegistryFailed) {
        ReportValueFailure(name);
        return;
    }
    String data = Narrow(entry.data);
    bool written;
    if (entry.type == kWideText || entry.type == kExpandableText || entry.type == kNumber) {
        String wide = WidePath(data);
        ExpandVariablesW(wide);
        if (entry.type == kNumber) {
            String narrow;
            String::WideToMulti(wide.DataW(), wide.LengthW(), narrow);
            int position = 0;
            written = key.WriteDword(wideName.DataW(), static_cast<DWORD>(narrow.ParseUInt64(position)));
        } else {
            written = key.WriteStringW(wideName.DataW(), wide.DataW(),
                                       RegistryWideData | RegistryDeleteEmpty |
                                           (entry.type == kExpandableText ? RegistryExpandable : 0));
        }
    } else {
        written = key.WriteStringW(wideName.DataW(), data.Data(), RegistryDeleteEmpty);
    }
    if (!written)
        ReportValueFailure(name);
    if (!subKey.IsEmpty())
        key.Close();
}

void WriteInstallationFolderValue(const std::string& valuePath, const String& installDir)
{
    String path = WidePath(Narrow(valuePath));
    const int separator = path.FindLastCharW(L'\\');
    if (path.IsEmpty() || separator < 0)
        return;
    String valueName = path.MidW(separator + 1);
    path.SetLengthW(separator);
    RegistryKey key;
    if (key.OpenPath(path.DataW()) == RegistryFailed ||
        !key.WriteStringW(valueName.DataW(), installDir.DataW(), RegistryWideData))
        ReportValueFailure(NarrowPath(path));
}

void WriteFixedValues(RegistryKey& key, const UninstallKeyRecord& record, const InstallSettings& settings)
{
    const format::Script& s = settings.script;
    KeyWriter values(key);
    values.Wide(L"UninstallString", UninstallCommand(record));
    values.Wide(L"QuietUninstallString",
                QuotedCommand(record.uninstallerPath, L" /a ", record.uninstallName));
    values.Shown(L"DisplayName", settings.productName);
    values.Wide(L"InstallSource", record.installerPath);
    values.Shown(L"Publisher", Narrow(s.publisher), RegistryDeleteEmpty);
    values.Dword(L"Bitness", s.bitness);
    values.Shown(L"DisplayVersion", settings.version, RegistryDeleteEmpty);
    values.Narrow(L"NoDowngradeBelow",
                  String(reinterpret_cast<const char*>(s.noDowngradeBelow.data()),
                         static_cast<int>(s.noDowngradeBelow.size())),
                  RegistryDeleteEmpty);
    String iconPath;
    if (!s.productIcon.empty() && WriteProductIcon(record.uninstallDir, s.productIcon, iconPath)) {
        values.Wide(L"DisplayIcon", iconPath);
        RecordFileListItem(iconPath, FileListItem::File);
    }
    WriteVersionNumbers(values, settings.version);
    values.Narrow(L"ProductRegistry", Narrow(s.productRegistry), RegistryDeleteEmpty);
    values.Wide(L"ProductStartMenu", record.startMenuFolder, RegistryDeleteEmpty);
    values.Narrow(L"SharedPath", record.sharedPath, RegistryDeleteEmpty);
    values.Narrow(L"ProductFonts", record.productFonts, RegistryDeleteEmpty);
    values.Narrow(L"ProductFlags", String::FromInt64(static_cast<std::int64_t>(s.productFlags)));
    values.Narrow(L"ProductFlags2", String::FromInt(static_cast<std::int32_t>(settings.productFlags2)));
    values.Narrow(L"UninstallBatch1", Narrow(s.uninstallBatch1), RegistryDeleteEmpty);
    values.Narrow(L"UninstallBatch2", Narrow(s.uninstallBatch2), RegistryDeleteEmpty);
    values.Narrow(L"SharedFiles", SharedFilesText(record.sharedFiles), RegistryDeleteEmpty);
    values.Narrow(L"UninstallSubdir", Narrow(s.uninstallSubdir), RegistryDeleteEmpty);
    values.Dword(L"ShortcutMode", s.shortcutMode, RegistryDeleteEmpty);
    values.Narrow(L"NotifyURL", Narrow(s.notifyUninstallUrl), RegistryDeleteEmpty);
    WriteEstimatedSize(values, record.installedBytes);
    WriteBackground(values, record, settings);
}

// After a failed read-back or a key that could not be opened.
void ReportUnsavedRecord(DWORD error)
{
    if (error != 0)
        AddFailureText(String::Formatted("System error: %s\r\n", SystemErrorText(error).Data()).Data());
    AddFailureText("Unable to save the uninstall information to the registry.  Uninstall will not work "
                   "properly.\r\n\r\n");
}

}  // namespace

void WriteUninstallKey(const UninstallKeyRecord& record)
{
    const InstallSettings& settings = Installation();
    const String keyPath = UninstallKeyPath(record.uninstallName);
    DWORD error = 0;
    bool saved = false;
    {
        RegistryKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, keyPath.DataW()) == RegistryFailed) {
            error = GetLastError();
        } else {
            WriteFixedValues(key, record, settings);
            for (const format::UninstallValue& entry : settings.script.uninstallValues)
                WriteScriptValue(key, entry);
            KeyWriter values(key);
            values.Wide(L"InstallLocation", record.installDir);
            values.Narrow(L"InstallDate", DateTime::NowLocal().Format("m/d/y h:ii:ssap"));
        }
    }
    if (error == 0) {
        RegistryKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, keyPath.DataW(), RegistryOpenOnly, KEY_READ) == RegistryFailed)
            error = GetLastError();
        else
            saved = key.ReadStringW(L"UninstallString").Equals(UninstallCommand(record));
    }
    if (!settings.script.previousLocationValue.empty())
        WriteInstallationFolderValue(settings.script.previousLocationValue, record.installDir);
    if (!saved)
        ReportUnsavedRecord(error);
}
