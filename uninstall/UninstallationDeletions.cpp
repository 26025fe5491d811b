/*
 * Walks the recorded deletions by index, skips those without the uninstallation flag, and turns
 * each remaining one into a script entry for the routine that also takes installation-style
 * conditions. A small report object collects the outcome of one entry, which decides whether that
 * entry leaves the list and whether a restart is needed.
 */
#include "uninstall/UninstallationDeletions.h"

#include "uninstall/ConditionalDeletion.h"

namespace {

// The flags are only ever raised, so each entry needs a fresh report.
class UninstallationReport final : public DeletionReport {
public:
    void Deleted(const String&) override {}
    void DeletionFailed(const String&, unsigned long) override { failed = true; }
    void ScheduledAtRestart(const String&, unsigned long) override { scheduled = true; }
    void SchedulingFailed(const String&, unsigned long, unsigned long) override { failed = true; }

    bool failed = false;
    bool scheduled = false;
};

format::ConditionalDeletion ScriptEntry(const FileDeletion& recorded)
{
    format::ConditionalDeletion entry;
    entry.pattern.assign(recorded.path.Data(), static_cast<size_t>(recorded.path.Length()));
    entry.conditionKind = static_cast<uint8_t>(recorded.conditionKind);
    entry.conditionValue.assign(recorded.conditionValue.Data(),
                                static_cast<size_t>(recorded.conditionValue.Length()));
    entry.flags = static_cast<uint8_t>(recorded.flags);
    return entry;
}

}  // namespace

bool RunUninstallationDeletions(Array<FileDeletion>& entries)
{
    bool restartNeeded = false;
    // The index moves on only past kept entries: erasing entry 0 brings the former entry 1 to
    // index 0.
    for (int i = 0; i < entries.Count();) {
        const FileDeletion& recorded = entries.At(i);
        if (!(recorded.flags & DeletionAtUninstallation)) {
            ++i;
            continue;
        }
        UninstallationReport report;
        const bool handled =
            RunConditionalDeletion(ScriptEntry(recorded), DeletionPattern(recorded.path), report);
        restartNeeded = restartNeeded || report.scheduled;
        // A file scheduled for restart does not set failed, so its entry is erased too.
        if (handled && !report.failed)
            entries.EraseAt(i);
        else
            ++i;
    }
    return restartNeeded;
}
