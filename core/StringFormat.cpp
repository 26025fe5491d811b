#include <cstdio>
#include <cwchar>

#include "core/FormatText.h"
#include "core/String.h"

namespace {

constexpr int kFormatBuffer = 65536;   // characters, terminator included

// The wide renderer is the system's, which spells the size_t length prefix
// "I" instead of "z".
void SpellSizePrefix(const wchar_t* format, wchar_t* out, int capacity)
{
    int w = 0;
    for (const wchar_t* p = format; *p && w < capacity - 1; ++p) {
        out[w++] = *p;
        if (*p != L'%') continue;
        while (p[1] && w < capacity - 1 && wcschr(L"-+ #0123456789.*", p[1])) out[w++] = *++p;
        if (p[1] == L'%' && w < capacity - 1) {
            out[w++] = *++p;
        } else if (p[1] == L'z') {
            out[w++] = L'I';
            ++p;
        }
    }
    out[w] = 0;
}

} // namespace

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
    if (capacity <= 0) return 0;
    const int needed = __mingw_vsnprintf(buffer, capacity, format, args);
    if (needed < 0) {
        buffer[0] = 0;
        return 0;
    }
    return needed < capacity ? needed : capacity - 1;
}

int FormatTextWV(wchar_t* buffer, int capacity, const wchar_t* format, va_list args)
{
    if (capacity <= 0) return 0;
    wchar_t systemFormat[1024];
    const wchar_t* used = format;
    if (wcschr(format, L'z') && wcslen(format) < 1024) {
        SpellSizePrefix(format, systemFormat, 1024);
        used = systemFormat;
    }
    const int written = _vsnwprintf(buffer, capacity - 1, used, args);
    buffer[capacity - 1] = 0;
    if (written >= 0) {
        buffer[written] = 0;
        return written;
    }
    return static_cast<int>(wcslen(buffer));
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
