#include "tests/unit/crash/ProbeRun.h"

std::wstring ProbeCommandLine(const wchar_t* probe, const wchar_t* fault, const std::wstring& folder)
{
    return L"\"" + std::wstring(probe) + L"\" " + fault + L" \"" + folder + L"\"";
}

std::string FileBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

std::string ReportOfLog(const std::string& log)
{
    const std::string mark = "\r\n\r\nINSTALLER CRASHED!\r\n";
    const size_t at = log.rfind(mark);
    return at == std::string::npos ? "<no report>" : log.substr(at + mark.size());
}
