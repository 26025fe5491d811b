// The maker's settings for crash reports, fixed when the engine is built:
// the maker's name for the apology, the sender address of the report form
// (without one "Inform Us" stays disabled), the internal header line and
// the form endpoint (without one nothing is sent). A build that is given
// none of them never sends a report anywhere.
#pragma once

struct CrashReportSettings {
    const char* makerName;
    const char* senderAddress;
    const char* internalHeaderLine;
    const char* endpointUrl;
};

const CrashReportSettings& CrashReportConfiguration();
