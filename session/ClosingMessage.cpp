/*
 * Chooses how the run's end is told to the user and shows the two message boxes; the summary page
 * is only a result value here. The choice also edits the product flags in settings, so later
 * readers of OfferLog see its outcome.
 */
#include "session/ClosingMessage.h"

#include "core/Win32.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"

namespace {

constexpr int kViewLogQuestionText = 40;
constexpr int kViewLogQuestionCaption = 41;
constexpr int kCompletionText = 42;
constexpr int kCompletionCaption = 43;

bool HasExitActions(const format::Script& script)
{
    return !script.exitDocument.empty() || !script.exitProgram.empty() ||
           !script.exitSecondDocument.empty() || (script.productFlags & format::product_flag::OfferLog) != 0;
}

}  // namespace

ClosingMessage ChooseClosingMessage(bool failed, bool messagesAllowed, InstallSettings& settings)
{
    if (!messagesAllowed || settings.automaticMode)
        return ClosingMessage::None;
    if (failed)
        return ClosingMessage::ViewLogQuestion;
    std::uint64_t& flags = settings.script.productFlags;
    if (flags & format::product_flag::NoClosingMessage)
        return ClosingMessage::None;
    // Has to come before HasExitActions, which counts OfferLog: with OfferLog as the only exit
    // action and AlwaysWriteInstallLog unset, the result is Completion, not SummaryPage.
    if (!(flags & format::product_flag::AlwaysWriteInstallLog))
        flags &= ~format::product_flag::OfferLog;
    // RestartNeeded outranks the exit actions: even with an exit program set, the plain completion
    // message is chosen.
    if (!HasExitActions(settings.script) || (flags & format::product_flag::RestartNeeded))
        return ClosingMessage::Completion;
    return ClosingMessage::SummaryPage;
}

void ShowCompletionMessage()
{
    MessageBoxW(nullptr, Text(kCompletionText).DataW(), Text(kCompletionCaption).DataW(),
                MB_OK | MB_ICONINFORMATION);
}

// The path replaces the text's first "%s"; the text is never used as a
// format, so a translation with other percent signs stays as it is.
bool AskToViewLog(const String& installLogW)
{
    String question = Text(kViewLogQuestionText);
    question.ReplaceAllW(L"%s", installLogW.DataW(), nullptr, FindFirstOnly);
    // A box that could not be shown returns 0 and so counts as No.
    return MessageBoxW(nullptr, question.DataW(), Text(kViewLogQuestionCaption).DataW(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}
