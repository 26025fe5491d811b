/*
 * Shows one long text for the user to read and confirm. SetTexts picks the display: a rich
 * document gets a rich-edit control that replaces the template's plain box, and everything else,
 * or a failed replacement, goes into the plain box. The rich control takes over the plain box's
 * control id, so later steps find whichever box is present. From then on a non-null rich_ is the
 * switch that turns on the timers, the focus handling and the links, and turns off the white
 * colouring.
 */
#include "ui/DocumentPage.h"

#include "session/InstallSettings.h"
#include "session/StringTable.h"
#include "ui/DocumentText.h"
#include "ui/WizardPage.h"

#include <richedit.h>
#include <shellapi.h>

namespace {

constexpr int kDocumentBox = 1005;
constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT_PTR kFocusTimer = 2;
constexpr UINT kCaretDelayMs = 100;
constexpr UINT kFocusDelayMs = 250;

struct DocumentStrings {
    int title, heading, next, cancel, layoutIndex;
    const wchar_t* templateName;
};

// The first four numbers are string numbers; the fifth is an index into the script's pageLayouts,
// not a layout itself.
constexpr DocumentStrings kLicence = {44, 47, 45, 46, 2, L"LicenseDlg"};
constexpr DocumentStrings kReadme = {50, 51, 48, 49, 3, L"ReadmeDlg"};

const DocumentStrings& StringsOf(DocumentKind kind)
{
    return kind == DocumentKind::Licence ? kLicence : kReadme;
}

bool LoadRichEdit()
{
    // Loading the library registers the rich-edit window class, so this must come before the
    // control is created. The static tries once per process, remembers a failure too, and keeps
    // the library loaded while windows of its class may exist.
    static HMODULE library = LoadLibraryW(L"riched20.dll");
    return library != nullptr;
}

struct StreamSource {
    const String* text;
    LONG offset;
};

// The control calls this repeatedly until it is given 0 bytes. With 10000 bytes of text and
// requests of 4096, the calls give 4096, 4096, 1808 and then 0.
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given)
{
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    const LONG left = source->text->Length() - source->offset;
    *given = wanted < left ? wanted : left;
    memcpy(buffer, source->text->Data() + source->offset, static_cast<size_t>(*given));
    source->offset += *given;
    return 0;
}

class DocumentPage : public WizardPage {
public:
    DocumentPage(DocumentKind kind, const String& bytes)
        : WizardPage(StringsOf(kind).templateName,
                     Installation().script.pageLayouts[StringsOf(kind).layoutIndex], StringsOf(kind).title),
          strings_(StringsOf(kind)), bytes_(bytes)
    {
    }

    ~DocumentPage() override
    {
        // The brush must outlive the window's painting, because WM_CTLCOLOR only lends it to the
        // system; the page therefore owns it.
        if (whiteBrush_)
            DeleteObject(whiteBrush_);
    }

private:
    void SetTexts() override
    {
        SetControlText(kHeading, Text(strings_.heading));
        SetButtonText(kNextButton, Text(strings_.next));
        SetButtonText(kCancelButton, Text(strings_.cancel));
        // The order matters: the library is loaded only for rich documents, and the plain box is
        // destroyed only once its replacement exists. If either step fails, the plain box is still
        // there and shows the document's source text.
        if (IsRichDocument(bytes_) && LoadRichEdit() && ReplaceWithRichEdit())
            StreamRichText();
        else
            SetPlainText();
        InsetFormattingRectangle();
    }

    RECT BaseUnits() const
    {
        // A dialog base unit is 4 horizontal or 8 vertical dialog units, so mapping this rectangle
        // gives one base unit each way in pixels.
        RECT units = {0, 0, 4, 8};
        MapDialogRect(Window(), &units);
        return units;  // right: horizontal base unit, bottom: vertical base unit
    }

    // A rich-edit control of the same size and place takes the plain box's part.
    bool ReplaceWithRichEdit()
    {
        HWND plain = Control(kDocumentBox);
        RECT place = {};
        GetWindowRect(plain, &place);
        // GetWindowRect answers in screen coordinates, but a child window is placed in its
        // parent's client coordinates.
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&place), 2);
        const DWORD style =
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
        rich_ =
            CreateWindowExW(WS_EX_CLIENTEDGE, RICHEDIT_CLASSW, L"", style, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, Window(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDocumentBox)), nullptr, nullptr);
        if (!rich_)
            return false;
        // Z-order is also tab order, so the new control is put directly behind the plain one. This
        // and the font query need the plain box, which is why it is destroyed only afterwards.
        SetWindowPos(rich_, plain, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageW(rich_, WM_SETFONT, SendMessageW(plain, WM_GETFONT, 0, 0), FALSE);
        DestroyWindow(plain);
        SendMessageW(rich_, EM_AUTOURLDETECT, TRUE, 0);
        // Without ENM_LINK the control marks addresses but sends no EN_LINK, and clicks would
        // never reach Message.
        SendMessageW(rich_, EM_SETEVENTMASK, 0, ENM_LINK);
        // The limit also applies to rich text that is streamed in, so it has to be raised before
        // StreamRichText runs.
        SendMessageW(rich_, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
        const int margin = BaseUnits().bottom / 2;
        SendMessageW(rich_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
        return true;
    }

    void StreamRichText()
    {
        const String rich = RichDocument(bytes_);
        // EM_STREAMIN returns only when reading is over, so the source and the text may live on
        // the stack.
        StreamSource source{&rich, 0};
        EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
        SendMessageW(rich_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    }

    void SetPlainText()
    {
        const String text = PlainDocument(bytes_);
        // If the wide call fails, the text is converted and set through the narrow one.
        if (!SetDlgItemTextW(Window(), kDocumentBox, text.DataW())) {
            String narrow;
            String::WideToMulti(text.DataW(), text.LengthW(), narrow, -1, "?");
            SetDlgItemTextA(Window(), kDocumentBox, narrow.Data());
        }
    }

    void InsetFormattingRectangle()
    {
        HWND box = Control(kDocumentBox);
        const RECT units = BaseUnits();
        RECT format = {};
        SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        // Integer arithmetic rounds the insets down: with base units of 8 by 16 pixels, the sides
        // move in by 3, the top by 8 and the bottom by 3.
        format.left += units.right * 4 / 10;
        format.right -= units.right * 4 / 10;
        format.top += units.bottom * 5 / 10;
        format.bottom -= units.bottom * 2 / 10;
        SendMessageW(box, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    }

    // The text is to be read, not selected: the focus starts on Next.
    void Opened() override
    {
        Focus(kNextButton);
        if (!rich_)
            return;
        // With a rich control the focus stays on Next only briefly: the first timer removes the
        // caret, the second moves the focus to the text and removes the caret again.
        SetTimer(Window(), kCaretTimer, kCaretDelayMs, nullptr);
        SetTimer(Window(), kFocusTimer, kFocusDelayMs, nullptr);
    }

    void OpenLink(const ENLINK& link)
    {
        const LONG length = link.chrg.cpMax - link.chrg.cpMin;
        if (length <= 0)
            return;
        String address;
        // EM_GETTEXTRANGE writes a terminating null after the text, hence one extra character: a
        // link from 10 to 30 needs 21. The second SetLengthW drops it again.
        address.SetLengthW(length + 1);
        TEXTRANGEW range = {link.chrg, address.PtrAtW(0)};
        SendMessageW(rich_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
        address.SetLengthW(length);
        ShellExecuteW(Window(), L"open", address.DataW(), nullptr, nullptr, SW_SHOWNORMAL);
    }

    INT_PTR Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC and would
            // otherwise look grey like the dialog. Other controls keep their default colours.
            if (rich_ || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != kDocumentBox)
                return FALSE;
            handled = true;
            if (!whiteBrush_)
                whiteBrush_ = CreateSolidBrush(RGB(255, 255, 255));
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<INT_PTR>(whiteBrush_);
        case WM_TIMER:
            if (!rich_)
                return FALSE;
            handled = true;
            // A window timer repeats until killed, so this makes both timers fire once.
            KillTimer(Window(), wParam);
            if (wParam == kFocusTimer)
                SetFocus(rich_);
            // This must follow SetFocus, since the control creates a caret when it gains the
            // focus.
            DestroyCaret();
            return TRUE;
        case WM_ACTIVATE:
            if (rich_ && LOWORD(wParam) != WA_INACTIVE)
                SetFocus(rich_);
            return FALSE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (!rich_ || header->hwndFrom != rich_ || header->code != EN_LINK)
                return FALSE;
            const auto& link = *reinterpret_cast<const ENLINK*>(lParam);
            // EN_LINK also reports mouse moves and button presses over a link; only the release of
            // the left button opens it.
            if (link.msg == WM_LBUTTONUP)
                OpenLink(link);
            handled = true;
            return TRUE;
        }
        default:
            return FALSE;
        }
    }

    const DocumentStrings& strings_;
    // Held by reference, so the caller's string must outlive the page.
    const String& bytes_;
    HWND rich_ = nullptr;
    HBRUSH whiteBrush_ = nullptr;
};

}  // namespace

bool ShowDocumentPage(DocumentKind kind, const String& bytes)
{
    DocumentPage page(kind, bytes);
    return page.Show() != kCancelButton;
}
