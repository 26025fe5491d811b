/*
 * Finds the files a pattern matches and deletes those that meet the entry's condition, at once or
 * at the next restart. Matches are collected in full before the first deletion, so the folder does
 * not change under the running search. DeletionPattern builds the absolute pattern that
 * RunConditionalDeletion expects.
 */
#include "uninstall/ConditionalDeletion.h"

#include "core/Array.h"
#include "core/FileOperations.h"
#include "core/FileSearch.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "session/SequenceState.h"
#include "session/Variables.h"
#include "uninstall/DeletionCondition.h"

namespace {

class MatchedFiles final : public FileInfoSink {
public:
    void AddFile(const FileInfo& info) override
    {
        if (!info.IsFolder())
            files.AddCopy(info);
    }

    Array<FileInfo> files;
};

// DeleteFileW refuses read-only files. If the attributes cannot be read they are left alone, since
// the error value has every bit set and is no usable mask.
void ClearProtectingAttributes(const String& path)
{
    unsigned long attributes = GetAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetAttributesW(path, attributes &
                                 ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

// Returns whether the file was deleted or scheduled.
bool DeleteFileOfEntry(const format::ConditionalDeletion& entry, const String& path, DeletionReport& report)
{
    ClearProtectingAttributes(path);
    // Stays 0 when the entry skips the attempt at once.
    unsigned long deletionError = 0;
    if (!(entry.flags & DeletionAtRestartOnly)) {
        if (DeleteFileW(path)) {
            report.Deleted(path);
            return true;
        }
        // Read immediately, before another call can replace the error code.
        deletionError = GetLastError();
        if (!(entry.flags & DeletionAtRestartOnFailure)) {
            report.DeletionFailed(path, deletionError);
            return false;
        }
    }
    if (!DeleteFileW(path, DeleteAtRestart)) {
        report.SchedulingFailed(path, deletionError, GetLastError());
        return false;
    }
    report.ScheduledAtRestart(path, deletionError);
    return true;
}

}  // namespace

String DeletionPattern(const String& narrowPath)
{
    String pattern = WidePath(narrowPath);
    // Expanded before the test below, because a variable may supply the drive or root.
    ExpandVariablesW(pattern);
    if (!IsAbsolutePathW(pattern))
        pattern = CombineW(Sequence().installDir, pattern);
    return pattern;
}

bool RunConditionalDeletion(const format::ConditionalDeletion& entry, const String& pattern,
                            DeletionReport& report)
{
    MatchedFiles matched;
    if (FindFilesW(pattern, &matched) <= 0)
        return false;
    String folder = DirectoryPartW(pattern);
    bool done = false;
    for (int i = 0; i < matched.files.Count(); ++i) {
        const FileInfo& file = matched.files.At(i);
        if (DeletionConditionHolds(entry, file) &&
            DeleteFileOfEntry(entry, CombineW(folder, file.name), report))
            done = true;
    }
    return done;
}
