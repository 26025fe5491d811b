/*
 * Registers and unregisters type libraries through functions looked up in oleaut32.dll when first
 * needed. Both directions resolve their function, load the library file, act on it and release it.
 * Failing results are stored as the thread's last error, from where callers can read them.
 */
#include "components/TypeLibrary.h"

#include "core/DynamicLibrary.h"
#include "core/Win32.h"

#include <oleauto.h>

namespace {

using LoadFunction = HRESULT(WINAPI*)(const OLECHAR* file, REGKIND kind, ITypeLib** library);
using RegisterFunction = HRESULT(WINAPI*)(ITypeLib* library, const OLECHAR* file, const OLECHAR* helpFolder);
using UnregisterFunction = HRESULT(WINAPI*)(REFGUID id, WORD major, WORD minor, LCID locale, SYSKIND kind);

// The pointers stay null until LazyProc fills them, so each use must come after a successful
// LazyProc for that function.
class OleAutomation : public DynamicLibrary {
public:
    OleAutomation() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"oleaut32.dll"; }

    LoadFunction load = nullptr;
    RegisterFunction registerLibrary = nullptr;
    UnregisterFunction unregisterLibrary = nullptr;
};

OleAutomation& Automation()
{
    static OleAutomation library;
    return library;
}

// Turns a COM result into the bool and last-error convention of the public functions; a success
// leaves the last error alone.
bool Failed(HRESULT result)
{
    if (SUCCEEDED(result))
        return false;
    SetLastError(static_cast<DWORD>(result));
    return true;
}

// The library loaded without registering it; false with the error set.
bool LoadLibraryFile(const String& path, ITypeLib*& library)
{
    library = nullptr;
    if (!Automation().LazyProc("LoadTypeLibEx", Automation().load))
        return false;
    // REGKIND_NONE matters: with other kinds LoadTypeLibEx may register the library, which would
    // be wrong when it is loaded only to be unregistered.
    return !Failed(Automation().load(path.DataW(), REGKIND_NONE, &library));
}

}  // namespace

bool RegisterTypeLibrary(const String& path)
{
    OleAutomation& automation = Automation();
    // Looked up before the file is loaded, so this early return has no library to release.
    if (!automation.LazyProc("RegisterTypeLib", automation.registerLibrary))
        return false;
    ITypeLib* library = nullptr;
    if (!LoadLibraryFile(path, library))
        return false;
    const HRESULT result = automation.registerLibrary(library, path.DataW(), nullptr);
    // Released before Failed stores the error, so that nothing done during the release can
    // overwrite it.
    library->Release();
    return !Failed(result);
}

bool UnregisterTypeLibrary(const String& path)
{
    OleAutomation& automation = Automation();
    if (!automation.LazyProc("UnRegisterTypeLib", automation.unregisterLibrary))
        return false;
    ITypeLib* library = nullptr;
    if (!LoadLibraryFile(path, library))
        return false;
    TLIBATTR* attributes = nullptr;
    // If this fails, its result is the one reported below, and there are no attributes to free.
    HRESULT result = library->GetLibAttr(&attributes);
    if (SUCCEEDED(result)) {
        result =
            automation.unregisterLibrary(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                                         attributes->lcid, attributes->syskind);
        // The attributes belong to the library and must be given back before it is released.
        library->ReleaseTLibAttr(attributes);
    }
    library->Release();
    return !Failed(result);
}
