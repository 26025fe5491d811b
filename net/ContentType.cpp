/*
 * Splits a content-type value at its semicolons: the first item gives type and subtype, and the
 * later ones are searched for the charset.
 */
#include "net/ContentType.h"

namespace {

// The item of value from start up to the next ';' (or the end), trimmed;
// start moves past the ';'.
String NextItem(const String& value, int& start)
{
    int end = value.FindChar(';', start);
    if (end < 0)
        end = value.Length();
    String item = value.Mid(start, end - start);
    item.Trim();
    // At the last item this becomes Length() + 1, which ends the caller's loop. In "text/html;
    // charset=UTF-8" (24 characters) start goes from 0 to 10 to 25.
    start = end + 1;
    return item;
}

}  // namespace

void ParseContentType(const String& value, String& type, String& subtype, String& charset)
{
    // The outputs are emptied before value is read, so value must not be one of them.
    type.Free();
    subtype.Free();
    charset.Free();
    int start = 0;
    const String media = NextItem(value, start);
    const int slash = media.FindChar('/');
    type = slash < 0 ? media : media.Left(slash);
    if (slash >= 0)
        subtype = media.Mid(slash + 1);
    type.Trim();
    subtype.Trim();
    type.ToLowerAscii();
    subtype.ToLowerAscii();
    while (start <= value.Length()) {
        const String item = NextItem(value, start);
        const int equals = item.FindChar('=');
        if (equals < 0)
            continue;
        String name = item.Left(equals);
        name.Trim();
        if (!name.EqualsNoCase("charset"))
            continue;
        // The loop goes on after a match, so the last charset parameter wins.
        charset = item.Mid(equals + 1);
        charset.Trim();
        charset.Unquote();
        charset.ToLowerAscii();
    }
}
