/*
 * Decides in two stages whether a file record is written over its target. OverwriteRuleAllows
 * applies the rule held in the record's flags, and ReplacesExistingFile compares dates or versions
 * according to the record's kind. Both ask the caller's TargetExistence about the file and return
 * true for writing. Refusals that go through NotInstalled also enter the target in the uninstall
 * list; the others only log, or say nothing for the Skip rule.
 */
#include "engine/OverwriteRules.h"

#include "engine/FileVersionText.h"
#include "engine/UninstallEntries.h"
#include "format/VersionCompare.h"
#include "session/FileKinds.h"
#include "session/InstallLog.h"
#include "session/RecordDates.h"
#include "session/ScriptText.h"

#include <string_view>

namespace {

void LogTarget(const String& target, const char* text)
{
    String line = AnsiOfWide(target);
    line.Append(text);
    LogText(line.Data());
}

// Returns false on purpose, so that a caller can log, record and refuse in one return statement.
bool NotInstalled(const format::FileRecordFields& record, const String& target, const char* reason)
{
    RecordTargetForUninstall(record, target);
    LogTarget(target, reason);
    return false;
}

// Equal dates keep the existing file: only a comparison below zero, meaning that the existing file
// is older, replaces it. An invalid record date or an unreadable file date also leads to
// replacement. Keeping the file is logged but not recorded for uninstallation.
bool ReplacesByDate(const format::FileRecordFields& record, const String& target)
{
    format::DateFields existing;
    if (!IsValidRecordDate(record.dateTime) || !ReadLastWriteDate(target, existing) ||
        CompareRecordDates(existing, record.dateTime) < 0) {
        LogTarget(target, " is out of date and will be replaced.\r\n");
        return true;
    }
    LogTarget(target, " is up to date.\r\n");
    return false;
}

// Both comparisons must favour the record. A label of 2.0 over an existing 1.9 passes the version
// test, yet the file is still refused if its date is equal or older. A blank version on either
// side skips the first test, and an unreadable file date skips the second.
bool ReplacesByVersionAndDate(const format::FileRecordFields& record, const String& target)
{
    String reasons;
    const String label(record.label.data(), static_cast<int>(record.label.size()));
    const String existingVersion = FileVersionText(target);
    if (!IsBlank(label) && !IsBlank(existingVersion)) {
        if (format::compareVersions(std::string_view(label.Data(), label.Length()),
                                    std::string_view(existingVersion.Data(), existingVersion.Length())) <=
            0) {
            String reason;
            reason.Format(" was not installed because its version (%s) is not newer than %s\r\n",
                          label.Data(), existingVersion.Data());
            return NotInstalled(record, target, reason.Data());
        }
        reasons.Format("its version (%s) is newer than %s", label.Data(), existingVersion.Data());
    }

    format::DateFields existingDate;
    if (ReadLastWriteDate(target, existingDate)) {
        const String recordText = RecordDateText(record.dateTime);
        const String existingText = RecordDateText(existingDate);
        if (CompareRecordDates(record.dateTime, existingDate) <= 0) {
            String reason;
            reason.Format(" was not installed because its date (%s) is not newer than %s.\r\n",
                          recordText.Data(), existingText.Data());
            return NotInstalled(record, target, reason.Data());
        }
        // The joining word is needed only when the version test has already left a reason.
        if (!reasons.IsEmpty())
            reasons.Append(" and ");
        reasons.AppendFormat("its date (%s) is newer than %s", recordText.Data(), existingText.Data());
    }

    // No reason means that neither comparison could be made; the file is then replaced.
    if (reasons.IsEmpty()) {
        LogTarget(target, " is out of date and will be replaced.\r\n");
    } else {
        String line(" needs replacement because ");
        line.Append(reasons);
        line.Append("\r\n");
        LogTarget(target, line.Data());
    }
    return true;
}

}  // namespace

bool OverwriteRuleAllows(const format::FileRecordFields& record, const String& target,
                         TargetExistence& existing)
{
    // The mask isolates the rule from the other flag bits: flags 0x2D & 0x1C give 0x0C, which is
    // 12, the OnlyWhenMissing rule. A value without a case of its own allows the file.
    switch (record.fileFlags & file_flag::OverwriteRuleMask) {
    case overwrite_rule::Skip:
        return false;
    case overwrite_rule::OnlyOverExisting:
        if (existing.Exists())
            return true;
        LogTarget(target, " was not installed because it does not already exist.\r\n");
        return false;
    case overwrite_rule::OnlyWhenMissing:
        // NotInstalled runs only when the file exists, and its false becomes the result.
        return !existing.Exists() ||
               NotInstalled(record, target, " was not installed because it already exists.\r\n");
    case overwrite_rule::UnlessExistingNewer: {
        format::DateFields existingDate;
        // Refuses only on proof that the existing file is newer. A missing file, an unreadable or
        // invalid date on either side, or equal dates all let the record be written.
        if (existing.Exists() && ReadLastWriteDate(target, existingDate) && IsValidRecordDate(existingDate) &&
            IsValidRecordDate(record.dateTime) && CompareRecordDates(existingDate, record.dateTime) > 0)
            return NotInstalled(record, target, " was not installed because the existing file is newer.\r\n");
        return true;
    }
    default:
        return true;
    }
}

bool ReplacesExistingFile(const format::FileRecordFields& record, const String& target,
                          TargetExistence& existing)
{
    // The existence test comes first, so a missing target is accepted without a comparison or a
    // log line.
    if (record.kind == file_kind::Shared || record.kind == file_kind::Font)
        return !existing.Exists() || ReplacesByDate(record, target);
    if (IsVersionedKind(record.kind))
        return !existing.Exists() || ReplacesByVersionAndDate(record, target);
    return true;
}
