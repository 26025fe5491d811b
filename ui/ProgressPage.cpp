/*
 * Runs a modeless dialog beside work on the same thread, held in one static object. ShowProgress
 * opens it, registers its window as the modeless dialog and sets CloseProgress as an exit step.
 * The work then sends texts and positions and pumps between its steps, without which the window
 * would neither repaint nor react to Cancel. Two flags, pageLost and closing, tell a window
 * destroyed from elsewhere from one that CloseProgress destroys.
 */
#include "ui/ProgressPage.h"

#include "core/MessageBox.h"
#include "core/WindowMessages.h"
#include "format/ProductFlags.h"
#include "session/ExitRoutine.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/RunWindows.h"
#include "ui/WizardPage.h"

#include <commctrl.h>

#include <cstdint>
#include <optional>

namespace {

constexpr int kProgressBar = 1007;
constexpr int kStatusLine = 1011;
constexpr int kProgressLayoutIndex = 6;

constexpr int kInstallationTitle = 54;
constexpr int kInstallationHeading = 39;
constexpr int kUninstallationTitle = 55;
constexpr int kUninstallationHeading = 71;
constexpr int kCancelText = 49;
constexpr int kCancelQuestion = 28;
constexpr int kCancelCaption = 20;
// The uninstaller reads no script: its page is centred both ways.
constexpr unsigned kUninstallationPlacement = 27;

constexpr std::uint32_t kIdlePumpMs = 50;

// Set when the window goes without CloseProgress; Pump reads and clears it.
bool pageLost = false;
bool closing = false;
// The last position posted to the bar, so that repeats cost no message. It is -1 on a new page, so
// that even 0 is posted.
int postedPosition = -1;
std::uint32_t lastIdlePump = 0;

class ProgressPage final : public WizardPage {
public:
    // For an uninstallation the callback is dropped, and a null cancel_ is what keeps the Cancel
    // button disabled in SetTexts and AskToCancel silent.
    ProgressPage(ProgressRun run, void (*cancel)())
        : WizardPage(L"ProgressDlg", LayoutOf(run), TitleOf(run),
                     run == ProgressRun::Uninstallation ? kUninstallationTitle : kGeneralCaption),
          run_(run), cancel_(run == ProgressRun::Installation ? cancel : nullptr)
    {
    }

    using WizardPage::Close;
    using WizardPage::Control;
    using WizardPage::Open;
    using WizardPage::Window;

private:
    static int LayoutOf(ProgressRun run)
    {
        return run == ProgressRun::Uninstallation ? kBannerLayout
                                                  : Installation().script.pageLayouts[kProgressLayoutIndex];
    }

    static int TitleOf(ProgressRun run)
    {
        return run == ProgressRun::Uninstallation ? kUninstallationTitle : kInstallationTitle;
    }

    void Place() override
    {
        PlaceByPositionCode(Window(), run_ == ProgressRun::Uninstallation
                                          ? kUninstallationPlacement
                                          : Installation().script.progressPlacement);
    }

    void SetTexts() override
    {
        const bool installing = run_ == ProgressRun::Installation;
        SetControlText(kHeading, Text(installing ? kInstallationHeading : kUninstallationHeading));
        SetButtonText(kCancelButton, Text(kCancelText));
        const bool cancellable =
            cancel_ && !(Installation().script.productFlags & format::product_flag::NoProgressCancel);
        EnableWindow(Control(kCancelButton), cancellable);
    }

    // The page never ends itself: Cancel (or Escape, or Close) asks.
    bool Command(int id, int code) override
    {
        if ((id == kCancelButton && code == BN_CLICKED) || id == IDCANCEL)
            AskToCancel();
        return true;
    }

    INT_PTR Message(UINT message, WPARAM, LPARAM, bool& handled) override
    {
        // A dialog gives its answer to this message through DWLP_MSGRESULT; the TRUE returned only
        // says that the message was handled.
        if (message == WM_QUERYENDSESSION) {
            // Windows may not end the session while the work runs.
            SetWindowLongPtrW(Window(), DWLP_MSGRESULT, FALSE);
            handled = true;
            return TRUE;
        }
        if (message == WM_DESTROY) {
            // Cleared while the window is being destroyed, so that no dead handle stays
            // registered.
            SetModelessDialog(nullptr);
            pageLost = !closing;
        }
        return FALSE;
    }

    // A click that was posted before Cancel was greyed counts for nothing,
    // as does one while the question is open.
    void AskToCancel()
    {
        if (!cancel_ || asking_ || !IsWindowEnabled(Control(kCancelButton)))
            return;
        // The message box runs its own message loop, so this page can receive commands before the
        // answer is there.
        asking_ = true;
        const bool yes = ShowMessageBox(Text(kCancelQuestion).DataW(), Text(kCancelCaption).DataW(),
                                        MB_YESNO | MB_ICONQUESTION) == IDYES;
        // Reset before cancel_ runs, since that call need not come back.
        asking_ = false;
        if (yes)
            cancel_();
    }

    ProgressRun run_;
    void (*cancel_)();
    bool asking_ = false;
};

// Kept after the window is gone: CloseProgress may run inside the page's
// own message handling (the cancellation ends the process from there).
std::optional<ProgressPage> page;

}  // namespace

void ShowProgress(ProgressRun run, void (*cancel)())
{
    const InstallSettings& settings = Installation();
    // The check for an open page also protects it: emplace below would destroy the object of a
    // page still in use.
    if (ProgressPageOpen() || settings.automaticMode ||
        !(settings.script.productFlags & format::product_flag::ShowProgressPage))
        return;
    page.emplace(run, cancel);
    postedPosition = -1;
    if (!page->Open())
        return;
    // Reached only with a window, so after a failed Open neither the dialog nor the exit step is
    // registered.
    SetModelessDialog(page->Window());
    SetExitStep(ExitStep::CloseProgressPage, CloseProgress);
}

void CloseProgress()
{
    if (!ProgressPageOpen())
        return;
    // WM_DESTROY arrives during Close and reads this flag; without it, a regular close would count
    // as a lost page and Pump would report it.
    closing = true;
    page->Close();
    closing = false;
}

void DisableProgressCancel()
{
    if (ProgressPageOpen())
        EnableWindow(page->Control(kCancelButton), FALSE);
}

bool ProgressPageOpen()
{
    // Both tests are needed: the object does not exist before the first ShowProgress, and later it
    // outlives its window.
    return page && page->Window();
}

void ShowProgressText(const String& textW)
{
    if (ProgressPageOpen())
        SetDlgItemTextW(page->Window(), kStatusLine, textW.DataW());
}

void ShowProgressPosition(int percent)
{
    if (!ProgressPageOpen() || percent == postedPosition)
        return;
    postedPosition = percent;
    // Posted, so the work does not wait for the bar; the change shows once the messages are
    // pumped.
    PostMessageW(page->Control(kProgressBar), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

bool Pump()
{
    // The messages go first, because handling them may destroy the page and set pageLost. The flag
    // is then cleared, so one loss is reported once.
    const bool quitSeen = ProcessPendingMessages();
    const bool lost = pageLost;
    pageLost = false;
    return quitSeen || lost || StopRequested();
}

void PumpBetweenSteps()
{
    if (ProgressPageOpen()) {
        Pump();
        return;
    }
    const std::uint32_t now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 10 gives 26
    // ms, still under 50.
    if (now - lastIdlePump < kIdlePumpMs)
        return;
    lastIdlePump = now;
    ProcessPendingMessages();
}
