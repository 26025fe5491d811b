/*
 * Closes the log at the end of a run. FinishLog shows the closing message that fits the result,
 * then writes the log if the product asks for it or something failed, and opens it for a user who
 * wanted to see it. One complete log is a header, the content of the temporary log and an outcome,
 * appended in that order to whatever the file already holds.
 */
#include "core/BlockFile.h"
#include "core/DateTime.h"
#include "core/Fatal.h"
#include "core/OsDescription.h"
#include "engine/ClosingMessage.h"
#include "engine/InstallLog.h"
#include "engine/InstallLogFile.h"
#include "engine/InstallSettings.h"
#include "engine/SequenceState.h"
#include "engine/TemporaryLog.h"
#include "format/Codes.h"
#include "ui/StringTable.h"

namespace {

constexpr char kInstallDateMask[] = "d-M-yy h:ii:ssap";
constexpr int kSeparatorStars = 46;
constexpr int kCompletionCaption = 43;

// The log is plain 8-bit text: wide values go in the ANSI code page.
String Ansi(const String& wide)
{
    String narrow;
    if (!wide.IsEmpty())
        String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, -1, "?");
    return narrow;
}

// Trims a copy, so a version that is not blank goes into the header with its own spacing.
bool IsBlank(const String& text)
{
    String trimmed = text;
    trimmed.Trim();
    return trimmed.IsEmpty();
}

void AppendLine(String& out, const char* label, const String& value)
{
    out.Append(label);
    out.Append(value);
    out.Append("\r\n", 2);
}

String Header(bool fileHoldsData, bool previousInstallationFound)
{
    const InstallSettings& settings = Installation();
    String header;
    if (fileHoldsData) {
        header.Append("\r\n\r\n", 4);
        header.Repeat(header.Length(), 0, "*", kSeparatorStars);
        header.Append("\r\n", 2);
    }
    AppendLine(header, "Installation log for: ", Ansi(settings.productNameW));
    AppendLine(header, "Install date: ", DateTime::NowLocal().Format(kInstallDateMask));
    if (settings.script.productFlags & format::kUninstallRecordFlag)
        AppendLine(header, "Install type: ", String(previousInstallationFound ? "Reinstall" : "New"));
    AppendLine(header, "Install location: ", Ansi(Sequence().installDir));
    AppendLine(header, "Installer version: ",
               String(format::kEngineVersion.data(), static_cast<int>(format::kEngineVersion.size())));
    const String version = Ansi(settings.versionW);
    if (!IsBlank(version))
        AppendLine(header, "Product version: ", version);
    // Goes in as it stands, while the wide product version above has to pass through Ansi first.
    if (!IsBlank(Sequence().oldVersion))
        AppendLine(header, "Overwriting version: ", Sequence().oldVersion);
    AppendLine(header, "Operating system: ", OsDescription());
    header.Append("\r\n", 2);
    return header;
}

String Outcome(bool failed)
{
    String outcome("\r\n");
    if (failed) {
        outcome.Append("*** FAILURE SUMMARY ***\r\n");
        outcome.Append(FailureSummary());
    } else {
        AppendLine(outcome, "", NarrowText(kCompletionCaption));
    }
    return outcome;
}

// Appends one complete log; false when Install.LOG cannot be opened. What
// cannot be written once it is open is skipped.
bool WriteInstallLog(bool previousInstallationFound, bool failed)
{
    BlockFile log;
    if (!OpenInstallLogForAppending(log))
        return false;
    // The position is read before anything is written: above zero the file already holds data, and
    // only then does the header open with the row of stars.
    const String header = Header(log.Tell() > 0, previousInstallationFound);
    log.Write(header.Data(), header.Length());
    CopyTemporaryLogTo(log);
    const String outcome = Outcome(failed);
    log.Write(outcome.Data(), outcome.Length());
    return true;
}

}  // namespace

void FinishLog(bool previousInstallationFound, bool messagesAllowed)
{
    // Asked once, before any message, so that the closing message, the decision to write and the
    // outcome text rest on the same answer.
    const bool failed = HasFailures();
    bool viewWanted = false;
    switch (ChooseClosingMessage(failed, messagesAllowed, Installation())) {
    case ClosingMessage::None:
        break;
    case ClosingMessage::Completion:
        ShowCompletionMessage();
        break;
    case ClosingMessage::ViewLogQuestion:
        // The question comes before the log is written, so the answer is kept until the file is
        // there to be shown.
        viewWanted = AskToViewLog(InstallLogPathW());
        break;
    case ClosingMessage::SummaryPage:
        FatalError("The summary page is not available in this build.");
    }
    bool written = false;
    // A failure forces the log even where the flag is not set; written stays false when no log was
    // due or Install.LOG could not be opened, and then nothing is shown.
    if ((Installation().script.productFlags & kLogAlwaysWrittenFlag) || failed)
        written = WriteInstallLog(previousInstallationFound, failed);
    if (viewWanted && written)
        ViewLog();
    SendLinesToInstallLog();
}
