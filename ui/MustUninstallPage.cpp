/*
 * Asks whether to uninstall or cancel, on a WizardPage whose heading and buttons take their texts
 * from the string table, and hands the page's result to the caller unchanged.
 */
#include "ui/MustUninstallPage.h"

#include "session/StringTable.h"
#include "ui/WizardPage.h"

namespace {

constexpr int kCaption = 21;
constexpr int kHeadingText = 9;
constexpr int kUninstallText = 104;
constexpr int kCancelText = 49;

class MustUninstallPage : public WizardPage {
public:
    MustUninstallPage() : WizardPage(L"MustUninstall", kCaption) {}

private:
    void SetTexts() override
    {
        SetControlText(kHeading, Text(kHeadingText));
        SetButtonText(kNextButton, Text(kUninstallText));
        SetButtonText(kCancelButton, Text(kCancelText));
    }
};

}  // namespace

int ShowMustUninstallPage()
{
    MustUninstallPage page;
    return static_cast<int>(page.Show());
}
