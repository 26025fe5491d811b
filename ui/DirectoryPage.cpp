#include "ui/DirectoryPage.h"

#include "core/Drives.h"
#include "format/ProductFlags.h"
#include "session/EstimatedSize.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "ui/FolderBrowser.h"
#include "ui/WizardPage.h"

#include <shlobj.h>

namespace {

constexpr int kFolderEdit = 1015;
constexpr int kRequiredLine = 1036;
constexpr int kAvailableLine = 1037;
constexpr int kMaxTyped = 259;
constexpr int kTitle = 24;
constexpr int kHeadingText = 11;
constexpr int kNextText = 48;
constexpr int kInstallText = 90;
constexpr int kCancelText = 49;
constexpr int kBrowseText = 52;
constexpr int kRequiredLabel = 92;
constexpr int kAvailableLabel = 93;
constexpr int kDirectoryLayoutIndex = 4;

String Labelled(int label, std::int64_t bytes)
{
    String line = Text(label);
    line.AppendW(L" ");
    line.Append(SizeTextW(bytes));
    return line;
}

class DirectoryPage : public WizardPage {
public:
    explicit DirectoryPage(String& folder)
        : WizardPage(L"ChooseDirDlg", Installation().script.pageLayouts[kDirectoryLayoutIndex], kTitle),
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
        const bool startMenuFollows =
            (Installation().script.productFlags & format::product_flag::AskForStartMenuFolder) != 0;
        SetControlText(kHeading, Text(kHeadingText));
        SetButtonText(kNextButton, Text(startMenuFollows ? kNextText : kInstallText));
        SetButtonText(kCancelButton, Text(kCancelText));
        SetButtonText(kBrowseButton, Text(kBrowseText));
        SendMessageW(Control(kFolderEdit), EM_LIMITTEXT, kMaxTyped, 0);
        SetControlText(kFolderEdit, folder_);
    }

    void Opened() override { ShowDiskSpace(); }

    void ShowDiskSpace()
    {
        const String typed = Typed();
        SequenceState& sequence = Sequence();
        sequence.estimatedSize = EstimatedInstallationSize(typed.DataW());
        sequence.estimatedSizeKnown = true;
        SetControlText(kRequiredLine,
                       Labelled(kRequiredLabel, static_cast<std::int64_t>(sequence.estimatedSize)));
        std::int64_t free = 0, total = 0;
        if (FreeDiskSpaceW(typed, free, total))
            SetControlText(kAvailableLine, Labelled(kAvailableLabel, free < 0 ? 0 : free));
        else
            SetControlText(kAvailableLine, String());
    }

    void Browse()
    {
        FolderBrowsing browsing;
        browsing.title = Text(kHeadingText);
        browsing.initial = Typed();
        browsing.rootCsidl = (Installation().script.productFlags & format::product_flag::LocalDirectoryOnly)
                                 ? CSIDL_DRIVES
                                 : CSIDL_DESKTOP;
        String chosen;
        if (BrowseForFolder(Window(), browsing, chosen))
            SetControlText(kFolderEdit, chosen);
        SetFocus(Control(kFolderEdit));
    }

    bool Command(int id, int code) override
    {
        if (id == kFolderEdit && code == EN_CHANGE) {
            ShowDiskSpace();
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

bool ShowDirectoryPage(String& folder)
{
    DirectoryPage page(folder);
    return page.Show() != kCancelButton;
}
