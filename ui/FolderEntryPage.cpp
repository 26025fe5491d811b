/*
 * Carries the folder text from the caller's string into the edit control and back. Derived pages
 * supply the reaction to a change and the browser's settings. The string is written only when Next
 * is clicked, so leaving the page another way keeps the old folder.
 */
#include "ui/FolderEntryPage.h"

#include "session/StringTable.h"

namespace {

constexpr int kFolderEdit = 1015;
constexpr int kMaxTyped = 259;
constexpr int kCancelText = 49;
constexpr int kBrowseText = 52;

}  // namespace

FolderEntryPage::FolderEntryPage(const wchar_t* baseName, int layout, int titleString, String& folder)
    : WizardPage(baseName, layout, titleString), folder_(folder)
{
}

String FolderEntryPage::Typed() const
{
    return ControlText(kFolderEdit);
}

void FolderEntryPage::SetFolderTexts(int headingText, int nextText)
{
    SetControlText(kHeading, Text(headingText));
    SetButtonText(kNextButton, Text(nextText));
    SetButtonText(kCancelButton, Text(kCancelText));
    SetButtonText(kBrowseButton, Text(kBrowseText));
    // The limit binds typing and pasting, not text set by the program.
    SendMessageW(Control(kFolderEdit), EM_LIMITTEXT, kMaxTyped, 0);
    SetControlText(kFolderEdit, folder_);
}

bool FolderEntryPage::Command(int id, int code)
{
    if (id == kFolderEdit && code == EN_CHANGE) {
        Changed();
        return true;
    }
    if (id == kBrowseButton && code == BN_CLICKED) {
        FolderBrowsing browsing = Browsing();
        browsing.initial = Typed();
        String chosen;
        // In a single-line edit, setting the text raises EN_CHANGE, so a browsed folder reaches
        // Changed just as a typed one does.
        if (BrowseForFolder(Window(), browsing, chosen))
            SetControlText(kFolderEdit, chosen);
        SetFocus(Control(kFolderEdit));
        return true;
    }
    if (id == kNextButton && code == BN_CLICKED) {
        folder_ = Typed();
        End(kNextButton);
        return true;
    }
    return false;
}
