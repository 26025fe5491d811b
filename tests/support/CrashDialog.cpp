/*
 * Watches another process's crash dialog from the test. WaitForCrashDialog polls the top-level
 * windows until one matches, and its handle then goes to ControlTextA or ControlTextW to read
 * single controls. SilenceDebuggerBox changes a setting of the current user in the registry and
 * does not put it back.
 */
#include "tests/support/CrashDialog.h"

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

// FALSE ends the enumeration at the first match, TRUE goes on. Process, visibility, class and
// caption must all fit, so another program's dialog with the same caption is passed over.
BOOL CALLBACK FindCrashDialog(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    wchar_t caption[64] = {};
    GetClassNameW(window, className, 16);
    GetWindowTextW(window, caption, 64);
    if (owner == search->processId && IsWindowVisible(window) && std::wstring(className) == L"#32770" &&
        std::wstring(caption) == L"Illegal Operation") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND WaitForCrashDialog(DWORD processId, DWORD timeoutMs)
{
    // Looks every 50 ms, so 30000 ms allow 600 looks. Only the sleeps are counted, and a timeout
    // of 0 returns null without looking.
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        Search search{processId, nullptr};
        EnumWindows(FindCrashDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(50);
    }
    return nullptr;
}

// Asks the control with WM_GETTEXT, because GetWindowText does not read the text of a control in
// another process. An id that the dialog lacks gives an empty text.
std::string ControlTextA(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    const int length = static_cast<int>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The buffer has room for the terminating zero; the returned count, which excludes it, cuts
    // the string to the characters really copied.
    text.resize(static_cast<size_t>(
        SendMessageA(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The same steps through the wide message, for texts that the ANSI code page cannot hold.
std::wstring ControlTextW(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(
        SendMessageW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::string ClipboardText()
{
    // Stays the answer when the clipboard cannot be opened or holds no text, which keeps that
    // apart from an empty text.
    std::string text = "<no text>";
    if (!OpenClipboard(nullptr))
        return text;
    // The handle belongs to the clipboard: its text is copied while locked, and it is not freed
    // here.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SilenceDebuggerBox()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineDbg", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD off = 0;
    RegSetValueExW(key, L"ShowCrashDialog", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
}
