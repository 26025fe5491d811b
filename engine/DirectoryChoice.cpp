#include "engine/DirectoryChoice.h"

#include "core/FileOperations.h"
#include "core/Folders.h"
#include "engine/InstallSettings.h"
#include "engine/LocalisedFormat.h"
#include "engine/ScriptText.h"
#include "engine/SequenceMessages.h"
#include "engine/SequenceState.h"
#include "engine/StartupSettings.h"
#include "engine/UninstallKey.h"
#include "engine/Variables.h"
#include "format/VersionCompare.h"
#include "ui/StringTable.h"

namespace {

constexpr std::uint64_t kMustUninstall = 1ull << 0;
constexpr std::uint64_t kKeepsUninstallRecord = 1ull << 2;
constexpr std::uint64_t kAskForDirectory = 1ull << 7;
constexpr std::uint64_t kNoVersionQuestion = 1ull << 28;
constexpr std::uint64_t kAskForStartMenuFolder = 1ull << 34;
constexpr std::uint64_t kCompareVersions = 1ull << 36;
constexpr std::uint64_t kOldVersionWarning = 1ull << 44;

constexpr int kReinstallQuestionCaption = 2;
constexpr int kReinstallText = 3;
constexpr int kSameVersionText = 4;
constexpr int kUpgradeText = 5;
constexpr int kDowngradeText = 6;
constexpr int kContinueQuestion = 7;
constexpr int kNoUninstallCommandText = 9;
constexpr int kQuestionCaption = 20;
constexpr int kOldVersionText = 72;
constexpr int kNoDowngradeText = 106;

// Old version lower than `version`.
bool OldVersionBelow(const std::string& version)
{
    return format::compareVersions(Sequence().oldVersion.Data(), version) < 0;
}

bool DirectoryFromRegistry(String& directory)
{
    const std::string& field = Installation().script.defaultInstallDir;
    if (field.rfind("HKLM\\", 0) != 0 && field.rfind("HKCU\\", 0) != 0)
        return false;
    const String fieldW = WideOfMarked(field);
    directory = ReadRegistryValueAt(fieldW);
    ExpandVariablesW(directory);
    String message;
    if (directory.IsEmpty()) {
        message.FormatW(L"Failed to obtain installation directory from \"%s\"", fieldW.DataW());
        RefuseInstallation(message);
    }
    if (!DirectoryExistsW(directory)) {
        message.FormatW(L"Installation directory \"%s\" obtained from \"%s\" does not exist.",
                        directory.DataW(), fieldW.DataW());
        RefuseInstallation(message);
    }
    return true;
}

void CheckMustUninstall(const RegistryKey& key)
{
    InstallSettings& settings = Installation();
    if (!(settings.script.productFlags & kMustUninstall))
        return;
    if (!IsBlank(settings.script.mustUninstallBelow) && !OldVersionBelow(settings.script.mustUninstallBelow))
        return;
    settings.automaticMode = false;
    if (key.ReadStringW(L"QuietUninstallString").IsEmpty() && key.ReadStringW(L"UninstallString").IsEmpty())
        RefuseInstallation(Text(kNoUninstallCommandText));
    PageNotAvailable("MustUninstall");
}

void CheckDowngradeProtection(const RegistryKey& key)
{
    String floor = key.ReadStringW(L"NoDowngradeBelow");
    floor.TrimW();
    if (floor.IsEmpty())
        return;
    const String floorNarrow = MarkedOfWide(floor);
    if (format::compareVersions(Installation().version.Data(), floorNarrow.Data()) >= 0)
        return;
    if (!Installation().automaticMode)
        ShowErrorBox(LocalisedFormat(kNoDowngradeText, {floor.DataW()}));
    EndInstallation();
}

// The comparison runs only where its outcome words the question.
int VersionQuestionText()
{
    const InstallSettings& settings = Installation();
    SequenceState& sequence = Sequence();
    if (!(settings.script.productFlags & kCompareVersions) || IsBlank(sequence.oldVersion) ||
        IsBlank(settings.version))
        return kReinstallText;
    const int comparison = format::compareVersions(sequence.oldVersion.Data(), settings.version.Data());
    sequence.sameVersion = comparison == 0;
    sequence.upgrade = comparison < 0;
    sequence.downgrade = comparison > 0;
    return sequence.sameVersion ? kSameVersionText : sequence.upgrade ? kUpgradeText : kDowngradeText;
}

void AskVersionQuestion()
{
    const InstallSettings& settings = Installation();
    if (settings.automaticMode || (settings.script.productFlags & kNoVersionQuestion))
        return;
    const String question =
        LocalisedFormat(VersionQuestionText(), {L"\r\n", Sequence().previousLocation.DataW(), L"\r\n\r\n",
                                                Text(kContinueQuestion).DataW()});
    if (!AskQuestion(question, Text(kReinstallQuestionCaption)))
        CancelInstallation();
}

// Automatic mode asks nothing and goes on, as with the version question.
void WarnAboutOldVersion()
{
    const InstallSettings& settings = Installation();
    if (!(settings.script.productFlags & kOldVersionWarning) || settings.automaticMode ||
        IsBlank(Sequence().oldVersion))
        return;
    if (!IsBlank(settings.script.oldVersionThreshold) &&
        !OldVersionBelow(settings.script.oldVersionThreshold))
        return;
    if (!AskQuestion(Text(kOldVersionText), Text(kQuestionCaption)))
        EndInstallation();
}

bool DirectoryOverPreviousInstallation(String& directory)
{
    const SequenceState& sequence = Sequence();
    if (!(Installation().script.productFlags & kKeepsUninstallRecord) || !sequence.previousInstallationFound)
        return false;
    RegistryKey key;
    OpenUninstallKeyForReading(key, Installation().uninstallKeyName);
    CheckMustUninstall(key);
    CheckDowngradeProtection(key);
    AskVersionQuestion();
    WarnAboutOldVersion();
    directory = sequence.previousLocation;
    return true;
}

String FreshDirectory()
{
    const InstallSettings& settings = Installation();
    if ((settings.script.productFlags & kAskForDirectory) && !settings.automaticMode)
        PageNotAvailable("ChooseDirDlg");
    String directory = Startup().directoryOverride;
    if (directory.IsEmpty())
        directory = settings.defaultDirectoryW;
    CreateDirectoryTreeW(directory);
    return directory;
}

void ChooseStartMenuFolder()
{
    const InstallSettings& settings = Installation();
    SequenceState& sequence = Sequence();
    sequence.startMenuFolderW = settings.startMenuFolderW;
    ReplacePlaceholders(sequence.startMenuFolderW);
    if (sequence.previousInstallationFound) {
        if (!sequence.previousStartMenu.IsEmpty())
            sequence.startMenuFolderW = sequence.previousStartMenu;
    } else if ((settings.script.productFlags & kAskForStartMenuFolder) && !settings.automaticMode) {
        PageNotAvailable("StartMenuDlg");
    }
}

}  // namespace

void ChooseInstallationDirectory()
{
    String directory;
    if (!DirectoryFromRegistry(directory) && !DirectoryOverPreviousInstallation(directory))
        directory = FreshDirectory();
    SequenceState& sequence = Sequence();
    sequence.installDir = directory;
    sequence.installDirNarrow = MarkedOfWide(directory);
    ChooseStartMenuFolder();
}
