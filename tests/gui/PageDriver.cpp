#include "tests/gui/PageDriver.h"

#include <commctrl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

constexpr DWORD kPollMs = 50;

// WM_GETTEXT itself: GetWindowText does not ask another process's controls.
std::wstring WindowText(HWND window)
{
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                        5000, &copied);
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

struct WindowSearch {
    DWORD processId;
    const std::vector<HWND>* seen;
    HWND found;
};

BOOL CALLBACK FindNewDialog(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) || ClassOf(window) != L"#32770")
        return TRUE;
    if (std::find(search->seen->begin(), search->seen->end(), window) != search->seen->end())
        return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectControl(HWND control, LPARAM parameter)
{
    auto* view = reinterpret_cast<PageView*>(parameter);
    if (GetParent(control) != view->window)
        return TRUE;
    ControlInfo info;
    info.id = GetDlgCtrlID(control);
    info.className = ClassOf(control);
    info.text = WindowText(control);
    GetWindowRect(control, &info.rect);
    MapWindowPoints(nullptr, view->window, reinterpret_cast<POINT*>(&info.rect), 2);
    info.enabled = IsWindowEnabled(control) != FALSE;
    info.visible = IsWindowVisible(control) != FALSE;
    view->controls.push_back(info);
    return TRUE;
}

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

void Chunk(std::string& png, const char* type, const std::string& data)
{
    const uint32_t length = static_cast<uint32_t>(data.size());
    const char size[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    png.append(size, 4);
    std::string body = std::string(type, 4) + data;
    png += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    const char sum[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.append(sum, 4);
}

std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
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

const ControlInfo* PageView::Find(int id) const
{
    for (const ControlInfo& control : controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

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
    struct {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
        WORD pointSize;
        wchar_t face[13];
    } blank = {};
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

RECT DialogCornersToPixels(int left, int top, int right, int bottom)
{
    return MappedWithPageFont({left, top, right, bottom});
}

InstallerProcess::InstallerProcess(const std::wstring& commandLine)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
}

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
        if (WaitForSingleObject(process_, kPollMs) != WAIT_TIMEOUT)
            return nullptr;
    }
    return nullptr;
}

DWORD InstallerProcess::WaitForExit(DWORD timeoutMs)
{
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
    view.kind = KindOf(view);
    return view;
}

void Press(HWND page, int id)
{
    HWND button = GetDlgItem(page, id);
    if (button && !IsWindowEnabled(button))
        return;
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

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
        std::wstring text(static_cast<size_t>(length < 0 ? 0 : length) + 1, L'\0');
        const int got =
            static_cast<int>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())));
        text.resize(got < 0 ? 0 : static_cast<size_t>(got));
        entries.push_back(text);
    }
    return entries;
}

void Click(HWND page, int id)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(page, id), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
    Settle(page);
}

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
    if (!SendMessageTimeoutW(GetDlgItem(page, id), WM_GETTEXT, text.size(),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 5000, &copied))
        copied = 0;
    text.resize(static_cast<size_t>(copied));
    return text;
}

int ProgressBarPosition(HWND page)
{
    DWORD_PTR position = 0;
    if (!SendMessageTimeoutW(GetDlgItem(page, 1007), PBM_GETPOS, 0, 0, SMTO_NORMAL, 5000, &position))
        return -1;
    return static_cast<int>(position);
}

bool SaveScreenshot(HWND window, const std::wstring& pngPath)
{
    if (!IsWindow(window))
        return false;
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    return SaveScreenArea(window, pngPath);
}

bool SaveScreenArea(HWND window, const std::wstring& pngPath)
{
    RECT windowArea = {};
    if (!GetWindowRect(window, &windowArea))
        return false;
    // Only what is on the screen: a window may reach past its edges.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT screenArea = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT area = {};
    IntersectRect(&area, &windowArea, &screenArea);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != FALSE;
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied) {
        DeleteObject(bitmap);
        return false;
    }
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            raw.push_back(char((p >> 16) & 0xFF));
            raw.push_back(char((p >> 8) & 0xFF));
            raw.push_back(char(p & 0xFF));
        }
    }
    DeleteObject(bitmap);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5));
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    std::ofstream out(std::filesystem::path(pngPath), std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return out.good();
}
