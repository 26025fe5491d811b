#include "integration/RegistryLine.h"

namespace {

// The quoted field that starts after the opening quote at `pos`; `pos` ends
// after the closing quote (or at the end of the line).
String QuotedField(const String& line, int& pos)
{
    String field;
    while (pos < line.Length()) {
        const char c = line.At(pos++);
        if (c != '"') {
            field.AppendChar(c);
            continue;
        }
        if (pos < line.Length() && line.At(pos) == '"') {
            field.AppendChar('"');
            ++pos;
            continue;
        }
        break;
    }
    return field;
}

}  // namespace

void SplitRegistryLine(const String& line, Array<String>& fields)
{
    fields.Clear();
    int pos = 0;
    for (;;) {
        while (pos < line.Length() && line.At(pos) == ' ')
            ++pos;
        int comma;
        if (pos < line.Length() && line.At(pos) == '"') {
            ++pos;
            fields.AddCopy(QuotedField(line, pos));
            comma = line.FindChar(',', pos);
        } else {
            comma = line.FindChar(',', pos);
            fields.AddCopy(line.Mid(pos, (comma < 0 ? line.Length() : comma) - pos));
        }
        if (comma < 0)
            return;
        pos = comma + 1;
    }
}
