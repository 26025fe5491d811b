/*
 * Builds the report once and uses the same text for the log, the dialog and the sending. The log
 * is finished before the dialog opens, so it does not depend on the user's answer.
 */
#include "crash/InstallerCrashRoutine.h"

#include "crash/CrashDialog.h"
#include "crash/CrashReport.h"
#include "crash/ReportDelivery.h"
#include "session/InstallLog.h"
#include "session/SequenceState.h"

bool InstallerCrashRoutine(const CrashRecord& record)
{
    String report;
    BuildCrashReport(record, report);
    AddFailureText("\r\n\r\nINSTALLER CRASHED!\r\n");
    AddFailureText(report.Data());
    FinishLog(Sequence().previousInstallationFound, false, nullptr);

    CrashDialogAnswer answer;
    // A dialog that could not be shown counts as Exit.
    if (ShowCrashDialog(report, answer) != CrashDialogResult::InformUs)
        return false;
    SendCrashReport(report, answer.email, answer.comments);
    return true;
}
