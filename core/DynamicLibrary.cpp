/*
 * Loads one module, hands out its function addresses and frees it again. Load replaces the module
 * and remembers the flags, which LazyProc reuses when it has to load by itself; Proc, and Procs
 * through it, only search what is loaded. Addresses belong to the current module and are no longer
 * valid once it is freed or replaced.
 */
#include "core/DynamicLibrary.h"

#include "core/String.h"

namespace {

constexpr int kLongestSystemPath = 1023;

// The system folder, a backslash and the name; empty when that is too long.
String SystemFolderPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH + 1];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
    String path;
    // A result above MAX_PATH is the size the system would need, not a length. The empty path
    // makes Load fail.
    if (length == 0 || length > MAX_PATH)
        return path;
    path.AssignW(folder, static_cast<int>(length));
    path.EnsureSuffixCharW(L'\\');
    path.AppendW(name);
    if (path.LengthW() > kLongestSystemPath)
        path.Free();
    return path;
}

}  // namespace

DynamicLibrary::~DynamicLibrary()
{
    Free();
}

bool DynamicLibrary::Load(const wchar_t* name, unsigned flags)
{
    // The name is not compared: with this flag whatever module is loaded counts.
    if ((flags & LibraryKeepLoaded) && module_)
        return true;
    Free();
    flags_ = flags;
    String path;
    if (flags & LibraryFromSystemFolder) {
        path = SystemFolderPath(name);
        if (path.IsEmpty())
            return false;
        // name now points into path, which is declared outside the block to outlive the load call.
        name = path.DataW();
    }
    module_ =
        LoadLibraryExW(name, nullptr, (flags & LibraryImageResource) ? LOAD_LIBRARY_AS_IMAGE_RESOURCE : 0);
    return module_ != nullptr;
}

bool DynamicLibrary::Proc(const char* name, void** pointer)
{
    *pointer = module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
    return *pointer != nullptr;
}

bool DynamicLibrary::LazyProc(const char* name, void** pointer)
{
    if (*pointer)
        return true;
    if (!module_ && !Load(FileName(), flags_))
        return false;
    return Proc(name, pointer);
}

bool DynamicLibrary::Procs(const LibraryProc* table)
{
    bool complete = true;
    for (const LibraryProc* entry = table; entry->pointer; ++entry) {
        // Goes on after a missing function, so that the remaining pointers are still set.
        if (!Proc(entry->name, entry->pointer) && !entry->optional)
            complete = false;
    }
    return complete;
}

bool DynamicLibrary::Free()
{
    if (!module_)
        return false;
    const bool freed = FreeLibrary(module_) != 0;
    // Cleared even when FreeLibrary fails, so a second Free does not release the same handle
    // again.
    module_ = nullptr;
    return freed;
}
