/*
 * Runs a verb through ShellExecuteW and, when plain opening is denied, tries once more with
 * elevation.
 */
#include "integration/ShellVerb.h"

#include "core/Win32.h"

#include <shellapi.h>

#include <cwchar>

long long InvokeShellVerb(const wchar_t* verb, const String& file, const String& parameters, int showCommand)
{
    const wchar_t* params = parameters.IsEmpty() ? nullptr : parameters.DataW();
    long long result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, file.DataW(), params, nullptr, showCommand));
    // With any other verb, "runas" would start the file instead of doing what was asked.
    const bool opening = verb == nullptr || wcscmp(verb, L"open") == 0;
    if (result == SE_ERR_ACCESSDENIED && opening)
        result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"runas", file.DataW(), params, nullptr, showCommand));
    return result;
}
