/*
 * Finds special folders by trying several sources in a fixed order, and joins or shortens folder
 * paths. ResolveFolder asks the next source only while the result is still empty, so a source
 * reports failure as an empty String. The two shell queries share one Shell32 object, and both
 * registry sources pass through FolderFromRegistry.
 */
#include "session/SpecialFolders.h"

#include "core/DynamicLibrary.h"
#include "core/Environment.h"
#include "core/RegistryKey.h"
#include "core/SystemFolders.h"

#include <shlobj.h>

namespace {

constexpr const wchar_t* kShellFoldersKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const wchar_t* kCurrentVersionKey = L"Software\\Microsoft\\Windows\\CurrentVersion";

// shell32's folder queries, looked up on first use; a missing entry point
// makes its source count as empty.
class Shell32 final : public DynamicLibrary {
public:
    const wchar_t* FileName() const override { return L"shell32.dll"; }

    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    using GetKnownFolderPath = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
    GetFolderPath getFolderPath = nullptr;
    GetKnownFolderPath getKnownFolderPath = nullptr;
};

Shell32& SharedShell32()
{
    static Shell32 library;
    return library;
}

}  // namespace

String ShellFolderByCsidl(int csidl)
{
    String folder;
    Shell32& shell = SharedShell32();
    // The sign is tested first, so a chain that leaves this source out with -1 does not look up
    // the entry point.
    if (csidl < 0 || !shell.LazyProc("SHGetFolderPathW", shell.getFolderPath))
        return folder;
    wchar_t path[MAX_PATH + 1] = {};
    if (shell.getFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
        folder.AssignW(path);
    return folder;
}

String KnownFolder(const GUID& id)
{
    String folder;
    Shell32& shell = SharedShell32();
    if (!shell.LazyProc("SHGetKnownFolderPath", shell.getKnownFolderPath))
        return folder;
    PWSTR path = nullptr;
    if (shell.getKnownFolderPath(id, 0, nullptr, &path) == S_OK && path)
        folder.AssignW(path);
    // The shell allocates the path and the caller has to free it, whether or not the query
    // succeeded; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    return folder;
}

String FolderFromRegistry(HKEY root, const wchar_t* subKey, const wchar_t* value)
{
    RegistryKey key;
    String folder;
    if (key.Open(root, subKey, RegistryOpenOnly, KEY_READ) != RegistryFailed)
        folder = key.ReadStringW(value);
    // The length test keeps a drive root whole: "C:\" has three characters and stays, since "C:"
    // alone means the current directory of that drive. "C:\Fonts\" becomes "C:\Fonts".
    if (folder.LengthW() > 3)
        folder.StripSuffixCharW(L'\\');
    return folder;
}

String ShellFolderValue(HKEY root, const wchar_t* value)
{
    return FolderFromRegistry(root, kShellFoldersKey, value);
}

String CurrentVersionValue(const wchar_t* value)
{
    return FolderFromRegistry(HKEY_LOCAL_MACHINE, kCurrentVersionKey, value);
}

String ResolveFolder(const FolderChain& chain)
{
    String folder = ShellFolderByCsidl(chain.csidl);
    if (folder.IsEmpty() && chain.knownFolder)
        folder = KnownFolder(*chain.knownFolder);
    if (folder.IsEmpty() && chain.shellFolderValue)
        folder = ShellFolderValue(chain.shellFolderRoot, chain.shellFolderValue);
    if (folder.IsEmpty() && chain.currentVersionValue)
        folder = CurrentVersionValue(chain.currentVersionValue);
    if (folder.IsEmpty() && chain.environment)
        GetEnvironment(chain.environment, folder);
    // The fallback may run a whole chain of its own, so it is called only after the other sources
    // came up empty.
    if (folder.IsEmpty() && chain.fallback)
        folder = chain.fallback();
    return folder;
}

String JoinFolder(const String& dir, const wchar_t* name)
{
    String joined = dir;
    // An empty dir gets no backslash; with one, the name would turn into a path from the root of
    // the current drive.
    if (!joined.IsEmpty())
        joined.EnsureSuffixCharW(L'\\');
    joined.AppendW(name);
    return joined;
}

String InWindowsFolder(const wchar_t* name)
{
    return JoinFolder(WindowsFolderW(), name);
}

String ParentFolder(const String& path)
{
    String parent = path;
    // Without this step "C:\a\b\" would be cut to "C:\a\b" and not to its parent. For "C:\" only
    // "C:" is left, which has no backslash to cut at, so the result is empty.
    parent.StripSuffixCharW(L'\\');
    if (!parent.CutAtLastW(L'\\'))
        parent.Free();
    return parent;
}
