/*
 * Runs the shell's folder dialog and turns the picked item into a path. SelectInitial preselects
 * the starting folder from inside the dialog. Cancelling and picking an item without a file-system
 * path both end as an empty path, which returns false and leaves `chosen` alone.
 */
#include "ui/FolderBrowser.h"

#include <shlobj.h>

namespace {

int CALLBACK SelectInitial(HWND browser, UINT message, LPARAM, LPARAM data)
{
    // The selection can be set only once the dialog exists; TRUE says that the data is a path, not
    // an item list.
    if (message == BFFM_INITIALIZED && data)
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

String PathOf(PCIDLIST_ABSOLUTE item)
{
    wchar_t path[MAX_PATH + 1] = {};
    if (!item || !SHGetPathFromIDListW(item, path))
        return String();
    return String(path);
}

}  // namespace

bool BrowseForFolder(HWND owner, const FolderBrowsing& browsing, String& chosen)
{
    PIDLIST_ABSOLUTE root = nullptr;
    if (browsing.rootCsidl != CSIDL_DESKTOP)
        SHGetSpecialFolderLocation(owner, browsing.rootCsidl, &root);
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.lpszTitle = browsing.title.DataW();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (browsing.shareable)
        info.ulFlags |= BIF_SHAREABLE;
    if (browsing.editBox)
        info.ulFlags |= BIF_EDITBOX;
    info.lpfn = SelectInitial;
    info.lParam = browsing.initial.IsEmpty() ? 0 : reinterpret_cast<LPARAM>(browsing.initial.DataW());
    PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&info);
    String path = PathOf(picked);
    const String rootPath = PathOf(root);
    CoTaskMemFree(picked);
    CoTaskMemFree(root);
    if (path.IsEmpty())
        return false;
    // With root C:\Menu, C:\Menu\Tools becomes Tools, while C:\Menu2 stays whole because no
    // backslash follows the root. Picking the root itself gives an empty path and still returns
    // true.
    const int rootLength = rootPath.LengthW();
    if (browsing.relativeToRoot && rootLength > 0 && path.StartsWithW(rootPath.DataW(), kWholeText, true) &&
        (path.LengthW() == rootLength || path.AtW(rootLength) == L'\\')) {
        path.EraseFrontW(rootPath.LengthW());
        path.StripPrefixCharW(L'\\');
    }
    chosen = path;
    return true;
}
