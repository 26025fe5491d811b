// One conditional deletion of the setup script (or of the uninstall record):
// the files its pattern matches that meet its condition are deleted at once
// or at the next start of Windows. The phase that runs the entries reports
// the outcomes its own way (the installation logs them, the uninstallation
// keeps the entries it could not carry out).
#pragma once

#include "core/String.h"
#include "format/Script.h"

// Entry flags.
constexpr int DeletionAtRestartOnly = 0x1;       // never at once; always at the next start
constexpr int DeletionAtRestartOnFailure = 0x2;  // at the next start when deleting at once fails
constexpr int DeletionAtInstallation = 0x4;      // before the files are installed
constexpr int DeletionAtUninstallation = 0x8;    // written to the uninstall record

// Told about every file whose condition holds. Errors are system error
// codes; deletionError is 0 when the entry asked for the next start only.
class DeletionReport {
public:
    virtual void Deleted(const String& path) = 0;
    virtual void DeletionFailed(const String& path, unsigned long error) = 0;
    virtual void ScheduledAtRestart(const String& path, unsigned long deletionError) = 0;
    virtual void SchedulingFailed(const String& path, unsigned long deletionError, unsigned long error) = 0;

protected:
    ~DeletionReport() = default;
};

// The wide pattern of an entry's narrow path: variables expanded, a relative
// path taken from the installation directory.
String DeletionPattern(const String& narrowPath);

// pattern: the entry's UTF-16 path or wildcard, variables expanded and made
// absolute by the caller. Returns whether some file of the entry was deleted
// or scheduled for deletion.
bool RunConditionalDeletion(const format::ConditionalDeletion& entry, const String& pattern,
                            DeletionReport& report);
