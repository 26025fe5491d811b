/*
 * Works through the recorded list in two passes: pinned shortcuts are unpinned first, while their
 * files still exist, then each line is handled by its first character. The list is both input and
 * output: it is split into lines, emptied, and refilled with the lines whose file could not be
 * deleted.
 */
#include "uninstall/FileListRemoval.h"

#include "core/FileOperations.h"
#include "core/Paths.h"
#include "session/StringTable.h"
#include "uninstall/RecordedValue.h"

#include <shellapi.h>

namespace {

constexpr int kFailedFileString = 58;

// Pinned shortcuts are taken off the taskbar before their files go.
void UnpinFromTaskbar(Array<String>& lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const String& line = lines.At(i);
        if (line.Contains("\\User Pinned\\"))
            ShellExecuteW(nullptr, L"taskbarunpin", WidePath(line).DataW(), nullptr, nullptr, SW_HIDE);
    }
}

}  // namespace

void RemoveListedFiles(String& fileList, REGSAM registryAccess, FileRemovalProgress progress,
                       FileListRemoval& result)
{
    Array<String> lines;
    fileList.Split(lines, "\r\n");
    UnpinFromTaskbar(lines);
    // Emptied after the split so that the loop can append the lines that have to stay.
    fileList.Truncate();

    for (int i = 0; i < lines.Count(); ++i) {
        const String& line = lines.At(i);
        if (line.At(0) == '~') {
            result.folders.AddCopy(WidePath(line.Mid(1)));
            continue;
        }
        if (line.At(0) == '!') {
            DeleteRecordedValue(WidePath(line.Mid(1)), registryAccess);
            continue;
        }
        const String path = WidePath(line);
        if (progress)
            progress(path, i, lines.Count());
        // A file that is already gone counts as neither deleted nor failed, so its line drops out
        // of the list.
        if (!FileExistsW(path))
            continue;
        if (DeleteFileW(path)) {
            // Lower case is the form in which CleanPendingOperations looks paths up.
            String lower = path;
            lower.ToLowerW();
            result.deleted.Set(lower, true);
            continue;
        }
        result.errors.Append(Text(kFailedFileString));
        result.errors.AppendW(L" ");
        result.errors.Append(path);
        result.errors.AppendW(L"\r\n");
        // The recorded line goes back rather than the wide path, so the list keeps its narrow
        // form.
        fileList.Append(line);
        fileList.Append("\r\n", 2);
    }
}
