/*
 * Lets the user type or browse for a Start menu folder. Changed enables Next only while
 * IsStartMenuName accepts the typed text.
 */
#include "ui/StartMenuPage.h"

#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/FolderEntryPage.h"

#include <shlobj.h>

namespace {

constexpr int kTitle = 89;
constexpr int kHeadingText = 88;
constexpr int kInstallText = 90;
constexpr int kStartMenuLayoutIndex = 5;
constexpr int kAllUsersShortcuts = 1;

class StartMenuPage : public FolderEntryPage {
public:
    explicit StartMenuPage(String& folder)
        : FolderEntryPage(L"StartMenuDlg", Installation().script.pageLayouts[kStartMenuLayoutIndex], kTitle,
                          folder)
    {
    }

private:
    void SetTexts() override { SetFolderTexts(kHeadingText, kInstallText); }

    void Changed() override { EnableWindow(Control(kNextButton), IsStartMenuName(Typed())); }

    FolderBrowsing Browsing() const override
    {
        FolderBrowsing browsing;
        browsing.title = Text(kHeadingText);
        // The shortcut mode decides whether browsing starts in the programs folder of all users or
        // of the current one.
        browsing.rootCsidl =
            Installation().script.shortcutMode == kAllUsersShortcuts ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS;
        browsing.relativeToRoot = true;
        return browsing;
    }
};

}  // namespace

bool IsStartMenuName(const String& nameW)
{
    // A relative path is accepted, such as Tools\Editor; a leading or doubled backslash is not.
    // Empty text contains nothing forbidden and passes.
    return nameW.FindAnyOfW(L"/\"<>|*?:;") < 0 && !nameW.StartsWithW(L"\\") && nameW.FindW(L"\\\\") < 0;
}

bool ShowStartMenuPage(String& folder)
{
    StartMenuPage page(folder);
    // Anything but Cancel counts as going on.
    return page.Show() != kCancelButton;
}
