// Where the tests find the helper program built beside core_tests.
#pragma once

#include "core/ProgramPath.h"
#include "core/String.h"

inline String SystemTestHelperFolder()
{
    String folder = ProgramPath();
    folder.CutAtLastW(L'\\');
    return folder;
}

// "\"<folder>\\system_test_helper.exe\" <arguments>"
inline String SystemTestHelperCommand(const wchar_t* arguments)
{
    String command;
    command.FormatW(L"\"%s\\system_test_helper.exe\" %s", SystemTestHelperFolder().DataW(), arguments);
    return command;
}
