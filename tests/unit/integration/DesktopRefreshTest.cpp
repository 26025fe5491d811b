/*
 * Checks that RefreshDesktop tells the shell about a change of the desktop folder. A hidden window
 * registers for SHCNE_UPDATEDIR on that folder, and the shell posts its notices to it as
 * kShellChange. The test then pumps messages until Watch has noted the folder's path in Notified
 * or the time is up.
 */
#include "integration/DesktopRefresh.h"

#include "session/InstallSettings.h"
#include "session/Variables.h"
#include "tests/unit/core/TestFolder.h"

#include <shlobj.h>

namespace {

constexpr UINT kShellChange = WM_APP + 1;

struct Notified {
    bool updateDir = false;
    std::wstring path;
};

LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kShellChange)
        return DefWindowProcW(window, message, wParam, lParam);
    // The pointer was stored in the window before the registration, so it is set by the time a
    // notice can arrive.
    auto* notified = reinterpret_cast<Notified*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    PIDLIST_ABSOLUTE* items = nullptr;
    LONG event = 0;
    // With SHCNRF_NewDelivery the parameters are not the items themselves but a handle and a
    // process id, which the lock turns into the item list. The list is valid only until the
    // unlock, so the path is copied out first.
    HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam), static_cast<DWORD>(lParam),
                                            &items, &event);
    wchar_t path[MAX_PATH] = {};
    if (lock != nullptr && (event & SHCNE_UPDATEDIR) && items[0] != nullptr &&
        SHGetPathFromIDListW(items[0], path)) {
        notified->updateDir = true;
        notified->path = path;
    }
    if (lock != nullptr)
        SHChangeNotification_Unlock(lock);
    return 0;
}

// A window registered for the shell's change notices on the desktop folder
// receives the update of that folder.
TEST(DesktopRefresh, ShellIsToldThatTheUsersDesktopChanged)
{
    Installation().script.shortcutMode = 0;
    const String desktop = VariableValue(L"DesktopDir");

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Watch;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"DesktopRefreshWatch";
    RegisterClassW(&windowClass);
    // A parent of HWND_MESSAGE makes a window that only receives messages and is never shown.
    HWND window = CreateWindowW(windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    Notified notified;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&notified));
    PIDLIST_ABSOLUTE folder = nullptr;
    ASSERT_EQ(SHParseDisplayName(desktop.DataW(), nullptr, &folder, 0, nullptr), S_OK);
    // FALSE limits the watch to the folder itself, without its subfolders.
    SHChangeNotifyEntry entry = {folder, FALSE};
    const ULONG registration = SHChangeNotifyRegister(window, SHCNRF_ShellLevel | SHCNRF_NewDelivery,
                                                      SHCNE_UPDATEDIR, kShellChange, 1, &entry);
    ASSERT_NE(registration, 0u);

    RefreshDesktop();
    MSG message;
    // The notice arrives through this thread's message queue, so it must be pumped. Up to 50
    // rounds of 20 ms wait about one second, and the loop ends early once the notice is in.
    for (int i = 0; i < 50 && !notified.updateDir; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (!notified.updateDir)
            Sleep(20);
    }

    EXPECT_TRUE(notified.updateDir);
    EXPECT_EQ(notified.path, Std(desktop));
    // The registration ends before the window that it posts to is destroyed.
    SHChangeNotifyDeregister(registration);
    CoTaskMemFree(folder);
    DestroyWindow(window);
}

}  // namespace
