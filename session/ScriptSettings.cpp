/*
 * Turns the decoded setup script into the derived values of the installation settings, fills the
 * string table and has the archive build the uninstaller image. ReadScript decodes into
 * settings.script, ends the run on a failed code and then calls the helpers above it one by one;
 * each reads the script and what earlier helpers stored. NameProduct has to run before the folder,
 * directory, registry and string table steps, because the product name is their fallback text. The
 * string table must be filled before the banner text is set.
 */
#include "session/ScriptSettings.h"

#include "core/FsRedirection.h"
#include "core/OsVersion.h"
#include "core/SystemFolders.h"
#include "format/Codes.h"
#include "format/ProductFlags.h"
#include "format/ScriptReader.h"
#include "session/CorruptInstaller.h"
#include "session/ScriptText.h"
#include "session/SpecialFolders.h"
#include "session/StringTable.h"
#include "session/Variables.h"

#include <string>

namespace {

constexpr std::uint8_t kForceAutomaticMode = 1;
constexpr std::uint8_t kForbidAutomaticMode = 2;
constexpr std::uint8_t kSixtyFourBitProduct = 1;
constexpr int kWindows1252 = 1252;

// An empty script field counts as not given. The fallback is returned as it stands, so it must
// already be narrow text.
String OrDefault(const std::string& text, const String& fallback)
{
    return text.empty() ? fallback : Narrow(text);
}

// Images on buttons need Windows NT 5.2 or later.
bool SystemShowsButtonImages()
{
    // Version 5.1 fails on the minor number, while 5.2 and 6.0 pass. The platform is tested too,
    // so the numbers of a system outside the NT family do not count.
    const OsVersionRecord& os = OsVersion();
    return os.platformId == kPlatformNt && (os.major > 5 || (os.major == 5 && os.minor >= 2));
}

void ApplyAutomaticModeOverride(std::uint8_t scriptChoice, const StartupSettings& startup,
                                InstallSettings& settings)
{
    // The start-up choice holds for every script value except 1 and 2, which overrule it: with /a
    // given and a script value of 2, the mode ends up off.
    settings.automaticMode = startup.automaticMode;
    if (scriptChoice == kForceAutomaticMode)
        settings.automaticMode = true;
    else if (scriptChoice == kForbidAutomaticMode)
        settings.automaticMode = false;
}

void NameProduct(const format::Script& script, const StartupSettings& startup, InstallSettings& settings)
{
    if (startup.productNameOverride.IsEmpty()) {
        settings.productName = Narrow(script.productName);
        settings.productNameW = WideOfMarked(settings.productName);
    } else {
        // The ANSI copy can hold "?" for characters it could not map, so the wide name comes from
        // the wide override and is not decoded from this copy.
        settings.productName = startup.productNameOverrideAnsi;
        settings.productNameW = startup.productNameOverride;
    }
    // Needs productName from above as its fallback. Unmarked text is decoded with code page 1252
    // here, not with the ANSI default that WideOfMarked uses for the other fields.
    settings.description = OrDefault(script.productDescription, settings.productName);
    settings.descriptionW = WideOfMarked(settings.description, kWindows1252);
}

void SwitchOffRedirectionFor64BitProduct(const format::Script& script, InstallSettings& settings)
{
    if (script.bitness != kSixtyFourBitProduct)
        return;
    // A failed switch is only recorded and the run goes on. For other products both redirection
    // members keep the values they had.
    settings.redirectionSwitchFailed = !DisableFsRedirection(&settings.redirectionState);
}

void DeriveFolderNames(const format::Script& script, InstallSettings& settings)
{
    // One branch is an existing String and the other a new one, so the conditional yields a
    // temporary; binding it to a const reference keeps it alive until the function ends.
    const String& publisherOrProduct =
        script.publisher.empty() ? settings.productName : Narrow(script.publisher);
    settings.sharedPath = OrDefault(script.sharedPath, publisherOrProduct);
    settings.sharedPathW = WideOfMarked(settings.sharedPath);
    // This field is stored wide, so the narrow form is derived from the wide one, the reverse of
    // the shared path and the version.
    settings.startMenuFolderW =
        script.productStartMenu.empty() ? settings.productNameW : Wide(script.productStartMenu);
    settings.startMenuFolder = MarkedOfWide(settings.startMenuFolderW);
    settings.version = Narrow(script.displayVersion);
    settings.versionW = WideOfMarked(settings.version);
}

bool IsRelativePath(const String& path)
{
    // Only the first two characters decide: "C:\App" and "\\server\share" are not relative, "Demo"
    // is.
    return path.AtW(0) != L'\\' && path.AtW(1) != L':';
}

// Field 19, the default installation directory: "<os>" and the installation
// variables expanded, the product name when empty, and a relative path put
// under the program files folder of the product's bitness. "<master>" and
// the registry references "HKLM\..." / "HKCU\..." are resolved later.
void ResolveDefaultDirectory(const format::Script& script, InstallSettings& settings)
{
    const std::string& field = script.defaultInstallDir;
    String directory = settings.productNameW;
    if (!field.empty()) {
        // Both replacements come before the relative-path test. A field that starts with a folder
        // variable is thus judged by the folder it expands to; the raw text would pass for a
        // relative name.
        directory = WideOfMarked(field);
        directory.ReplaceAllW(L"<os>", WindowsFolderW().DataW(), nullptr, FindNoCase);
        ExpandVariablesW(directory);
    }
    // Tested on the decoded text: a "|" marker is no part of the name.
    const bool symbolic = directory.EqualsNoCaseW(L"<master>") || IsRegistryReferenceW(directory);
    if (!symbolic && IsRelativePath(directory))
        directory =
            JoinFolder(ProgramFilesFolder(script.bitness == kSixtyFourBitProduct ? 2 : 1), directory.DataW());
    settings.defaultDirectoryW.Take(directory);
}

void DeriveRegistryNames(const format::Script& script, InstallSettings& settings)
{
    settings.uninstallKeyName = OrDefault(script.uninstallKeyName, settings.productName);
    if (script.productFlags & format::product_flag::NeedsMasterProduct) {
        settings.masterUninstallKey = OrDefault(script.masterUninstallKey, settings.productName);
        settings.masterDisplayName = OrDefault(script.masterDisplayName, settings.productName);
    }
}

void FillStringTable(const format::Script& script, const InstallSettings& settings)
{
    const int languages = static_cast<int>(script.languageNames.size());
    // Sizing comes first, because the two setters ignore indices outside the table. The names must
    // be in place before FinishStringTable searches them for the current language.
    ResetStringTable(languages, script.stringsPerLanguage);
    for (int language = 0; language < languages; ++language)
        SetLanguageName(language, Wide(script.languageNames[language]));
    for (int number = 0; number < script.stringsPerLanguage; ++number) {
        for (int language = 0; language < languages; ++language)
            SetLocalisedString(number, language, Wide(script.localisedString(number, language)));
    }
    FinishStringTable();
    SetPlaceholderValues(settings.productNameW, settings.descriptionW, WindowsFolderW());
}

}  // namespace

// The decoder checks every field in stored order, the script checksum right
// after field 6 included. The steps that depend on earlier fields follow here
// in the same order; none of them can fail, so applying them after the last
// field shows the same results.
void ReadScript(SetupArchive& archive, const StartupSettings& startup, InstallSettings& settings,
                const std::function<void()>& afterEarlyFields)
{
    format::Script& script = settings.script;
    const format::Code code = format::readScript(archive.InflatedScript(), archive.Header().scriptChecksum,
                                                 script, afterEarlyFields);
    // CorruptInstaller ends the run, so the steps below can count on a completely decoded script.
    if (code != format::Code::Ok)
        CorruptInstaller(format::number(code));

    settings.productFlags2 = archive.Header().productFlags2;
    // Clears the bit in the settings' copy only; the archive header keeps the stored flags.
    if (!SystemShowsButtonImages())
        settings.productFlags2 &= ~format::product_flag2::ButtonImages;
    settings.fullScreenBackground = (script.productFlags & format::product_flag::FullScreenBackground) != 0;
    ApplyAutomaticModeOverride(script.automaticMode, startup, settings);
    NameProduct(script, startup, settings);
    SwitchOffRedirectionFor64BitProduct(script, settings);
    DeriveFolderNames(script, settings);
    ResolveDefaultDirectory(script, settings);
    DeriveRegistryNames(script, settings);
    settings.monoColor = script.bottomColor == script.topColor;
    FillStringTable(script, settings);

    // Placeholders in the banner are replaced during this call, with the values that
    // FillStringTable has just stored.
    SetBannerText(Wide(script.bannerText));
    archive.BuildUninstallerImage(script.productFlags);
}
