#include "crash/CrashReportSettings.h"

// The build defines the four texts (see crash/CMakeLists.txt).
const CrashReportSettings& CrashReportConfiguration()
{
    static const CrashReportSettings settings = {
        PALISADE_CRASH_MAKER_NAME,
        PALISADE_CRASH_SENDER_ADDRESS,
        PALISADE_CRASH_INTERNAL_HEADER,
        PALISADE_CRASH_ENDPOINT_URL,
    };
    return settings;
}
