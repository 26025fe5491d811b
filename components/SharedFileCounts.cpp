/*
 * Raises the system's usage counters for shared files and builds the text that records which
 * entries this product has counted. That text doubles as the memory of what is done: an entry
 * found in it is skipped, whether it came from the replaced installation or from earlier in the
 * same list.
 */
#include "components/SharedFileCounts.h"

#include "components/SharedFileEntry.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/RegistryKey.h"
#include "core/Win32.h"
#include "session/InstallLog.h"

namespace {

constexpr const wchar_t* kSharedDllsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// A missing value reads as 0, so the first product to use a file writes 1. A failed write is only
// logged.
void AddReference(RegistryKey& counts, const String& path)
{
    const DWORD count = counts.ReadDword(path.DataW(), 0);
    if (counts.WriteDword(path.DataW(), count + 1))
        return;
    const String error = SystemErrorText(GetLastError());
    LogText(String::Formatted("Failed to increment reference count of shared file \"%s\" : %s\r\n",
                              NarrowPath(path).Data(), error.Data())
                .Data());
}

}  // namespace

String CountSharedFiles(Array<String>& sharedFileList, const String& alreadyCounted)
{
    String sharedFiles = alreadyCounted;
    if (sharedFileList.Count() == 0)
        return sharedFiles;
    RegistryKey counts;
    if (counts.Open(HKEY_LOCAL_MACHINE, kSharedDllsKey, RegistryOpenOnly) == RegistryFailed) {
        AddFailureText("Registry error: unable to increment shared file reference counts.\r\n\r\n");
        return sharedFiles;
    }
    for (int i = 0; i < sharedFileList.Count(); ++i) {
        const String& entry = sharedFileList.At(i);
        String quoted;
        quoted.AppendAll("\"", entry.Data(), "\"", nullptr);
        // The quotes make the search match whole entries: C:\a.dl is not found inside "C:\a.dll".
        // The marker is part of the comparison.
        if (sharedFiles.Contains(quoted.Data()))
            continue;
        AddReference(counts, ParseSharedFileEntry(entry).path);
        if (!sharedFiles.IsEmpty())
            sharedFiles.AppendChar(';');
        sharedFiles.Append(quoted);
    }
    return sharedFiles;
}
