/*
 * Shows a modal page with up to four check boxes and hands back which of them were ticked at OK.
 * Opened takes from the installation settings which boxes appear and stacks them without gaps.
 * Command copies the ticks into choices_ before it ends the dialog, because the controls no longer
 * exist once Show returns; ShowSummary then reads choices_ from the page object, which outlives
 * its window.
 */
#include "ui/SummaryPage.h"

#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/WizardPage.h"

#include <cstdint>

namespace {

constexpr int kTitle = 43;
constexpr int kHeadingText = 42;
constexpr int kOkText = 95;
constexpr int kSummaryLayoutIndex = 7;

constexpr int kProgramBox = 1025;
constexpr int kDocumentBox = 1023;
constexpr int kSecondDocumentBox = 1029;
constexpr int kLogBox = 1027;
constexpr int kBoxCount = 4;

constexpr int kProgramText = 84;
constexpr int kDocumentText = 83;
constexpr int kSecondDocumentText = 87;
constexpr int kLogText = 85;

// The boxes' column, in dialog units.
constexpr int kBoxRight = 275;
constexpr int kBoxHeight = 9;
constexpr int kBoxStep = 14;

// One row of the page: the box's control id, the string number of its caption, whether the product
// offers it and whether it starts ticked.
struct Offer {
    int box;
    int text;
    bool shown;
    bool ticked;
};

// The first box's top left corner. The plain layout centres the group in
// the room of four boxes.
POINT FirstBoxCorner(int layout, int shown)
{
    switch (layout) {
    case kPlainLayout:
        // Each missing box frees 14 units, and half of that, 7, goes above the group: with two
        // boxes shown the top is 32 + 7 * (4 - 2) = 46.
        return {4, 32 + 7 * (kBoxCount - shown)};
    case kBannerLayout:
        return {20, 78};
    default:
        return {102, 52};
    }
}

class SummaryPage : public WizardPage {
public:
    SummaryPage() : WizardPage(L"SummaryDlg", Installation().script.pageLayouts[kSummaryLayoutIndex], kTitle)
    {
    }

    const SummaryChoices& Choices() const { return choices_; }

private:
    void SetTexts() override
    {
        SetControlText(kHeading, Text(kHeadingText));
        SetButtonText(kNextButton, Text(kOkText));
    }

    // In this order, the log's box last and never ticked at first.
    void Opened() override
    {
        const InstallSettings& settings = Installation();
        const std::uint32_t flags2 = settings.productFlags2;
        const Offer offers[kBoxCount] = {
            {kProgramBox, kProgramText, !settings.script.exitProgram.empty(),
             (flags2 & format::product_flag2::RunProgramTicked) != 0},
            {kDocumentBox, kDocumentText, !settings.script.exitDocument.empty(),
             (flags2 & format::product_flag2::OpenDocumentTicked) != 0},
            {kSecondDocumentBox, kSecondDocumentText, !settings.script.exitSecondDocument.empty(),
             (flags2 & format::product_flag2::OpenSecondDocumentTicked) != 0},
            {kLogBox, kLogText, (settings.script.productFlags & format::product_flag::OfferLog) != 0, false},
        };
        // Counted before any box is placed, because the top of the plain layout depends on the
        // total.
        int shown = 0;
        for (const Offer& offer : offers)
            shown += offer.shown ? 1 : 0;
        POINT corner = FirstBoxCorner(Layout(), shown);
        for (const Offer& offer : offers) {
            HWND box = Control(offer.box);
            if (!offer.shown) {
                ShowWindow(box, SW_HIDE);
                // A hidden box is unticked as well, so that Command reads false for an action that
                // was not offered.
                CheckDlgButton(Window(), offer.box, BST_UNCHECKED);
                continue;
            }
            SetControlText(offer.box, Text(offer.text));
            CheckDlgButton(Window(), offer.box, offer.ticked ? BST_CHECKED : BST_UNCHECKED);
            // MapDialogRect converts all four edges from dialog units to pixels in place, so width
            // and height are taken afterwards by subtraction. The corner itself stays in dialog
            // units for the next row.
            RECT place = {corner.x, corner.y, kBoxRight, corner.y + kBoxHeight};
            MapDialogRect(Window(), &place);
            SetWindowPos(box, nullptr, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            // Only shown boxes get here, so a hidden one leaves no gap: three boxes in the banner
            // layout start at 78, 92 and 106.
            corner.y += kBoxStep;
        }
    }

    bool Command(int id, int code) override
    {
        // Everything but a click on OK goes to the default handling of WizardPage, which can end
        // the page without touching choices_.
        if (id != kNextButton || code != BN_CLICKED)
            return false;
        choices_.startProgram = Ticked(kProgramBox);
        choices_.openDocument = Ticked(kDocumentBox);
        choices_.openSecondDocument = Ticked(kSecondDocumentBox);
        choices_.viewLog = Ticked(kLogBox);
        End(kNextButton);
        return true;
    }

    bool Ticked(int box) const { return IsDlgButtonChecked(Window(), box) == BST_CHECKED; }

    SummaryChoices choices_;
};

}  // namespace

SummaryChoices ShowSummary()
{
    SummaryPage page;
    page.Show();
    return page.Choices();
}
