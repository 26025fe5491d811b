/*
 * Fills in the status text for the file being registered and passes the outcome on to the log and
 * the failure summary.
 */
#include "components/RegistrationReport.h"

#include "session/InstallLog.h"
#include "session/StringTable.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kRegisteringStatus = 77;

}  // namespace

void ShowRegistrationStatus(const String& fileW)
{
    String status = Text(kRegisteringStatus);
    // Matched without regard to case, so a translation may also write <FILE>.
    status.ReplaceAllW(L"<file>", fileW.DataW(), nullptr, FindNoCase);
    SetDetail(status);
}

void ReportRegistration(const String& text, bool failed)
{
    LogText(text.Data());
    if (failed)
        AddFailureText(text.Data());
}
