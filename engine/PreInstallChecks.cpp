/*
 * Runs the gates that can stop an installation, then looks for an earlier one. A refusal does not
 * return, so each check can count on the earlier ones having passed. The results go into shared
 * state: the master check may rewrite the default directory in the installation settings, and the
 * search for a previous installation fills in the sequence state.
 */
#include "engine/PreInstallChecks.h"

#include "core/Fatal.h"
#include "core/FileOperations.h"
#include "core/Mutex.h"
#include "core/OsDescription.h"
#include "core/OsVersion.h"
#include "engine/SequenceMessages.h"
#include "engine/UninstallKey.h"
#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/LocalisedFormat.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/UninstallList.h"

namespace {

// Values of the script's bitness field; with any other value the product is accepted on both kinds
// of Windows.
constexpr unsigned char kSixtyFourBitProduct = 1;
constexpr unsigned char kThirtyTwoBitProduct = 2;

constexpr int kWrongBitnessText = 81;
constexpr int kExcludedSystemText = 61;
constexpr int kMasterMissingText = 12;
constexpr int kAlreadyRunningText = 91;

constexpr int kWindows1252 = 1252;

// A product marked 2 on 64-bit Windows, for example, is refused with "32" put into the message.
void CheckBitness()
{
    const InstallSettings& settings = Installation();
    const unsigned char bitness = settings.script.bitness;
    const bool wrong = (bitness == kSixtyFourBitProduct && !Is64BitWindows()) ||
                       (bitness == kThirtyTwoBitProduct && Is64BitWindows());
    if (wrong) {
        // Tested here as well as in ShowErrorBox, so in automatic mode this box stays away even
        // with ErrorBoxesInAutomaticMode set.
        if (!settings.automaticMode)
            ShowErrorBox(
                LocalisedFormat(kWrongBitnessText, {bitness == kSixtyFourBitProduct ? L"64" : L"32"}));
        EndInstallation();
    }
    // With redirection still on, a 32-bit process that opens System32 is sent to SysWOW64, so the
    // run stops before it touches the wrong folder.
    if (settings.redirectionSwitchFailed)
        FatalError("Wow64DisableWow64FsRedirection() failed");
}

void CheckExcludedSystems()
{
    // The field is a bit mask of system families; the running system is refused when its own bit
    // is set.
    if (!(Installation().script.excludedSystems & OsFamilyBit()))
        return;
    const String description = OsDescription(OsOmitServicePack | OsOmitEdition);
    RefuseInstallation(LocalisedFormat(kExcludedSystemText, {description.DataW()}));
}

// The master product counts as installed when its uninstall key opens and holds a non-empty normal
// or quiet uninstall command. An entry with neither is treated as missing.
void CheckMasterProduct()
{
    InstallSettings& settings = Installation();
    if (!(settings.script.productFlags & format::product_flag::NeedsMasterProduct))
        return;
    // Key name and display name fall back to this product's own name independently of each other.
    const String& keyName =
        IsBlank(settings.masterUninstallKey) ? settings.productName : settings.masterUninstallKey;
    const String& displayName =
        IsBlank(settings.masterDisplayName) ? settings.productName : settings.masterDisplayName;
    RegistryKey key;
    bool installed =
        OpenUninstallKeyForReading(key, keyName) && (!key.ReadStringW(L"UninstallString").IsEmpty() ||
                                                     !key.ReadStringW(L"QuietUninstallString").IsEmpty());
    const String location = installed ? ReadUninstallValue(key, L"InstallLocation") : String();
    // The placeholder, in any letter case, is replaced by the master's install location. Without a
    // location there is no directory to offer, so the master then counts as missing.
    if (installed && settings.defaultDirectoryW.EqualsNoCaseW(L"<master>")) {
        settings.defaultDirectoryW = location;
        installed = !location.IsEmpty();
    }
    if (!installed)
        RefuseInstallation(
            LocalisedFormat(kMasterMissingText, {WideOfMarked(displayName, kWindows1252).DataW()}));
}

void CheckSingleInstance()
{
    if (!(Installation().script.productFlags & format::product_flag::SingleInstance))
        return;
    static Mutex instance;  // held until the process ends
    // If Create does not succeed, a wait of 0 ms still tries to take the mutex without delaying
    // the start; the run is refused only when both fail.
    if (!instance.Create("Palisade QPS", true) && !instance.Wait(0))
        RefuseInstallation(Text(kAlreadyRunningText));
}

// Applies only to products that keep an uninstall record; for others the sequence state is left as
// it was.
void FindPreviousInstallation()
{
    const InstallSettings& settings = Installation();
    if (!(settings.script.productFlags & format::product_flag::KeepsUninstallRecord))
        return;
    SequenceState& sequence = Sequence();
    RegistryKey key;
    if (OpenUninstallKeyForReading(key, settings.uninstallKeyName)) {
        sequence.previousLocation = ReadUninstallValue(key, L"InstallLocation");
        sequence.oldVersion = MarkedOfWide(ReadUninstallValue(key, L"DisplayVersion"));
        sequence.previousSharedFiles = ReadUninstallValue(key, L"SharedFiles");
        sequence.previousStartMenu = ReadUninstallValue(key, L"ProductStartMenu");
    }
    const String locationValue = WideOfMarked(settings.script.previousLocationValue);
    // The location in the uninstall key wins; the script's own registry value is read only when
    // that one is empty.
    if (sequence.previousLocation.IsEmpty() && !locationValue.IsEmpty())
        sequence.previousLocation = ReadRegistryValueAt(locationValue);
    // Does not depend on the fallback above: the value is listed even if the uninstall key
    // supplied the location.
    if ((settings.productFlags2 & format::product_flag2::RemoveLocationValue) && !locationValue.IsEmpty())
        RecordFileListItem(FullRegistryValuePath(locationValue), FileListItem::RegistryValue);
    // A recorded location whose directory is gone does not count as an installation, though the
    // version and shared files read above stay in the state.
    sequence.previousInstallationFound =
        !sequence.previousLocation.IsEmpty() && DirectoryExistsW(sequence.previousLocation);
}

}  // namespace

void RunPreInstallChecks()
{
    // The order decides which refusal is seen when several apply. The search comes last because it
    // writes to the state and the file list, which a refused run has no use for.
    CheckBitness();
    CheckExcludedSystems();
    CheckMasterProduct();
    CheckSingleInstance();
    FindPreviousInstallation();
}
