#include "uninstall/RecordSections.h"

#include <cstring>

namespace {

struct HeaderOfSection {
    RecordSection section;
    const char* header;
};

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
