/*
 * Greets the user either in a message box or on a wizard page, depending on the layout number in
 * the script. On the page, SetTexts builds the greeting and the link and keeps the address in
 * address_, which Message opens when the link is used.
 */
#include "ui/GreetingPage.h"

#include "core/MessageBox.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/WizardPage.h"

#include <commctrl.h>
#include <shellapi.h>

namespace {

constexpr int kLinkControl = 1040;
constexpr int kGreetingText = 1;
constexpr int kBannerTitle = 103;
constexpr int kLinkText = 105;
constexpr int kNextText = 48;
constexpr int kCancelText = 49;
constexpr int kGreetingLayoutIndex = 0;

int GreetingLayout()
{
    return Installation().script.pageLayouts[kGreetingLayoutIndex];
}

String LinkAddress()
{
    const format::Bytes& address = Installation().script.greetingLink;
    String wide;
    // With no stored address the result stays empty, and SetTexts then leaves the link control
    // untouched.
    if (!address.empty())
        String::MultiToWide(reinterpret_cast<const char*>(address.data()), static_cast<int>(address.size()),
                            wide, CP_UTF8);
    return wide;
}

class GreetingPage : public WizardPage {
public:
    GreetingPage()
        : WizardPage(L"GreetingDlg", GreetingLayout(),
                     GreetingLayout() == kBannerLayout ? kBannerTitle : kGeneralCaption)
    {
    }

private:
    void SetTexts() override
    {
        String text;
        // Two line breaks move the greeting down two lines in the banner layout.
        if (Layout() == kBannerLayout)
            text.AssignW(L"\r\n\r\n");
        text.Append(Text(kGreetingText));
        SetControlText(kHeading, text);
        address_ = LinkAddress();
        String link = Text(kLinkText);
        if (!address_.IsEmpty() && !link.IsEmpty()) {
            String anchor(L"<a href=\"");
            anchor.Append(address_);
            anchor.AppendW(L"\">");
            // The link control understands anchor markup, and the translated string holds a bare
            // <a>. With address X, "<a>Visit us</a>" becomes "<a href="X">Visit us</a>". A string
            // without <a> is shown unchanged.
            link.ReplaceAllW(L"<a>", anchor.DataW());
            SetControlText(kLinkControl, link);
        }
        SetButtonText(kNextButton, Text(kNextText));
        SetButtonText(kCancelButton, Text(kCancelText));
    }

    INT_PTR Message(UINT message, WPARAM, LPARAM lParam, bool& handled) override
    {
        if (message != WM_NOTIFY)
            return FALSE;
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // NM_CLICK comes from the mouse and NM_RETURN from the Enter key, so the link works from
        // the keyboard too.
        if (header->idFrom == kLinkControl && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            ShellExecuteW(Window(), L"open", address_.DataW(), nullptr, nullptr, SW_SHOWNORMAL);
            handled = true;
        }
        return TRUE;
    }

    String address_;
};

}  // namespace

bool ShowGreeting()
{
    // Any answer but Cancel counts as agreement, on the page below as well.
    if (GreetingLayout() == kPlainLayout)
        return ShowMessageBox(Text(kGreetingText).DataW(), Text(kGeneralCaption).DataW(), MB_OKCANCEL) !=
               IDCANCEL;
    GreetingPage page;
    return page.Show() != kCancelButton;
}
