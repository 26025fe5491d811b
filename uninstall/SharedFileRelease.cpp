/*
 * Gives up the product's references in the SharedDLLs counts and deletes files that are no longer
 * needed. ReleaseSharedFiles walks a list of quoted entries; for each one the count is lowered
 * first, then a released server or type library is unregistered, and only then is mayDelete asked
 * about the file. The result tells whether the counts key could be opened, not whether files were
 * deleted.
 */
#include "uninstall/SharedFileRelease.h"

#include "components/ComServer.h"
#include "components/SharedFileEntry.h"
#include "components/TypeLibrary.h"
#include "core/FileOperations.h"
#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "integration/GuardedStep.h"

namespace {

constexpr const wchar_t* kSharedDllsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// A released COM server or type library is unregistered before its file goes.
void Unregister(const SharedFileEntry& entry)
{
    auto unregister = [&entry] {
        if (entry.comServer)
            UnregisterComServer(entry.path);
        else if (entry.typeLibrary)
            UnregisterTypeLibrary(entry.path);
    };
    RunGuarded(unregister, nullptr);
}

// Gives back the entry's reference; true when nothing holds the file any more.
bool CountDown(RegistryKey& counts, const SharedFileEntry& entry)
{
    DWORD count = 0;
    DWORD size = sizeof count;
    DWORD type = 0;
    // A missing count, or one that is not a DWORD, does not show that the file is free, so it is
    // kept.
    if (RegQueryValueExW(counts.Handle(), entry.path.DataW(), nullptr, &type, reinterpret_cast<BYTE*>(&count),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return false;
    // The count is read as signed, so 0xFFFFFFFF is -1 and means released. A count of 1 drops to 0
    // and its value is deleted; 3 becomes 2 and the file stays.
    bool released = static_cast<LONG>(count) < 1;
    if (!released) {
        --count;
        if (count == 0)
            counts.DeleteValue(entry.path.DataW());
        else
            counts.WriteDword(entry.path.DataW(), count);
        released = count == 0;
    }
    // A permanent entry still gives back its reference, but its file is kept.
    return released && !entry.permanent;
}

}  // namespace

bool ReleaseSharedFiles(const String& sharedFiles, SharedFileQuestion mayDelete)
{
    RegistryKey counts;
    if (counts.Open(HKEY_LOCAL_MACHINE, kSharedDllsKey, RegistryOpenOnly) == RegistryFailed)
        return false;
    int position = 0;
    while (position < sharedFiles.Length()) {
        const int open = sharedFiles.FindChar('"', position);
        if (open < 0)
            break;
        int close = sharedFiles.FindChar('"', open + 1);
        // Without a closing quote the entry runs to the end of the text.
        if (close < 0)
            close = sharedFiles.Length();
        const SharedFileEntry entry = ParseSharedFileEntry(sharedFiles.Mid(open + 1, close - open - 1));
        position = close + 1;
        if (position < sharedFiles.Length() && sharedFiles.At(position) == ';')
            ++position;
        if (!CountDown(counts, entry))
            continue;
        Unregister(entry);
        if (FileExistsW(entry.path) && mayDelete(entry.path))
            DeleteFileW(entry.path);
    }
    return true;
}
