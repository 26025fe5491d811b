/*
 * Decides whether a file meets a deletion entry's condition. The condition's value is a single
 * text, and conditionKind selects whether it is read as a date or as a size.
 */
#include "uninstall/DeletionCondition.h"

#include "core/DateTime.h"
#include "core/String.h"
#include "session/CorruptInstaller.h"

#include <cstdint>

namespace {

constexpr int kBadConditionDate = 65;

// Parsed again for each file tested, so a bad date shows up only once a file has matched the
// pattern.
DateTime ConditionDate(const format::ConditionalDeletion& entry)
{
    DateTime date;
    date.Parse(entry.conditionValue.c_str());
    if (date.IsDateInvalid())
        CorruptInstaller(kBadConditionDate);
    return date;
}

DateTime LastWritten(const FileInfo& file)
{
    DateTime written;
    written.SetDate(file.written.month, file.written.day, file.written.year);
    written.SetTime(file.written.hour, file.written.minute, file.written.second);
    return written;
}

// -1, 0, 1 as the file's last write lies before, on or after the condition.
int CompareWithDate(const format::ConditionalDeletion& entry, const FileInfo& file)
{
    DateTime condition = ConditionDate(entry);
    DateTime written = LastWritten(file);
    // A condition with a time is compared to the second: for 10:00:00 and a file written at
    // 10:00:05 the difference is 5, the result 1, and "on or before" fails.
    if (condition.IsTimeInvalid())
        return written.Compare(condition);
    std::int64_t difference = written.TotalSeconds() - condition.TotalSeconds();
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

std::int64_t ConditionSize(const format::ConditionalDeletion& entry)
{
    return String(entry.conditionValue.c_str()).ToInt();
}

}  // namespace

bool DeletionConditionHolds(const format::ConditionalDeletion& entry, const FileInfo& file)
{
    switch (entry.conditionKind) {
    case DeleteWrittenOn:
        return CompareWithDate(entry, file) == 0;
    case DeleteWrittenOnOrAfter:
        return CompareWithDate(entry, file) >= 0;
    case DeleteWrittenOnOrBefore:
        return CompareWithDate(entry, file) <= 0;
    // The size limits are inclusive: a file of 500 bytes meets all three size conditions with the
    // value 500.
    case DeleteSizeEquals:
        return file.size == ConditionSize(entry);
    case DeleteSizeAtLeast:
        return file.size >= ConditionSize(entry);
    case DeleteSizeAtMost:
        return file.size <= ConditionSize(entry);
    // Any other kind sets no condition, so every file the pattern matches qualifies.
    default:
        return true;
    }
}
