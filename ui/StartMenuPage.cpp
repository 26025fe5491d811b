#include "ui/StartMenuPage.h"

#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/FolderBrowser.h"
#include "ui/WizardPage.h"

#include <shlobj.h>

namespace {

constexpr int kFolderEdit = 1015;
constexpr int kMaxTyped = 259;
constexpr int kTitle = 89;
constexpr int kHeadingText = 88;
constexpr int kInstallText = 90;
constexpr int kCancelText = 49;
constexpr int kBrowseText = 52;
constexpr int kStartMenuLayoutIndex = 5;
constexpr int kAllUsersShortcuts = 1;

class StartMenuPage : public WizardPage {
public:
    explicit StartMenuPage(String& folder)
        : WizardPage(L"StartMenuDlg", Installation().script.pageLayouts[kStartMenuLayoutIndex], kTitle),
          folder_(folder)
    {
    }

private:
    String Typed() const
    {
        String text;
        HWND edit = Control(kFolderEdit);
        text.SetLengthW(GetWindowTextLengthW(edit) + 1);
        text.SetLengthW(GetWindowTextW(edit, text.PtrAtW(0), text.LengthW()));
        return text;
    }

    void SetTexts() override
    {
        SetControlText(kHeading, Text(kHeadingText));
        SetButtonText(kNextButton, Text(kInstallText));
        SetButtonText(kCancelButton, Text(kCancelText));
        SetButtonText(kBrowseButton, Text(kBrowseText));
        SendMessageW(Control(kFolderEdit), EM_LIMITTEXT, kMaxTyped, 0);
        SetControlText(kFolderEdit, folder_);
    }

    void Opened() override { EnableWindow(Control(kNextButton), IsStartMenuName(Typed())); }

    void Browse()
    {
        FolderBrowsing browsing;
        browsing.title = Text(kHeadingText);
        browsing.initial = Typed();
        browsing.rootCsidl =
            Installation().script.shortcutMode == kAllUsersShortcuts ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS;
        browsing.relativeToRoot = true;
        String chosen;
        if (BrowseForFolder(Window(), browsing, chosen))
            SetControlText(kFolderEdit, chosen);
        SetFocus(Control(kFolderEdit));
    }

    bool Command(int id, int code) override
    {
        if (id == kFolderEdit && code == EN_CHANGE) {
            EnableWindow(Control(kNextButton), IsStartMenuName(Typed()));
            return true;
        }
        if (id == kBrowseButton && code == BN_CLICKED) {
            Browse();
            return true;
        }
        if (id == kNextButton && code == BN_CLICKED) {
            folder_ = Typed();
            End(kNextButton);
            return true;
        }
        return false;
    }

    String& folder_;
};

}  // namespace

bool IsStartMenuName(const String& nameW)
{
    return nameW.FindAnyOfW(L"/\"<>|*?:;") < 0 && !nameW.StartsWithW(L"\\") && nameW.FindW(L"\\\\") < 0;
}

bool ShowStartMenuPage(String& folder)
{
    StartMenuPage page(folder);
    return page.Show() != kCancelButton;
}
