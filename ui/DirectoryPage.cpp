/*
 * Lets the user set the installation folder while two lines show the space needed and the space
 * free. ShowDirectoryPage runs the page on the caller's folder string. FolderEntryPage calls
 * Changed once on opening and again after each edit, and Changed works out both figures from the
 * text as typed. The estimate also goes into the shared sequence state, where it stays even if the
 * page is then cancelled.
 */
#include "ui/DirectoryPage.h"

#include "core/Drives.h"
#include "format/ProductFlags.h"
#include "session/EstimatedSize.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "ui/FolderEntryPage.h"

#include <shlobj.h>

namespace {

constexpr int kRequiredLine = 1036;
constexpr int kAvailableLine = 1037;
constexpr int kTitle = 24;
constexpr int kHeadingText = 11;
constexpr int kNextText = 48;
constexpr int kInstallText = 90;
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

bool Flag(std::uint64_t bit)
{
    return (Installation().script.productFlags & bit) != 0;
}

class DirectoryPage : public FolderEntryPage {
public:
    explicit DirectoryPage(String& folder)
        : FolderEntryPage(L"ChooseDirDlg", Installation().script.pageLayouts[kDirectoryLayoutIndex], kTitle,
                          folder)
    {
    }

private:
    void SetTexts() override
    {
        // The caption of the confirming button depends on whether the product also asks for a
        // Start-menu folder: string 48 if it does, string 90 if not.
        SetFolderTexts(kHeadingText,
                       Flag(format::product_flag::AskForStartMenuFolder) ? kNextText : kInstallText);
    }

    // The space lines for the drive of the typed path.
    void Changed() override
    {
        const String typed = Typed();
        SequenceState& sequence = Sequence();
        sequence.estimatedSize = EstimatedInstallationSize(typed.DataW());
        sequence.estimatedSizeKnown = true;
        SetControlText(kRequiredLine,
                       Labelled(kRequiredLabel, static_cast<std::int64_t>(sequence.estimatedSize)));
        std::int64_t free = 0, total = 0;
        // A negative figure is shown as 0. When the query fails, the line is emptied so that the
        // figure of an earlier path does not stay on screen.
        if (FreeDiskSpaceW(typed, free, total))
            SetControlText(kAvailableLine, Labelled(kAvailableLabel, free < 0 ? 0 : free));
        else
            SetControlText(kAvailableLine, String());
    }

    FolderBrowsing Browsing() const override
    {
        FolderBrowsing browsing;
        browsing.title = Text(kHeadingText);
        // Rooted at the drives, the browser offers no network places; rooted at the desktop, it
        // does.
        browsing.rootCsidl = Flag(format::product_flag::LocalDirectoryOnly) ? CSIDL_DRIVES : CSIDL_DESKTOP;
        return browsing;
    }
};

}  // namespace

bool ShowDirectoryPage(String& folder)
{
    DirectoryPage page(folder);
    return page.Show() != kCancelButton;
}
