/*
 * Fills values into a localised text in one pass from left to right; inserted values are not
 * scanned again, so a "%s" inside a value stays as text.
 */
#include "session/LocalisedFormat.h"

#include "session/StringTable.h"

namespace {

bool IsValueConversion(wchar_t c)
{
    return c == L's' || c == L'd' || c == L'u' || c == L'i';
}

}  // namespace

String FillPlaceholders(const String& textW, std::initializer_list<const wchar_t*> values)
{
    String result;
    const wchar_t* units = textW.DataW();
    const int length = textW.LengthW();
    auto next = values.begin();
    for (int i = 0; i < length; ++i) {
        const wchar_t following = i + 1 < length ? units[i + 1] : L'\0';
        if (units[i] == L'%' && following == L'%') {
            result.AppendCharW(L'%');
            ++i;
        } else if (units[i] == L'%' && IsValueConversion(following)) {
            // A placeholder with no value left vanishes, and surplus values are ignored: "%s of
            // %d" with the single value "3" gives "3 of ".
            if (next != values.end())
                result.AppendW(*next++);
            ++i;
        } else {
            result.AppendCharW(units[i]);
        }
    }
    return result;
}

String LocalisedFormat(int number, std::initializer_list<const wchar_t*> values)
{
    return FillPlaceholders(Text(number), values);
}
