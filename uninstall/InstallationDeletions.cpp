/*
 * Runs the script's entries marked for the installation and turns each outcome reported back into
 * log text. One report object serves all the entries, so its flag tells at the end whether
 * anything was logged. Two outcomes go beyond the log: a scheduled deletion sets the product's
 * restart flag, and a failed scheduling is added to the failure text.
 */
#include "uninstall/InstallationDeletions.h"

#include "core/FileErrors.h"
#include "core/String.h"
#include "format/ProductFlags.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "uninstall/ConditionalDeletion.h"

#include <cstdint>

namespace {

class InstallationReport final : public DeletionReport {
public:
    void Deleted(const String& path) override
    {
        Log(String::Formatted("Deleted file: %s\r\n", AnsiOfWide(path).Data()));
    }

    void DeletionFailed(const String& path, unsigned long error) override
    {
        Log(String::Formatted("Failed to delete file \"%s\": %s\r\n", AnsiOfWide(path).Data(),
                              SystemErrorText(error).Data()));
    }

    void ScheduledAtRestart(const String& path, unsigned long deletionError) override
    {
        LogWillBeDeleted(path, deletionError);
        Installation().script.productFlags |= format::product_flag::RestartNeeded;
    }

    void SchedulingFailed(const String& path, unsigned long deletionError, unsigned long error) override
    {
        LogWillBeDeleted(path, deletionError);
        AddFailureText(String::Formatted("Failed to register \"%s\" for deletion: %s\r\n",
                                         AnsiOfWide(path).Data(), SystemErrorText(error).Data())
                           .Data());
    }

    bool AnyFileHandled() const { return handled_; }

private:
    // deletionError 0: the entry asked for the next start only.
    void LogWillBeDeleted(const String& path, unsigned long deletionError)
    {
        // Kept in a local so that the text Data() points to lives until the line is formatted.
        // Error 0 ends the line with "rebooting.", another error with "rebooting: " and its system
        // text.
        String reason = deletionError ? SystemErrorText(deletionError) : String();
        Log(String::Formatted("File \"%s\" will be deleted after rebooting%s%s\r\n", AnsiOfWide(path).Data(),
                              deletionError ? ": " : "", deletionError ? reason.Data() : "."));
    }

    void Log(const String& line)
    {
        LogText(line.Data());
        // Set with every logged line, so RunConditionalDeletions knows whether the block needs its
        // closing blank line.
        handled_ = true;
    }

    bool handled_ = false;
};

}  // namespace

void RunConditionalDeletions()
{
    InstallationReport report;
    for (const format::ConditionalDeletion& entry : Installation().script.conditionalDeletions) {
        // Entries without this bit are passed over here, but WriteInstallationRecord still records
        // them for the uninstallation.
        if (entry.flags & DeletionAtInstallation)
            RunConditionalDeletion(
                entry, DeletionPattern(String(entry.pattern.c_str(), static_cast<int>(entry.pattern.size()))),
                report);
    }
    if (report.AnyFileHandled())
        LogText("\r\n");
}
