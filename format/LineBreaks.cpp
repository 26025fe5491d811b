/*
 * Rewrites the line breaks of a UTF-16 text in a single pass.
 */
#include "format/LineBreaks.h"

namespace format {

std::u16string withCrLfLineBreaks(const std::u16string& text)
{
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            result.push_back(c);
            continue;
        }
        // Only the opposite character completes a pair: LF LF stays two breaks, and CR LF CR is a
        // pair plus a lone CR.
        const char16_t pair = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < text.size() && text[i + 1] == pair)
            ++i;
        result += u"\r\n";
    }
    return result;
}

}  // namespace format
