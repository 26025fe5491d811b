/*
 * Expands text and reads variables through the system, building each value in a local string so
 * that a failure leaves out untouched.
 */
#include "core/Environment.h"

#include "core/Win32.h"

namespace {

constexpr DWORD kExpansionLimit = 32000;
constexpr DWORD kValueLimit = 65536;

// The narrow or the wide expansion into a buffer of kExpansionLimit characters.
template <class Char, class Expand>
bool ExpandInto(const Char* text, String& out, Expand expand)
{
    String buffer;
    buffer.SetLength(static_cast<int>(kExpansionLimit * sizeof(Char)));
    const DWORD size = expand(text, reinterpret_cast<Char*>(buffer.Bytes()), kExpansionLimit);
    // size counts the terminator, which is why one character is cut below; a size above the limit
    // is the room that would have been needed.
    if (size == 0 || size > kExpansionLimit)
        return false;
    buffer.SetLength(static_cast<int>((size - 1) * sizeof(Char)));
    out.Take(buffer);
    return true;
}

}  // namespace

bool ExpandEnvironment(const char* text, String& out)
{
    return ExpandInto(text, out, ExpandEnvironmentStringsA);
}

bool ExpandEnvironmentW(const wchar_t* text, String& out)
{
    return ExpandInto(text, out, ExpandEnvironmentStringsW);
}

bool GetEnvironment(const wchar_t* name, String& out)
{
    wchar_t probe[1];
    // A missing and an empty variable both return 0. Clearing the last error keeps an old
    // ERROR_ENVVAR_NOT_FOUND from making an empty one look missing.
    SetLastError(ERROR_SUCCESS);
    const DWORD needed = GetEnvironmentVariableW(name, probe, 1);
    if (needed == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return false;
        out.Free();  // set, but empty
        return true;
    }
    if (needed > kValueLimit)
        return false;
    String value;
    value.SetLengthW(static_cast<int>(needed));
    const DWORD length = GetEnvironmentVariableW(name, value.PtrAtW(0), needed);
    // For "abc", needed is 4 and length 3. A length of needed or more means the value grew between
    // the two calls.
    if (length == 0 || length >= needed)
        return false;
    value.SetLengthW(static_cast<int>(length));
    out.Take(value);
    return true;
}
