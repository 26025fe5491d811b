// Drives the wizard of an installer running as a child process the way a
// user would, through the Windows API: finds each page by its template's
// controls, reads every control's text and rectangle, types into edits,
// selects list entries, presses buttons, and saves a picture of the screen
// area of a page.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum class PageKind {
    Unknown,
    MessageBox,
    Language,
    Greeting,
    Document,  // licence or readme
    Directory,
    StartMenu,
    Password,
    MustUninstall,
    Summary,
    FolderBrowser,
    Progress,
};

const char* PageKindName(PageKind kind);

struct ControlInfo {
    int id = 0;
    std::wstring className;
    std::wstring text;
    RECT rect = {};  // in the page's client coordinates
    bool enabled = false;
    bool visible = false;
};

struct PageView {
    HWND window = nullptr;
    PageKind kind = PageKind::Unknown;
    std::wstring caption;
    RECT client = {};  // client area size (left, top 0)
    std::vector<ControlInfo> controls;

    const ControlInfo* Find(int id) const;
    std::wstring Text(int id) const;  // empty when the control is missing
    bool Has(int id) const { return Find(id) != nullptr; }
};

// What a page's template says about its controls, converted from dialog
// units to pixels with a dialog of the same font ("MS Shell Dlg", 10 pt).
RECT DialogUnitsToPixels(int x, int y, int width, int height);
// A rectangle given by its corners in dialog units, each corner converted
// as MapDialogRect converts it.
RECT DialogCornersToPixels(int left, int top, int right, int bottom);

class InstallerProcess {
public:
    // Starts the command line; check Started().
    explicit InstallerProcess(const std::wstring& commandLine);
    ~InstallerProcess();  // ends the process if it still runs
    InstallerProcess(const InstallerProcess&) = delete;
    InstallerProcess& operator=(const InstallerProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    // Waits for the next visible dialog window of the process that has not
    // been handed out before (page or message box); null on time-out or when
    // the process has ended.
    HWND NextWindow(DWORD timeoutMs = 30000);
    // Waits for the end; the exit code, or STILL_ACTIVE after the time-out.
    DWORD WaitForExit(DWORD timeoutMs = 60000);

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    std::vector<HWND> seen_;
};

PageView ReadPage(HWND window);

// Actions. Each waits until the page has handled it; a disabled button
// cannot be pressed.
void Press(HWND page, int id);
void TypeInto(HWND page, int id, const std::wstring& text);
void SelectListEntry(HWND page, int id, int index);
std::vector<std::wstring> ListEntries(HWND page, int id);
// A check box clicked as with the mouse, and its state.
void Click(HWND page, int id);
bool IsChecked(HWND page, int id);
int SelectedListEntry(HWND page, int id);
// Waits until the window is gone (destroyed or hidden); false on time-out.
bool WaitUntilClosed(HWND window, DWORD timeoutMs = 10000);

// One control's text and the position of a page's progress bar (1007),
// asked of the page's own thread, so both are what the page shows at a
// moment when it dispatches messages; empty and -1 when the page is gone.
std::wstring ControlText(HWND page, int id);
int ProgressBarPosition(HWND page);

// Saves the window's area of the screen as a PNG file, the window brought to
// the front and redrawn first; false on failure.
bool SaveScreenshot(HWND window, const std::wstring& pngPath);
// The same area as the screen shows it now, the windows above it included.
bool SaveScreenArea(HWND window, const std::wstring& pngPath);
