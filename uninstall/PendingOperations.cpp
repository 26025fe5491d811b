#include "uninstall/PendingOperations.h"

#include "core/FileOperations.h"
#include "session/InstallLog.h"
#include "session/ScriptText.h"
#include "uninstall/PendingRenameList.h"

namespace {

// Without the object-manager prefix ("\??\") and the replace marker ("!").
String Stripped(const String& entry)
{
    String path = entry;
    path.TrimLeftW(L"\\?!");
    return path;
}

String StrippedLowerCase(const String& entry)
{
    String path = Stripped(entry);
    path.ToLowerW();
    return path;
}

void LogRemoval(bool logged, const char* format, const String& path)
{
    if (logged)
        LogText(String::Formatted(format, AnsiOfWide(path).Data()).Data());
}

// Whether the pair would undo one of the paths at the next start (or deletes
// nothing at all). A stale replacement's new file is added to recycled.
bool IsStale(const String& source, const String& target, List<String, bool>& paths, bool logged,
             Array<String>& recycled)
{
    if (!target.IsEmpty()) {
        String path = StrippedLowerCase(target);
        if (!paths.Lookup(path))
            return false;
        LogRemoval(logged, "File \"%s\" was removed from the list of pending moves.\r\n", path);
        recycled.AddCopy(Stripped(source));
        return true;
    }
    String path = StrippedLowerCase(source);
    if (!path.IsEmpty() && !paths.Lookup(path))
        return false;
    LogRemoval(logged, "File \"%s\" was removed from the list of pending deletions.\r\n", path);
    return true;
}

}  // namespace

void CleanPendingOperations(List<String, bool>& paths, bool logged)
{
    PendingRenameList pending;
    if (!pending.Open())
        return;
    Array<String>& entries = pending.Entries();
    if (entries.Count() == 0)
        return;
    if (logged)
        LogText("\r\n");
    if (entries.Count() % 2 != 0)
        entries.AddCopy(String());

    bool removed = false;
    Array<String> recycled;
    for (int i = 0; i < entries.Count();) {
        if (IsStale(entries.At(i), entries.At(i + 1), paths, logged, recycled)) {
            entries.EraseRange(i, i + 1);
            removed = true;
        } else {
            i += 2;
        }
    }
    // Others may schedule operations too: the list is written back before
    // the slower shell moves, so that it is out of date for as short a time
    // as possible.
    if (removed)
        pending.Write();
    for (int i = 0; i < recycled.Count(); ++i)
        DeleteFileW(recycled.At(i), DeleteToRecycleBin);
}
