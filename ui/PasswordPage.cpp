/*
 * Lets the page end with Next only when the typed text matches the stored password. Command takes
 * the Next click and asks Matches; then either End closes the page or RefuseEntry reports the
 * error and leaves it open for another try.
 */
#include "ui/PasswordPage.h"

#include "core/MessageBox.h"
#include "session/StringTable.h"
#include "ui/WizardPage.h"

namespace {

constexpr int kLabel = 1039;
constexpr int kPasswordEdit = 1019;
constexpr int kMaxTyped = 64;
constexpr int kCaption = 75;
constexpr int kHeadingText = 76;
constexpr int kLabelText = 27;
constexpr int kCancelText = 49;
constexpr int kWrongPasswordText = 102;
constexpr int kErrorCaption = 21;
constexpr DWORD kWrongEntryWaitMs = 500;

class PasswordPage : public WizardPage {
public:
    explicit PasswordPage(const String& password)
        : WizardPage(L"EnterPassword", kCaption), password_(password)
    {
    }

private:
    void SetTexts() override
    {
        SetControlText(kHeading, Text(kHeadingText));
        SetControlText(kLabel, Text(kLabelText));
        SetButtonText(kNextButton, String(L"OK"));
        SetButtonText(kCancelButton, Text(kCancelText));
        SendMessageW(Control(kPasswordEdit), EM_LIMITTEXT, kMaxTyped, 0);
    }

    void Opened() override { Focus(kPasswordEdit); }

    bool Matches() const
    {
        const String typed = ControlText(kPasswordEdit);
        // The lengths are compared first, so the count given to EqualsW fits both texts.
        return typed.LengthW() == password_.LengthW() &&
               typed.EqualsW(password_.DataW(), password_.LengthW());
    }

    void RefuseEntry()
    {
        // The wait blocks this thread, so the page handles no input meanwhile.
        Sleep(kWrongEntryWaitMs);
        String caption = Text(kErrorCaption);
        if (caption.IsEmpty())
            caption.AssignW(L"Error");
        ShowMessageBox(Text(kWrongPasswordText).DataW(), caption.DataW(), MB_OK | MB_ICONERROR);
        HWND edit = Control(kPasswordEdit);
        SetFocus(edit);
        // Selects the whole entry, so that typing replaces it.
        SendMessageW(edit, EM_SETSEL, 0, -1);
    }

    bool Command(int id, int code) override
    {
        if (id != kNextButton || code != BN_CLICKED)
            return false;
        if (Matches())
            End(kNextButton);
        else
            RefuseEntry();
        return true;
    }

    // A reference, not a copy: the caller's string must outlive the page.
    const String& password_;
};

}  // namespace

bool ShowPasswordPage(const String& passwordW)
{
    if (passwordW.IsEmpty())
        return true;
    PasswordPage page(passwordW);
    // Any result other than Next counts as not passed.
    return page.Show() == kNextButton;
}
