#include "engine/InstallationSequence.h"

#include "components/ComponentRegistration.h"
#include "engine/Completion.h"
#include "engine/DirectoryChoice.h"
#include "engine/FileExtraction.h"
#include "engine/InstallerBackground.h"
#include "engine/PreInstallChecks.h"
#include "engine/Preparation.h"
#include "engine/ProgramsToClose.h"
#include "engine/SequenceMessages.h"
#include "engine/SystemIntegration.h"
#include "format/ProductFlags.h"
#include "integration/ShortcutSources.h"
#include "integration/ShortcutStep.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "uninstall/InstallationRecord.h"

namespace {

constexpr int kLicencePreface = 63;
constexpr int kReadmePreface = 64;

// This build has no wizard pages: a run that would show one stops through
// the fatal path instead of skipping it.
void RequireNoLanguagePage()
{
    if (!Installation().automaticMode && LanguageCount() > 1)
        PageNotAvailable("language");
}

void RequireNoPagesBeforeDirectory()
{
    const InstallSettings& settings = Installation();
    if (!settings.automaticMode && !(settings.script.productFlags & format::product_flag::NoGreeting))
        PageNotAvailable("greeting");
    if (!settings.script.installPassword.empty())
        PageNotAvailable("EnterPassword");
    if (settings.automaticMode)
        return;
    if (!settings.script.licenceTexts.empty() || !Text(kLicencePreface).IsEmpty())
        PageNotAvailable("LicenseDlg");
    if (!settings.script.readmeTexts.empty() || !Text(kReadmePreface).IsEmpty())
        PageNotAvailable("ReadmeDlg");
}

}  // namespace

void RunInstallation()
{
    RequireNoLanguagePage();
    ShowLocalisedBackgroundTitle();
    RunPreInstallChecks();
    RequireNoPagesBeforeDirectory();
    CloseProgramsBeforeInstalling();
    ChooseInstallationDirectory();
    PrepareInstallation();
    AddScriptShortcuts();
    ExtractFiles();
    RegisterComponentsAfterFiles();
    AddUninstallerShortcuts();
    AddInstallLogShortcut();
    CreateShortcuts();
    IntegrateWithSystem();
    if (Installation().script.productFlags & format::product_flag::KeepsUninstallRecord)
        WriteUninstallerAndKey();
    CompleteInstallation();
}
