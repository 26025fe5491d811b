/*
 * Lets the user pick the language of the installation and shows each choice at once. SetTexts
 * fills the list, preselects an entry and applies it; every later selection change goes through
 * ApplySelection again, which switches the current language and rewrites the page. List positions
 * serve directly as language numbers, so the list must keep the order in which entries are added.
 */
#include "ui/LanguagePage.h"

#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/BackgroundSettings.h"
#include "ui/BackgroundWindow.h"
#include "ui/WizardPage.h"

namespace {

constexpr int kLanguageList = 1017;
constexpr int kLocalisedTitle = 0;
constexpr int kTitle = 94;
constexpr int kHeadingText = 82;
constexpr int kNextText = 48;
constexpr int kCancelText = 49;
constexpr int kLanguageLayoutIndex = 1;

// The native name of the user's language, up to its first "(", trimmed.
String UserLanguageName()
{
    // If the query fails, the zeroed buffer yields an empty name, and Preselection goes on to
    // English.
    wchar_t name[256] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SNATIVELANGNAME, name, 256);
    String text(name);
    // "English (United States)" is cut to "English " and then trimmed, so that a regional name can
    // match a plain entry.
    const int bracket = text.FindCharW(L'(');
    if (bracket >= 0)
        text.SetLengthW(bracket);
    text.TrimW();
    return text;
}

class LanguagePage : public WizardPage {
public:
    LanguagePage()
        : WizardPage(L"LanguageDlg", Installation().script.pageLayouts[kLanguageLayoutIndex], kTitle)
    {
    }

    int chosen = 0;

private:
    HWND List() const { return Control(kLanguageList); }

    void SetTexts() override
    {
        // Each entry starts with a tab, which indents it by 4 dialog units. FindEntry must put the
        // same tab before the name it seeks.
        const int tabStop = 4;
        SendMessageW(List(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
        for (int i = 0; i < LanguageCount(); ++i) {
            String entry(L"\t");
            entry.Append(LanguageName(i));
            SendMessageW(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.DataW()));
        }
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the selection has to be applied by hand.
        SendMessageW(List(), LB_SETCURSEL, Preselection(), 0);
        ApplySelection();
    }

    int FindEntry(const String& name) const
    {
        // An empty name would leave just the tab as prefix, which matches the first entry and
        // would hide the fallback to English.
        if (name.IsEmpty())
            return LB_ERR;
        String prefix(L"\t");
        prefix.Append(name);
        // LB_FINDSTRING compares beginnings without regard to case, and -1 searches from the top.
        // "Deutsch" therefore also finds an entry that continues after the name.
        return static_cast<int>(SendMessageW(List(), LB_FINDSTRING, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(prefix.DataW())));
    }

    int Preselection() const
    {
        int entry = FindEntry(UserLanguageName());
        if (entry == LB_ERR)
            entry = FindEntry(String(L"English"));
        return entry == LB_ERR ? 0 : entry;
    }

    int SelectedIndex() const
    {
        const int count = LanguageCount();
        int index = static_cast<int>(SendMessageW(List(), LB_GETCURSEL, 0, 0));
        // Without a selection LB_GETCURSEL gives -1, which ends as 0, as it does when there are no
        // languages.
        if (index >= count)
            index = count - 1;
        return index < 0 ? 0 : index;
    }

    // The selected language becomes current and the page speaks it; so
    // does the background window's localised title, unless the product
    // keeps it fixed while the page is open.
    void ApplySelection()
    {
        // This comes first because the texts fetched below are those of the current language.
        SetLanguage(SelectedIndex());
        if (!(Installation().script.productFlags & format::product_flag::FixedTitleOnLanguagePage)) {
            Background().localisedTitle = Text(kLocalisedTitle);
            RepaintBackground();
        }
        SetControlText(kHeading, Text(kHeadingText));
        SetButtonText(kNextButton, Text(kNextText));
        SetButtonText(kCancelButton, Text(kCancelText));
        SetTitle(kTitle);
        InvalidateRect(Window(), nullptr, TRUE);
    }

    bool Command(int id, int code) override
    {
        if (id == kLanguageList && code == LBN_SELCHANGE) {
            ApplySelection();
            return true;
        }
        if ((id == kLanguageList && code == LBN_DBLCLK) || (id == kNextButton && code == BN_CLICKED)) {
            chosen = SelectedIndex();
            End(kNextButton);
            return true;
        }
        return false;
    }
};

}  // namespace

int ShowLanguagePage()
{
    LanguagePage page;
    // Gives `chosen` a valid value before the page runs.
    page.chosen = CurrentLanguage();
    const INT_PTR result = page.Show();
    // -1 tells a cancelled page from language 0. A language applied while the page was open
    // remains current. Any result other than Cancel and Next returns the current language as it
    // stands.
    if (result == kCancelButton)
        return -1;
    if (result == kNextButton)
        SetLanguage(page.chosen);
    return CurrentLanguage();
}
