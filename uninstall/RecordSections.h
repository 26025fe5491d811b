// The section headers of "Uninstall.DAT" and the codes the reader gives them;
// the file list before the first header is code 0.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "uninstall/UninstallData.h"

enum RecordSection : int {
    FileListSection = 0,
    AssociationsSection = 1,
    StringsSection = 2,
    AutoCloseSection = 3,
    FirewallSection = 4,
    InfSection = 5,
    RegistrySection = 6,
    Registry2Section = 7,
    MsiSection = 8,
    ConditionalDeleteSection = 9,
};

// The header line of a section ("[Strings]" ...); null for the file list.
const char* SectionHeader(RecordSection section);
// The section whose header the line is exactly, or -1.
int SectionOfHeader(const char* line);

// The separator of the fields of an "[Associations]" line.
constexpr char kAssociationSeparator[] = "~!~";

// Splits "extension~!~typeName~!~verb~!~icon" into a new entry, kept only
// when the first three fields are not empty.
void ReadAssociationLine(const String& line, Array<FileAssociation>& associations);
// The entry number of "[Strings]" that holds the banner text.
constexpr int kBannerStringEntry = 999;
