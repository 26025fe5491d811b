/*
 * Scans character by character: "a""b" c gives the program a"b and the rest c. Without a closing
 * quote the program takes everything and the rest is empty.
 */
#include "integration/QuotedProgram.h"

void SplitQuotedProgram(const String& text, int quote, String& program, String& rest)
{
    program.Free();
    int pos = quote + 1;
    while (pos < text.LengthW()) {
        const wchar_t c = text.AtW(pos);
        ++pos;
        if (c == L'"') {
            if (text.AtW(pos) != L'"')
                break;
            ++pos;
        }
        program.AppendCharW(c);
    }
    rest = text.MidW(pos);
    rest.TrimW();
}
