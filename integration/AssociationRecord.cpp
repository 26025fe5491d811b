/*
 * Gathers one line per association in a single text that lives as long as the process and is
 * shared by the functions below.
 */
#include "integration/AssociationRecord.h"

namespace {

String& Lines()
{
    static String lines;
    return lines;
}

}  // namespace

void RecordAssociation(const String& extension, const String& typeName, const String& verb,
                       const String& icon)
{
    Lines().AppendAll(extension.Data(), "~!~", typeName.Data(), "~!~", verb.Data(), "~!~", icon.Data(),
                      "\r\n", nullptr);
}

const String& AssociationRecordText()
{
    return Lines();
}

void ClearAssociationRecord()
{
    Lines().Free();
}
