/*
 * Maps sections to their header lines and back through one table, and splits association lines
 * into entries.
 */
#include "uninstall/RecordSections.h"

#include "core/Array.h"

#include <cstring>

namespace {

struct HeaderOfSection {
    RecordSection section;
    const char* header;
};

// The file list has no row, so SectionHeader gives null for it and no line maps to code 0.
constexpr HeaderOfSection kHeaders[] = {
    {AssociationsSection, "[Associations]"},
    {StringsSection, "[Strings]"},
    {AutoCloseSection, "[AutoClose]"},
    {FirewallSection, "[Firewall]"},
    {InfSection, "[INF]"},
    {RegistrySection, "[Registry]"},
    {Registry2Section, "[Registry2]"},
    {MsiSection, "[MSI]"},
    {ConditionalDeleteSection, "[ConditionalDelete]"},
};

}  // namespace

const char* SectionHeader(RecordSection section)
{
    for (const HeaderOfSection& entry : kHeaders)
        if (entry.section == section)
            return entry.header;
    return nullptr;
}

int SectionOfHeader(const char* line)
{
    for (const HeaderOfSection& entry : kHeaders)
        if (std::strcmp(entry.header, line) == 0)
            return entry.section;
    return -1;
}

void ReadAssociationLine(const String& line, Array<FileAssociation>& associations)
{
    String fields[4];
    int start = 0;
    for (String& field : fields) {
        int end = line.Find(kAssociationSeparator, start);
        if (end < 0)
            end = line.Length();
        line.Substring(field, start, end - start);
        // sizeof counts the closing zero, so the step is 4 - 1 = 3 characters. In
        // ".txt~!~T~!~open" the fields start at 0, 7 and 11; the last ends at the line's length,
        // 15, so start becomes 18 and the loop stops with the icon left empty.
        start = end + static_cast<int>(sizeof kAssociationSeparator) - 1;
        if (start > line.Length())
            break;
    }
    if (fields[0].IsEmpty() || fields[1].IsEmpty() || fields[2].IsEmpty())
        return;
    FileAssociation& association = associations.AddDefault();
    association.extension.Take(fields[0]);
    association.typeName.Take(fields[1]);
    association.verb.Take(fields[2]);
    association.icon.Take(fields[3]);
}
