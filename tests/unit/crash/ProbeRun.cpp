/*
 * Builds the probe's command line, quoting both paths so that spaces survive, and cuts the crash
 * report out of a log.
 */
#include "tests/unit/crash/ProbeRun.h"

std::wstring ProbeCommandLine(const wchar_t* probe, const wchar_t* fault, const std::wstring& folder)
{
    return L"\"" + std::wstring(probe) + L"\" " + fault + L" \"" + folder + L"\"";
}

std::string ReportOfLog(const std::string& log)
{
    const std::string mark = "\r\n\r\nINSTALLER CRASHED!\r\n";
    // Searches from the end, so with several reports in one log the last one counts.
    const size_t at = log.rfind(mark);
    return at == std::string::npos ? "<no report>" : log.substr(at + mark.size());
}
