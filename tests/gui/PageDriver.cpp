/*
 * Drives an installer's windows from outside its process, by window messages alone.
 * InstallerProcess starts the program and NextWindow hands out each of its dialogs once; ReadPage
 * then takes a snapshot of the controls, from which KindOf infers the kind of page. The input
 * functions act on the live window, so a page must be read again to see their effect. Most
 * requests carry a time limit, so a page that hangs does not block them for good.
 */
#include "tests/gui/PageDriver.h"

#include "tests/support/ScreenCapture.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr DWORD kPollMs = 50;

// WM_GETTEXT itself: GetWindowText does not ask another process's controls.
std::wstring WindowText(HWND window)
{
    DWORD_PTR length = 0;
    // If the page does not answer, length stays 0 and the result is an empty text.
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                        5000, &copied);
    // The count returned excludes the terminating null for which the buffer had room.
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// Passed through EnumWindows as its parameter: whose windows to look for, which ones to skip, and
// the one found.
struct WindowSearch {
    DWORD processId;
    const std::vector<HWND>* seen;
    HWND found;
};

// Returning TRUE continues the enumeration, FALSE ends it at the first match. "#32770" is the
// system's class for dialogs, and message boxes have it too.
BOOL CALLBACK FindNewDialog(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) || ClassOf(window) != L"#32770")
        return TRUE;
    // Windows already handed out are skipped, so a page that stays open under a message box is not
    // reported a second time.
    if (std::find(search->seen->begin(), search->seen->end(), window) != search->seen->end())
        return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectControl(HWND control, LPARAM parameter)
{
    auto* view = reinterpret_cast<PageView*>(parameter);
    // The enumeration also visits children of children, such as the edit field inside a combo box;
    // only the page's direct controls are kept.
    if (GetParent(control) != view->window)
        return TRUE;
    ControlInfo info;
    info.id = GetDlgCtrlID(control);
    info.className = ClassOf(control);
    info.text = WindowText(control);
    GetWindowRect(control, &info.rect);
    // Converts both corners from screen to client coordinates, so the values do not depend on
    // where the window stands.
    MapWindowPoints(nullptr, view->window, reinterpret_cast<POINT*>(&info.rect), 2);
    info.enabled = IsWindowEnabled(control) != FALSE;
    info.visible = IsWindowVisible(control) != FALSE;
    view->controls.push_back(info);
    return TRUE;
}

// The first match wins, so the order matters: 1015 together with 1036 is the directory page and
// has to be tested before 1015 alone, the Start-menu page. The must-uninstall test comes late
// because its three controls also occur on other pages, the language and password pages among
// them.
PageKind KindOf(const PageView& view)
{
    if (view.Has(0xFFFF))
        return PageKind::MessageBox;
    if (view.Has(1007) && view.Has(1011))
        return PageKind::Progress;
    if (view.Has(1017))
        return PageKind::Language;
    if (view.Has(1040))
        return PageKind::Greeting;
    if (view.Has(1005))
        return PageKind::Document;
    if (view.Has(1015) && view.Has(1036))
        return PageKind::Directory;
    if (view.Has(1015))
        return PageKind::StartMenu;
    if (view.Has(1019))
        return PageKind::Password;
    if (view.Has(1025))
        return PageKind::Summary;
    if (view.Has(1001) && view.Has(1003) && view.Has(1009))
        return PageKind::MustUninstall;
    // The folder browser is recognised by its window classes, not by control ids.
    for (const ControlInfo& control : view.controls)
        if (control.className == L"SHBrowseForFolder ShellNameSpace Control" ||
            control.className == L"SysTreeView32")
            return PageKind::FolderBrowser;
    return PageKind::Unknown;
}

// Sends a message and so waits until the page's thread has handled it.
void Settle(HWND page)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(page, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

INT_PTR CALLBACK IgnoreMessages(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

}  // namespace

const char* PageKindName(PageKind kind)
{
    switch (kind) {
    case PageKind::MessageBox:
        return "message box";
    case PageKind::Language:
        return "language";
    case PageKind::Greeting:
        return "greeting";
    case PageKind::Document:
        return "document";
    case PageKind::Directory:
        return "directory";
    case PageKind::StartMenu:
        return "start menu";
    case PageKind::Password:
        return "password";
    case PageKind::MustUninstall:
        return "must uninstall";
    case PageKind::Summary:
        return "summary";
    case PageKind::FolderBrowser:
        return "folder browser";
    case PageKind::Progress:
        return "progress";
    default:
        return "unknown";
    }
}

// Points into this view's own list, so the result must not outlive the view. With duplicate ids
// the first control wins; without a match the result is null.
const ControlInfo* PageView::Find(int id) const
{
    for (const ControlInfo& control : controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

// A missing control and an empty one both give an empty text; where the difference matters, ask
// Has.
std::wstring PageView::Text(int id) const
{
    const ControlInfo* control = Find(id);
    return control ? control->text : std::wstring();
}

namespace {

// The rectangle's four numbers converted with an empty dialog of the pages'
// font, never shown.
RECT MappedWithPageFont(RECT units)
{
    // The layout that the dialog manager reads from memory: the header, three zero words for no
    // menu, the default class and an empty title, then the font. The face name has 12 letters and
    // its null, hence 13. The order must not change.
    struct {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
        WORD pointSize;
        wchar_t face[13];
    } blank = {};
    // DS_SETFONT announces the font fields behind the title; without it they would be ignored and
    // the mapping would use another font.
    blank.header.style = DS_SETFONT | WS_POPUP;
    blank.pointSize = 10;
    wcscpy(blank.face, L"MS Shell Dlg");
    HWND dialog = CreateDialogIndirectParamW(nullptr, &blank.header, nullptr, IgnoreMessages, 0);
    MapDialogRect(dialog, &units);
    DestroyWindow(dialog);
    return units;
}

}  // namespace

RECT DialogUnitsToPixels(int x, int y, int width, int height)
{
    // The dialog manager maps a control's position and size separately.
    const RECT origin = MappedWithPageFont({x, y, width, height});
    return {origin.left, origin.top, origin.left + origin.right, origin.top + origin.bottom};
}

// Maps the corners themselves, which can differ by a pixel from DialogUnitsToPixels. If 4 units
// are 6 pixels, x = 3 and width = 3 each become 4.5, rounded to 5, with the right edge at 10; the
// corner at 6 becomes 9.
RECT DialogCornersToPixels(int left, int top, int right, int bottom)
{
    return MappedWithPageFont({left, top, right, bottom});
}

InstallerProcess::InstallerProcess(const std::wstring& commandLine)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line, so it gets a copy that can be changed.
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
}

// Ends a program that is still running, as after a failed assertion, so that it does not disturb
// later tests. TerminateProcess returns before the process is gone, hence the second wait.
InstallerProcess::~InstallerProcess()
{
    if (!process_)
        return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 0xDEAD);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

// Looks before it waits, so a limit of 0 still makes one search. Null means that the time ran out
// or the program ended.
HWND InstallerProcess::NextWindow(DWORD timeoutMs)
{
    for (DWORD waited = 0; waited <= timeoutMs; waited += kPollMs) {
        WindowSearch search{id_, &seen_, nullptr};
        EnumWindows(FindNewDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            seen_.push_back(search.found);
            Settle(search.found);
            return search.found;
        }
        // Serves as both the pause between two searches and the check for the program's end: only
        // a timeout means that it is still running.
        if (WaitForSingleObject(process_, kPollMs) != WAIT_TIMEOUT)
            return nullptr;
    }
    return nullptr;
}

DWORD InstallerProcess::WaitForExit(DWORD timeoutMs)
{
    // STILL_ACTIVE tells the caller that the program had not ended in time.
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

PageView ReadPage(HWND window)
{
    PageView view;
    view.window = window;
    view.caption = WindowText(window);
    GetClientRect(window, &view.client);
    EnumChildWindows(window, CollectControl, reinterpret_cast<LPARAM>(&view));
    // Has to follow the enumeration, because the kind is inferred from the collected controls.
    view.kind = KindOf(view);
    return view;
}

// Posts the command instead of sending it: its handler may open a message box, and a sent message
// would not return before that box closed. A disabled button is left alone, as with a real click;
// a missing one does not stop the message.
void Press(HWND page, int id)
{
    HWND button = GetDlgItem(page, id);
    if (button && !IsWindowEnabled(button))
        return;
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// Replaces the control's whole text and returns once the page has handled the change, so the next
// reading sees the result.
void TypeInto(HWND page, int id, const std::wstring& text)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(page, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_NORMAL, 5000, &result);
    Settle(page);
}

void SelectListEntry(HWND page, int id, int index)
{
    HWND list = GetDlgItem(page, id);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0, SMTO_NORMAL, 5000, &result);
    // LB_SETCURSEL does not notify the page, so the notification that a user's click would cause
    // is sent by hand.
    SendMessageTimeoutW(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list),
                        SMTO_NORMAL, 5000, &result);
    Settle(page);
}

std::vector<std::wstring> ListEntries(HWND page, int id)
{
    HWND list = GetDlgItem(page, id);
    std::vector<std::wstring> entries;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
        // A negative length is the list's error value and is taken as 0; the extra character is
        // for the terminating null.
        std::wstring text(static_cast<size_t>(length < 0 ? 0 : length) + 1, L'\0');
        const int got =
            static_cast<int>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())));
        text.resize(got < 0 ? 0 : static_cast<size_t>(got));
        entries.push_back(text);
    }
    return entries;
}

// Unlike Press, this waits for the click to be handled, for at most five seconds.
void Click(HWND page, int id)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(page, id), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
    Settle(page);
}

// Neither a third, undetermined state nor a missing answer counts as checked.
bool IsChecked(HWND page, int id)
{
    DWORD_PTR state = 0;
    SendMessageTimeoutW(GetDlgItem(page, id), BM_GETCHECK, 0, 0, SMTO_NORMAL, 5000, &state);
    return state == BST_CHECKED;
}

int SelectedListEntry(HWND page, int id)
{
    return static_cast<int>(SendMessageW(GetDlgItem(page, id), LB_GETCURSEL, 0, 0));
}

// A window that is only hidden counts as closed as well.
bool WaitUntilClosed(HWND window, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited <= timeoutMs; waited += kPollMs) {
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
        Sleep(kPollMs);
    }
    return false;
}

std::wstring ControlText(HWND page, int id)
{
    // One request with room enough: a text that changes between asking its
    // length and asking the text would come back cut.
    std::wstring text(4096, L'\0');
    DWORD_PTR copied = 0;
    // The limit includes the null, so at most 4095 characters come back; no answer gives an empty
    // text.
    if (!SendMessageTimeoutW(GetDlgItem(page, id), WM_GETTEXT, text.size(),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 5000, &copied))
        copied = 0;
    text.resize(static_cast<size_t>(copied));
    return text;
}

int ProgressBarPosition(HWND page)
{
    DWORD_PTR position = 0;
    // -1 marks a bar that did not answer, to tell it from one that stands at 0.
    if (!SendMessageTimeoutW(GetDlgItem(page, 1007), PBM_GETPOS, 0, 0, SMTO_NORMAL, 5000, &position))
        return -1;
    return static_cast<int>(position);
}

// The picture is taken from the screen, so the window is first brought to the front and repainted,
// then given 300 ms to appear.
bool SaveScreenshot(HWND window, const std::wstring& pngPath)
{
    if (!IsWindow(window))
        return false;
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    return SaveScreenArea(window, pngPath);
}

// Takes the area as it is, without raising or repainting the window, so whatever covers it is in
// the picture too.
bool SaveScreenArea(HWND window, const std::wstring& pngPath)
{
    RECT area = {};
    return GetWindowRect(window, &area) && ScreenCapture::OfScreen(area).SavePng(pngPath);
}
