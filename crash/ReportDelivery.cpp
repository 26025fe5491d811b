#include "crash/ReportDelivery.h"

#include "core/Fatal.h"

// The upload needs the HTTP client, which this build does not have yet.
void SendCrashReport(const String&, const String&, const String&)
{
    FatalError("Sending crash reports is not available in this build.");
}
