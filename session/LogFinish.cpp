/*
 * Closes the installation log at the end of a run. FinishLog first settles how the user is told,
 * then writes Install.LOG if the flag or a failure asks for it, and last sends later lines to that
 * file. The log itself is put together from a header, the lines of the temporary log and an
 * outcome, appended in that order.
 */
#include "core/BlockFile.h"
#include "core/DateTime.h"
#include "core/Fatal.h"
#include "core/OsDescription.h"
#include "format/Codes.h"
#include "session/ClosingMessage.h"
#include "session/InstallLog.h"
#include "session/InstallLogFile.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/TemporaryLog.h"

namespace {

constexpr char kInstallDateMask[] = "d-M-yy h:ii:ssap";
constexpr int kSeparatorStars = 46;
constexpr int kCompletionCaption = 43;

// The log is plain 8-bit text: wide values go in the ANSI code page.
void AppendLine(String& out, const char* label, const String& value)
{
    out.Append(label);
    out.Append(value);
    out.Append("\r\n", 2);
}

// When the file already holds an earlier log, blank lines and a row of stars set the new one off
// from it. The install type depends on a product flag, and the two version lines are left out when
// their value is blank.
String Header(bool fileHoldsData, bool previousInstallationFound)
{
    const InstallSettings& settings = Installation();
    String header;
    if (fileHoldsData) {
        header.Append("\r\n\r\n", 4);
        header.Repeat(header.Length(), 0, "*", kSeparatorStars);
        header.Append("\r\n", 2);
    }
    AppendLine(header, "Installation log for: ", AnsiOfWide(settings.productNameW));
    AppendLine(header, "Install date: ", DateTime::NowLocal().Format(kInstallDateMask));
    if (settings.script.productFlags & format::product_flag::KeepsUninstallRecord)
        AppendLine(header, "Install type: ", String(previousInstallationFound ? "Reinstall" : "New"));
    AppendLine(header, "Install location: ", AnsiOfWide(Sequence().installDir));
    AppendLine(header, "Installer version: ",
               String(format::kEngineVersion.data(), static_cast<int>(format::kEngineVersion.size())));
    const String version = AnsiOfWide(settings.versionW);
    if (!IsBlank(version))
        AppendLine(header, "Product version: ", version);
    if (!IsBlank(Sequence().oldVersion))
        AppendLine(header, "Overwriting version: ", AnsiOfWide(WideOfMarked(Sequence().oldVersion)));
    AppendLine(header, "Operating system: ", OsDescription());
    header.Append("\r\n", 2);
    return header;
}

String Outcome(bool failed)
{
    // The leading line break sets the outcome apart from the progress lines. The failure summary
    // is added as it stands, since its entries bring their own line breaks.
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
    // The position must be asked before the first write, or this log's own header would count as
    // earlier data.
    const String header = Header(log.Tell() > 0, previousInstallationFound);
    log.Write(header.Data(), header.Length());
    CopyTemporaryLogTo(log);
    const String outcome = Outcome(failed);
    log.Write(outcome.Data(), outcome.Length());
    return true;
}

}  // namespace

SummaryChoices FinishLog(bool previousInstallationFound, bool messagesAllowed, SummaryDisplay showSummary)
{
    // Read once, before any message is shown, so that the closing message and the outcome in the
    // file agree.
    const bool failed = HasFailures();
    bool viewWanted = false;
    SummaryChoices choices;
    switch (ChooseClosingMessage(failed, messagesAllowed, Installation())) {
    case ClosingMessage::None:
        break;
    case ClosingMessage::Completion:
        ShowCompletionMessage();
        break;
    case ClosingMessage::ViewLogQuestion:
        // Only the answer is kept here, because Install.LOG has not been written yet at this
        // point.
        viewWanted = AskToViewLog(InstallLogPathW());
        break;
    case ClosingMessage::SummaryPage:
        if (!showSummary)
            FatalError("The summary page is not available to the log's finishing step.");
        choices = showSummary();
        break;
    }
    bool written = false;
    if ((Installation().script.productFlags & format::product_flag::AlwaysWriteInstallLog) || failed)
        written = WriteInstallLog(previousInstallationFound, failed);
    // A wish to see the log is dropped when the file could not be opened or was not due to be
    // written.
    if (viewWanted && written)
        ViewLog();
    // This has to follow WriteInstallLog, which still copies the temporary log, and it runs even
    // when no Install.LOG was written.
    SendLinesToInstallLog();
    return choices;
}
