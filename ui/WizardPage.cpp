/*
 * Runs the dialog behind a page class. Show (modal) and Open (modeless) pass the page's address to
 * Procedure, which keeps it in the window's DWLP_USER slot and sends later messages to Handle. On
 * WM_INITDIALOG, window_ is set before Initialise calls the page's overrides, so they can use
 * their controls. Handle asks the page's Message and Command first and falls back to the shared
 * behaviour. Forget resets the window state, so a page object can outlive its window.
 */
#include "ui/WizardPage.h"

#include "core/DynamicLibrary.h"
#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/StartupSettings.h"
#include "session/StringTable.h"
#include "ui/PageImages.h"

#include <commctrl.h>

namespace {

constexpr int kSunkenFrame = 1;
constexpr int kThinBorder = 2;

// The suffix picks the template: "SummaryDlg" in the banner layout becomes "SummaryDlg3", in the
// side image layout it stays as it is.
const wchar_t* LayoutSuffix(int layout)
{
    switch (layout) {
    case kPlainLayout:
        return L"2";
    case kBannerLayout:
        return L"3";
    default:
        return L"";
    }
}

// Loaded with the first page rather than at start-up, so that a run without
// pages never pays for the library and its visual styles (under Wine about a
// tenth of a small installation's time). Loaded by name: the manifest's
// activation context resolves it to version 6 from the side-by-side store.
class CommonControls final : public DynamicLibrary {
public:
    const wchar_t* FileName() const override { return L"comctl32.dll"; }
};

using InitialiseFunction = BOOL WINAPI(const INITCOMMONCONTROLSEX*);

void InitialiseCommonControls()
{
    static CommonControls library;
    static bool done = false;
    if (done)
        return;
    // Set before the lookup, so a failed attempt is not repeated for each further page; the page
    // is then created without this call.
    done = true;
    InitialiseFunction* initialise = nullptr;
    if (!library.LazyProc("InitCommonControlsEx", initialise))
        return;
    INITCOMMONCONTROLSEX controls = {sizeof controls,
                                     ICC_STANDARD_CLASSES | ICC_LINK_CLASS | ICC_PROGRESS_CLASS};
    initialise(&controls);
}

bool ButtonImages()
{
    return (Installation().productFlags2 & format::product_flag2::ButtonImages) != 0;
}

}  // namespace

// A layout value other than plain or banner becomes the side image layout, so layout_ and the
// template's suffix agree even for an unexpected number such as 7.
WizardPage::WizardPage(const wchar_t* baseName, int layout, int titleString, int bannerCaption)
    : layout_(layout == kPlainLayout || layout == kBannerLayout ? layout : kSideImageLayout),
      titleString_(titleString), bannerCaption_(bannerCaption), singleTemplate_(false)
{
    templateName_.AssignW(baseName);
    templateName_.AppendW(LayoutSuffix(layout_));
}

// The template name is used without a suffix, and singleTemplate_ switches off the banner and side
// image steps, whatever layout_ says.
WizardPage::WizardPage(const wchar_t* templateName, int captionString)
    : layout_(kPlainLayout), titleString_(captionString), bannerCaption_(captionString), singleTemplate_(true)
{
    templateName_.AssignW(templateName);
}

INT_PTR WizardPage::Show()
{
    InitialiseCommonControls();
    const HINSTANCE instance = Startup().instance;
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    INT_PTR result = DialogBoxParamW(instance, templateName_.DataW(), PageOwner(), Procedure, self);
    // Systems without the wide dialog functions fail with this error, and only then is the narrow
    // version tried. Other failures go back to the caller as -1.
    if (result == -1 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        const String narrowName = AnsiOfWide(templateName_);
        result = DialogBoxParamA(instance, narrowName.Data(), PageOwner(), Procedure, self);
    }
    // After a normal end WM_NCDESTROY has already done this; the call here also covers a dialog
    // that could not be created.
    Forget();
    return result;
}

bool WizardPage::Open()
{
    InitialiseCommonControls();
    const HINSTANCE instance = Startup().instance;
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    HWND window = CreateDialogParamW(instance, templateName_.DataW(), PageOwner(), Procedure, self);
    if (!window && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        const String narrowName = AnsiOfWide(templateName_);
        window = CreateDialogParamA(instance, narrowName.Data(), PageOwner(), Procedure, self);
    }
    if (!window)
        return false;
    // A modeless dialog stays hidden unless its template says otherwise. UpdateWindow paints it
    // right away, before the caller goes on with work that may not dispatch messages for a while.
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return true;
}

void WizardPage::Close()
{
    // The destruction sends WM_NCDESTROY, where Procedure sets window_ to null, so a second Close
    // does nothing.
    if (window_)
        DestroyWindow(window_);
}

void WizardPage::Forget()
{
    open_.reset();
    window_ = nullptr;
    focusChosen_ = false;
}

String WizardPage::ControlText(int id) const
{
    HWND control = Control(id);
    String text;
    // The extra character is room for the terminating null that GetWindowTextW writes. The second
    // call cuts the string to the characters copied: for "abc" the length is first 4, then 3.
    text.SetLengthW(GetWindowTextLengthW(control) + 1);
    text.SetLengthW(GetWindowTextW(control, text.PtrAtW(0), text.LengthW()));
    return text;
}

void WizardPage::SetControlText(int id, const String& textW)
{
    SetDlgItemTextW(window_, id, textW.DataW());
}

void WizardPage::SetButtonText(int id, const String& textW)
{
    if (!ButtonImages()) {
        SetControlText(id, textW);
        return;
    }
    String spaced(L" ");
    spaced.Append(textW);
    SetControlText(id, spaced);
}

void WizardPage::SetTitle(int titleString)
{
    titleString_ = titleString;
    // In the banner layout the window caption stays the general one and the page title goes to the
    // second banner line; otherwise the title is the window caption itself.
    if (!singleTemplate_ && layout_ == kBannerLayout) {
        SetWindowTextW(window_, Text(bannerCaption_).DataW());
        SetControlText(kBannerLine1, BannerText());
        SetControlText(kBannerLine2, Text(titleString));
        // The banner lines have no background of their own, so the image must be painted again to
        // remove the old letters; DrawImage then has the lines redrawn on top.
        InvalidateRect(Control(kBannerImageFrame), nullptr, TRUE);
    } else {
        SetWindowTextW(window_, Text(titleString).DataW());
    }
}

void WizardPage::Focus(int id)
{
    SetFocus(Control(id));
    focusChosen_ = true;
}

void WizardPage::Place()
{
    CentreOnRunWindow(window_);
}

bool WizardPage::Command(int, int)
{
    return false;
}

INT_PTR WizardPage::Message(UINT, WPARAM, LPARAM, bool&)
{
    return FALSE;
}

INT_PTR CALLBACK WizardPage::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* page = reinterpret_cast<WizardPage*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        page->window_ = window;
        page->open_.emplace(window);
        page->Initialise();
        // TRUE would let the dialog manager put the focus on its first control and undo a choice
        // made through Focus.
        return page->focusChosen_ ? FALSE : TRUE;
    }
    auto* page = reinterpret_cast<WizardPage*>(GetWindowLongPtrW(window, DWLP_USER));
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when the slot is still
    // empty.
    if (!page)
        return FALSE;
    // The last message a window gets. The slot is cleared first, so nothing after it can reach a
    // page object that may be gone.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        page->Forget();
        return FALSE;
    }
    return page->Handle(message, wParam, lParam);
}

// The common initialisation, in its order.
void WizardPage::Initialise()
{
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    GiveRunIcons(window_);
    Place();
    SetTexts();
    GiveButtonImages();
    SetTitle(titleString_);
    if (!singleTemplate_ && layout_ == kSideImageLayout)
        FrameSideImage();
    // Comes last, so that a page finds its position, texts and title in place and can still change
    // them.
    Opened();
}

void WizardPage::GiveButtonImages()
{
    if (!ButtonImages())
        return;
    GiveButtonImage(Control(kNextButton), kNextImage);
    GiveButtonImage(Control(kCancelButton), kCancelImage);
    GiveButtonImage(Control(kBrowseButton), kBrowseImage);
}

void WizardPage::FrameSideImage()
{
    HWND frame = Control(kSideImageFrame);
    if (!frame)
        return;
    const int style = Installation().script.sideBitmapFrame;
    if (style == kSunkenFrame)
        SetWindowLongPtrW(frame, GWL_EXSTYLE, GetWindowLongPtrW(frame, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    else if (style == kThinBorder)
        SetWindowLongPtrW(frame, GWL_STYLE, GetWindowLongPtrW(frame, GWL_STYLE) | WS_BORDER);
    else
        return;
    // Windows keeps the old frame until SWP_FRAMECHANGED makes it calculate the border again; the
    // other flags make it ignore the zero position and size.
    SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

bool WizardPage::DrawImage(const DRAWITEMSTRUCT& item)
{
    if (singleTemplate_)
        return false;
    if (item.CtlID == kSideImageFrame && layout_ == kSideImageLayout) {
        PaintStretched(item.hDC, item.rcItem, kSideImage);
        return true;
    }
    if (item.CtlID == kBannerImageFrame && layout_ == kBannerLayout) {
        PaintStretched(item.hDC, item.rcItem, kBannerImage);
        // The banner lines are transparent: they draw again over the image.
        InvalidateRect(Control(kBannerLine1), nullptr, FALSE);
        InvalidateRect(Control(kBannerLine2), nullptr, FALSE);
        return true;
    }
    return false;
}

INT_PTR WizardPage::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A separate flag is needed because 0 can be a real answer to a message.
    bool handled = false;
    const INT_PTR answer = Message(message, wParam, lParam, handled);
    if (handled)
        return answer;
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (Command(id, code))
            return TRUE;
        if ((id == kNextButton || id == kCancelButton) && code == BN_CLICKED) {
            End(id);
            return TRUE;
        }
        // Escape and the window's close box arrive as IDCANCEL. They end the page with the Cancel
        // button's id, so callers of Show have one value to test.
        if (id == IDCANCEL) {
            End(kCancelButton);
            return TRUE;
        }
        return FALSE;
    }
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id != kBannerLine1 && id != kBannerLine2)
            return FALSE;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        // For this message the dialog procedure returns the brush itself. A hollow brush paints
        // nothing, which leaves the banner image visible behind the text.
        return reinterpret_cast<INT_PTR>(GetStockObject(HOLLOW_BRUSH));
    }
    case WM_DRAWITEM:
        return DrawImage(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    default:
        return FALSE;
    }
}
