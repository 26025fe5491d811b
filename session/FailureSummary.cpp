/*
 * Gathers failure texts in one string for the whole run; an empty string means nothing has failed.
 */
#include "core/FileErrors.h"
#include "core/Win32.h"
#include "session/InstallLog.h"
#include "session/StringTable.h"

namespace {

constexpr int kNotWrittenText = 31;

String& Summary()
{
    static String summary;
    return summary;
}

}  // namespace

void AddFailureText(const char* text)
{
    if (text != nullptr)
        Summary().Append(text);
}

void AddFailure(const char* item)
{
    // Read before anything else, because the calls below may change the last error; it is put back
    // at the end for the caller.
    const DWORD error = GetLastError();
    String entry;
    entry.Format("%s %s\r\n%s\r\n\r\n", NarrowText(kNotWrittenText).Data(), item != nullptr ? item : "",
                 SystemErrorText(error).Data());
    Summary().Append(entry);
    SetLastError(error);
}

const String& FailureSummary()
{
    return Summary();
}

bool HasFailures()
{
    return !Summary().IsEmpty();
}

void ClearFailureSummary()
{
    Summary().Free();
}
