#include "engine/InstallationSequence.h"

#include "engine/Completion.h"
#include "engine/DirectoryChoice.h"
#include "engine/FileExtraction.h"
#include "engine/InstallSettings.h"
#include "engine/PreInstallChecks.h"
#include "engine/Preparation.h"
#include "engine/SequenceMessages.h"
#include "engine/SystemIntegration.h"
#include "integration/ShortcutSources.h"
#include "integration/ShortcutStep.h"
#include "ui/StringTable.h"
#include "uninstall/InstallationRecord.h"

namespace {

constexpr std::uint64_t kKeepsUninstallRecord = 1ull << 2;
constexpr std::uint64_t kNoGreeting = 1ull << 43;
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
    if (!settings.automaticMode && !(settings.script.productFlags & kNoGreeting))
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
    RunPreInstallChecks();
    RequireNoPagesBeforeDirectory();
    ChooseInstallationDirectory();
    PrepareInstallation();
    AddScriptShortcuts();
    ExtractFiles();
    AddUninstallerShortcuts();
    AddInstallLogShortcut();
    CreateShortcuts();
    IntegrateWithSystem();
    if (Installation().script.productFlags & kKeepsUninstallRecord)
        WriteUninstallerAndKey();
    CompleteInstallation();
}
