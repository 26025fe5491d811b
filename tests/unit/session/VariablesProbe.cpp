// Prints the expansion of its first argument, for tests that run it in a
// Wine prefix of their own (32-bit Windows).
#include "core/Win32.h"
#include "session/Variables.h"

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    String text(argv[1]);
    ExpandVariablesW(text);
    String narrow;
    String::WideToMulti(text.DataW(), text.LengthW(), narrow, CP_UTF8);
    std::fputs(narrow.Data(), stdout);
    return 0;
}
