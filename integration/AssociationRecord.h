// The "[Associations]" lines that the association step leaves for the
// uninstall record: "extension~!~typeName~!~verb~!~icon\r\n" per entry
// (narrow texts), in the order made. The record writer writes this text
// as the section's lines.
#pragma once

#include "core/String.h"

void RecordAssociation(const String& extension, const String& typeName, const String& verb,
                       const String& icon);
const String& AssociationRecordText();
// Empties the text, for a run that starts over.
void ClearAssociationRecord();
