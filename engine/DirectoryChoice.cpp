/*
 * Settles the installation directory and the start menu folder and stores both in the sequence
 * state. The directory comes from the first source that applies: a registry reference in the
 * script, the location of a previous installation, or a fresh choice from /d or the default. A
 * previous installation first has to pass the version checks, which can end the run or ask the
 * user. Settings, sequence state and startup settings are shared objects, and some checks also
 * write to them.
 */
#include "engine/DirectoryChoice.h"

#include "core/FileOperations.h"
#include "core/Folders.h"
#include "engine/SequenceMessages.h"
#include "engine/UninstallKey.h"
#include "format/ProductFlags.h"
#include "format/VersionCompare.h"
#include "session/InstallSettings.h"
#include "session/LocalisedFormat.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StartupSettings.h"
#include "session/StringTable.h"
#include "session/Variables.h"

namespace {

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
    const String fieldW = WideOfMarked(Installation().script.defaultInstallDir);
    // False means only that the script's field is no registry reference, and the next source is
    // tried. Once it is one, there is no fallback: an empty value or a missing folder refuses the
    // installation.
    if (!IsRegistryReferenceW(fieldW))
        return false;
    directory = ReadRegistryValueAt(fieldW);
    ExpandVariablesW(directory);
    String message;
    // Tested after the expansion, so a value that expands to nothing is refused as well.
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
    if (!(settings.script.productFlags & format::product_flag::MustUninstallBelowThreshold))
        return;
    // A blank threshold makes the rule apply to every old version. With a threshold of 5.0, an old
    // version 4.9 goes on to the checks below and 5.0 returns here.
    if (!IsBlank(settings.script.mustUninstallBelow) && !OldVersionBelow(settings.script.mustUninstallBelow))
        return;
    // Automatic mode is switched off for the whole run, so everything after this line behaves as
    // interactive.
    settings.automaticMode = false;
    // Either of the two commands is enough; the refusal comes only when both are absent.
    if (key.ReadStringW(L"QuietUninstallString").IsEmpty() && key.ReadStringW(L"UninstallString").IsEmpty())
        RefuseInstallation(Text(kNoUninstallCommandText));
    PageNotAvailable("MustUninstall");
}

void CheckDowngradeProtection(const RegistryKey& key)
{
    // The previous installation's key holds the lowest version that may be installed over it. The
    // new version is compared, not the old one: with a floor of 3.0, version 3.0 passes and 2.9
    // ends the installation, without a message in automatic mode.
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
    // Without the flag, or with either version unknown, the neutral reinstall text is used and the
    // three outcome fields in the sequence state keep their values.
    if (!(settings.script.productFlags & format::product_flag::CompareVersions) ||
        IsBlank(sequence.oldVersion) || IsBlank(settings.version))
        return kReinstallText;
    // The old version is the left operand, so a negative result means an upgrade: old 1.2 against
    // new 1.3 selects the upgrade text.
    const int comparison = format::compareVersions(sequence.oldVersion.Data(), settings.version.Data());
    sequence.sameVersion = comparison == 0;
    sequence.upgrade = comparison < 0;
    sequence.downgrade = comparison > 0;
    return sequence.sameVersion ? kSameVersionText : sequence.upgrade ? kUpgradeText : kDowngradeText;
}

void AskVersionQuestion()
{
    const InstallSettings& settings = Installation();
    // Returning here also skips the comparison, so sameVersion, upgrade and downgrade are not set
    // in these cases.
    if (settings.automaticMode || (settings.script.productFlags & format::product_flag::NoVersionQuestion))
        return;
    // The strings behind the DataW pointers are temporaries that last until the end of this
    // statement, long enough for the formatting. Splitting it up would leave the pointers
    // dangling.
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
    if (!(settings.script.productFlags & format::product_flag::OldVersionWarning) || settings.automaticMode ||
        IsBlank(Sequence().oldVersion))
        return;
    // A blank threshold warns about every known old version, otherwise only about those below it.
    if (!IsBlank(settings.script.oldVersionThreshold) &&
        !OldVersionBelow(settings.script.oldVersionThreshold))
        return;
    if (!AskQuestion(Text(kOldVersionText), Text(kQuestionCaption)))
        EndInstallation();
}

bool DirectoryOverPreviousInstallation(String& directory)
{
    const SequenceState& sequence = Sequence();
    if (!(Installation().script.productFlags & format::product_flag::KeepsUninstallRecord) ||
        !sequence.previousInstallationFound)
        return false;
    RegistryKey key;
    OpenUninstallKeyForReading(key, Installation().uninstallKeyName);
    // The order matters: the first two checks can end the installation before the user is asked
    // anything, and CheckMustUninstall can switch off automatic mode, which the later ones read.
    CheckMustUninstall(key);
    CheckDowngradeProtection(key);
    AskVersionQuestion();
    WarnAboutOldVersion();
    // The old location is taken over as it is, and a directory given with /d is not consulted.
    directory = sequence.previousLocation;
    return true;
}

String FreshDirectory()
{
    const InstallSettings& settings = Installation();
    if ((settings.script.productFlags & format::product_flag::AskForDirectory) && !settings.automaticMode)
        PageNotAvailable("ChooseDirDlg");
    // The override from /d wins over the default. This is the one place where it is read, so it
    // has no effect with a registry reference or over a previous installation.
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
        // The earlier start menu folder replaces the script's, unless none was recorded; then the
        // script's folder with its placeholders replaced stays.
        if (!sequence.previousStartMenu.IsEmpty())
            sequence.startMenuFolderW = sequence.previousStartMenu;
    } else if ((settings.script.productFlags & format::product_flag::AskForStartMenuFolder) &&
               !settings.automaticMode) {
        PageNotAvailable("StartMenuDlg");
    }
}

}  // namespace

void ChooseInstallationDirectory()
{
    String directory;
    // The short circuit means that a directory from the registry skips all checks against a
    // previous installation, including the version question.
    if (!DirectoryFromRegistry(directory) && !DirectoryOverPreviousInstallation(directory))
        directory = FreshDirectory();
    SequenceState& sequence = Sequence();
    sequence.installDir = directory;
    // The wide and narrow forms are set together, so that they name the same folder.
    sequence.installDirNarrow = MarkedOfWide(directory);
    ChooseStartMenuFolder();
}
