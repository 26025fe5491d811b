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
#include "core/Win32.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/StringTable.h"
#include "ui/DocumentPage.h"
#include "ui/GreetingPage.h"
#include "ui/LanguagePage.h"
#include "ui/PasswordPage.h"
#include "ui/ProgressPage.h"
#include "uninstall/InstallationRecord.h"

#include <vector>

namespace {

constexpr int kLicencePreface = 63;
constexpr int kReadmePreface = 64;

// Cancel on the language page ends the run without the cancellation message.
void ChooseLanguage()
{
    if (!Installation().automaticMode && LanguageCount() > 1 && ShowLanguagePage() < 0)
        EndInstallation();
}

String Bytes(const format::Bytes& bytes)
{
    return String(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// The string-table preface as a document of its own, in UTF-8 after a
// byte-order mark, so that it may be rich text like the script's texts.
String Preface(int number)
{
    const String text = Text(number);
    String document("\xEF\xBB\xBF");
    String utf8;
    String::WideToMulti(text.DataW(), text.LengthW(), utf8, CP_UTF8);
    document.Append(utf8);
    return document;
}

void ShowDocuments(DocumentKind kind, int preface, const std::vector<format::Bytes>& texts)
{
    if (!Text(preface).IsEmpty() && !ShowDocumentPage(kind, Preface(preface)))
        CancelInstallation();
    for (const format::Bytes& text : texts)
        if (!text.empty() && !ShowDocumentPage(kind, Bytes(text)))
            CancelInstallation();
}

void ShowPagesBeforeDirectory()
{
    const InstallSettings& settings = Installation();
    if (!settings.automaticMode && !(settings.script.productFlags & format::product_flag::NoGreeting) &&
        !ShowGreeting())
        EndInstallation();
    if (!settings.script.installPassword.empty() &&
        !ShowPasswordPage(WideOfMarked(settings.script.installPassword)))
        CancelInstallation();
    if (settings.automaticMode)
        return;
    ShowDocuments(DocumentKind::Licence, kLicencePreface, settings.script.licenceTexts);
    ShowDocuments(DocumentKind::Readme, kReadmePreface, settings.script.readmeTexts);
}

}  // namespace

void RunInstallation()
{
    ChooseLanguage();
    ShowLocalisedBackgroundTitle();
    RunPreInstallChecks();
    ShowPagesBeforeDirectory();
    CloseProgramsBeforeInstalling();
    ChooseInstallationDirectory();
    PrepareInstallation();
    AddScriptShortcuts();
    ExtractFiles();
    // What follows the files registers the product with the system and is
    // not taken back: from here on the installation cannot be cancelled.
    DisableProgressCancel();
    RegisterComponentsAfterFiles();
    AddUninstallerShortcuts();
    AddInstallLogShortcut();
    CreateShortcuts();
    IntegrateWithSystem();
    if (Installation().script.productFlags & format::product_flag::KeepsUninstallRecord)
        WriteUninstallerAndKey();
    CompleteInstallation();
}
