/*
 * Gives String its printf-style output, in narrow and wide forms that either replace the contents
 * or append to them. The variadic methods open and close the argument list, while the V methods
 * print into a stack buffer and then assign or append it. Printing ends before the string changes,
 * so an argument may point into its own text. The appending methods return the new total length,
 * not the number of characters added.
 */
#include "core/FormatText.h"
#include "core/String.h"

namespace {

// The wide methods hold this many wchar_t, which takes 128 KB of stack on Windows, so calling them
// deep in a recursion or on a small thread stack is costly.
constexpr int kFormatBuffer = 65536;  // characters, terminator included

}  // namespace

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
