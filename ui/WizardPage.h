// One wizard page: a dialog built from a template of the engine's resources,
// with the initialisation and the message handling that every page shares,
// shown modally (the wizard's pages) or kept open beside the work (the
// progress page). Each page class adds its texts and its own behaviour.
#pragma once

#include "core/String.h"
#include "core/Win32.h"
#include "ui/RunWindows.h"

#include <optional>

// Control ids shared by the page templates.
constexpr int kNextButton = 1001;
constexpr int kCancelButton = 1003;
constexpr int kHeading = 1009;
constexpr int kBrowseButton = 1013;
constexpr int kSideImageFrame = 1021;
constexpr int kBannerImageFrame = 1032;
constexpr int kBannerLine1 = 1034;
constexpr int kBannerLine2 = 1035;

// A page's layout value from the script: 0 plain ("<page>2"), 1 side image
// ("<page>"), 2 banner ("<page>3").
constexpr int kPlainLayout = 0;
constexpr int kSideImageLayout = 1;
constexpr int kBannerLayout = 2;

// The window caption of a page at the banner layout, unless the page names
// its own.
constexpr int kGeneralCaption = 65;

class WizardPage {
public:
    virtual ~WizardPage() = default;
    WizardPage(const WizardPage&) = delete;
    WizardPage& operator=(const WizardPage&) = delete;

    // Shows the page modally: the button that ended it (1001 or 1003), or
    // -1 when the dialog could not be created.
    INT_PTR Show();

protected:
    // A page with the three layout templates, named after `baseName`.
    WizardPage(const wchar_t* baseName, int layout, int titleString, int bannerCaption = kGeneralCaption);
    // A page with one template and a fixed caption string.
    WizardPage(const wchar_t* templateName, int captionString);

    // Creates the page without a loop of its own and shows it; the caller's
    // message dispatch keeps it alive until Close. False when the dialog
    // could not be created.
    bool Open();
    void Close();

    HWND Window() const { return window_; }
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    int Layout() const { return layout_; }
    String ControlText(int id) const;
    void SetControlText(int id, const String& textW);
    // A button caption; with button images it starts with one space.
    void SetButtonText(int id, const String& textW);
    // The window caption and banner lines for the page title.
    void SetTitle(int titleString);
    void End(int result) { EndDialog(window_, result); }
    // Puts the focus on a control of the page's choice when it opens.
    void Focus(int id);

    // Positions the page (step 3 of the common initialisation): centred on
    // the background window, or on the work area without one.
    virtual void Place();
    // Sets the page's texts (step 4 of the common initialisation).
    virtual void SetTexts() = 0;
    // After the common initialisation.
    virtual void Opened() {}
    // A command of the page's own; false leaves it to the default handling.
    virtual bool Command(int id, int code);
    // Any other message; set handled to answer it.
    virtual INT_PTR Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Initialise();
    void Forget();
    void GiveButtonImages();
    void FrameSideImage();
    bool DrawImage(const DRAWITEMSTRUCT& item);

    String templateName_;
    int layout_;
    int titleString_;
    int bannerCaption_;
    bool singleTemplate_;
    HWND window_ = nullptr;
    bool focusChosen_ = false;
    std::optional<OpenPage> open_;
};
