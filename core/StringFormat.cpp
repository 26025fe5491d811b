#include <cstdio>
#include <cwchar>

#include "core/FormatText.h"
#include "core/String.h"

namespace {

constexpr int kFormatBuffer = 65536;  // characters, terminator included

// Wide formats follow the system's convention (%s and %c take wide
// arguments, %hs and %hc narrow ones); the renderer is the same as for
// narrow text, which follows the C convention. Respell the conversions.
void SpellForRenderer(const wchar_t* format, String& out)
{
    for (const wchar_t* p = format; *p; ++p) {
        out.AppendCharW(*p);
        if (*p != L'%')
            continue;
        while (p[1] && wcschr(L"-+ #0123456789.*", p[1]))
            out.AppendCharW(*++p);
        if (p[1] == L'%') {
            out.AppendCharW(*++p);
        } else if (p[1] == L's' || p[1] == L'c') {
            out.AppendCharW(L'l');
        } else if (p[1] == L'h' && (p[2] == L's' || p[2] == L'c')) {
            ++p;  // narrow argument: the C spelling has no prefix
        } else if (p[1] == L'w' && (p[2] == L's' || p[2] == L'c')) {
            ++p;
            out.AppendCharW(L'l');
        }
    }
}

}  // namespace

int FormatText(char* buffer, int capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = FormatTextV(buffer, capacity, format, args);
    va_end(args);
    return length;
}

int FormatTextV(char* buffer, int capacity, const char* format, va_list args)
{
    if (capacity <= 0)
        return 0;
    const int needed = __mingw_vsnprintf(buffer, capacity, format, args);
    if (needed < 0) {
        buffer[0] = 0;
        return 0;
    }
    return needed < capacity ? needed : capacity - 1;
}

int FormatTextWV(wchar_t* buffer, int capacity, const wchar_t* format, va_list args)
{
    if (capacity <= 0)
        return 0;
    String spelled;
    SpellForRenderer(format, spelled);
    const int needed = __mingw_vsnwprintf(buffer, capacity, spelled.DataW(), args);
    if (needed < 0) {
        buffer[0] = 0;
        return 0;
    }
    return needed < capacity ? needed : capacity - 1;
}

int String::FormatV(const char* format, va_list args)
{
    char buffer[kFormatBuffer];
    Assign(buffer, FormatTextV(buffer, kFormatBuffer, format, args));
    return length_;
}

int String::FormatWV(const wchar_t* format, va_list args)
{
    wchar_t buffer[kFormatBuffer];
    AssignW(buffer, FormatTextWV(buffer, kFormatBuffer, format, args));
    return LengthW();
}

int String::AppendFormatV(const char* format, va_list args)
{
    char buffer[kFormatBuffer];
    Append(buffer, FormatTextV(buffer, kFormatBuffer, format, args));
    return length_;
}

int String::AppendFormatWV(const wchar_t* format, va_list args)
{
    wchar_t buffer[kFormatBuffer];
    AppendW(buffer, FormatTextWV(buffer, kFormatBuffer, format, args));
    return LengthW();
}

int String::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    return length_;
}

int String::FormatW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatWV(format, args);
    va_end(args);
    return LengthW();
}

int String::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
    return length_;
}

int String::AppendFormatW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatWV(format, args);
    va_end(args);
    return LengthW();
}

String String::Formatted(const char* format, ...)
{
    String result;
    va_list args;
    va_start(args, format);
    result.FormatV(format, args);
    va_end(args);
    return result;
}
