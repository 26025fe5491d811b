#include "uninstall/PendingOperations.h"

#include "core/FileOperations.h"
#include "engine/InstallLog.h"
#include "uninstall/LoggedPath.h"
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
        LogText(String::Formatted(format, LoggedPath(path).Data()).Data());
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
    for (int i = 0; i < entries.Count();) {
        const String& source = entries.At(i);
        const String& target = entries.At(i + 1);
        bool drop = false;
        if (!target.IsEmpty()) {
            String path = StrippedLowerCase(target);
            if (paths.Lookup(path)) {
                LogRemoval(logged, "File \"%s\" was removed from the list of pending moves.\r\n", path);
                DeleteFileW(Stripped(source), DeleteToRecycleBin);
                drop = true;
            }
        } else {
            String path = StrippedLowerCase(source);
            if (path.IsEmpty() || paths.Lookup(path)) {
                LogRemoval(logged, "File \"%s\" was removed from the list of pending deletions.\r\n", path);
                drop = true;
            }
        }
        if (drop) {
            entries.EraseRange(i, i + 1);
            removed = true;
        } else {
            i += 2;
        }
    }
    if (removed)
        pending.Write();
}
