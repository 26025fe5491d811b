/*
 * Turns the collected uninstall data into the text of "Uninstall.DAT" and writes it to disk.
 * UninstallRecordText starts from the file list, which has no header, and passes the growing text
 * through an append function for each kind of section. The strings are written unconditionally;
 * the other sections appear only when they have something to hold. The text is complete before the
 * file is opened, since opening truncates what was there.
 */
#include "uninstall/RecordWriter.h"

#include "core/BlockFile.h"
#include "core/Csv.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/Win32.h"
#include "session/InstallLog.h"
#include "session/ScriptText.h"
#include "session/StringTable.h"
#include "uninstall/ConditionalDeletion.h"
#include "uninstall/RecordSections.h"

// The size is repeated in the header's declaration. With fewer than 25 numbers listed the rest
// would be zeros, and AppendStrings would write an entry 0 for each.
const int kRecordedStrings[25] = {10, 15, 20, 30, 34, 35, 49, 53, 55, 56, 57,  58, 59,
                                  65, 67, 68, 69, 70, 71, 74, 79, 80, 99, 100, 101};

namespace {

// UTF-8 of a wide text; a lone surrogate, which UTF-8 cannot carry, becomes "?".
String Utf8(const String& wide)
{
    String text = wide;
    const int n = text.LengthW();
    for (int i = 0; i < n; ++i) {
        const wchar_t c = text.AtW(i);
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        // A high surrogate followed by a low one is a valid pair: D83D DE00 is stepped over whole,
        // while D83D before a plain letter is replaced.
        const bool pairedHigh = high && i + 1 < n && text.AtW(i + 1) >= 0xDC00 && text.AtW(i + 1) <= 0xDFFF;
        if (pairedHigh)
            ++i;
        else if (high || low)
            text.SetAtW(i, L'?');
    }
    String utf8;
    String::WideToMulti(text.DataW(), text.LengthW(), utf8, CP_UTF8);
    return utf8;
}

void AppendHeader(String& text, RecordSection section)
{
    // The leading line breaks put the header on its own line even after text that lacks a final
    // one. The section must have a header, as a null ends the argument list.
    text.AppendAll("\r\n\r\n", SectionHeader(section), "\r\n", nullptr);
}

void AppendStrings(String& text)
{
    AppendHeader(text, StringsSection);
    // Each entry is a "~number" line followed by its text, so entry 10 starts with "~10".
    for (int number : kRecordedStrings)
        text.AppendFormat("~%d\r\n%s\r\n", number, Utf8(Text(number)).Data());
    text.AppendFormat("~%d\r\n%s\r\n", kBannerStringEntry, Utf8(BannerText()).Data());
}

void AppendAutoClose(String& text, Array<format::AutoCloseEntry>& entries)
{
    if (entries.Count() == 0)
        return;
    AppendHeader(text, AutoCloseSection);
    for (int i = 0; i < entries.Count(); ++i) {
        const format::AutoCloseEntry& entry = entries.At(i);
        // Fields are stored by position, so their order here is part of the file format.
        Array<String> fields;
        fields.AddCopy(Narrow(entry.windowClass));
        fields.AddCopy(Narrow(entry.windowTitle));
        fields.AddCopy(Narrow(entry.programName));
        fields.AddCopy(String::FromInt(entry.action));
        WriteCsvRecord(text, fields, 0);
    }
}

void AppendAssociations(String& text, Array<FileAssociation>& associations)
{
    if (associations.Count() == 0)
        return;
    AppendHeader(text, AssociationsSection);
    for (int i = 0; i < associations.Count(); ++i) {
        const FileAssociation& a = associations.At(i);
        // The separators are the ones ReadAssociationLine splits on; an empty icon still leaves
        // its separator, giving an empty fourth field.
        text.AppendAll(a.extension.Data(), kAssociationSeparator, a.typeName.Data(), kAssociationSeparator,
                       a.verb.Data(), kAssociationSeparator, a.icon.Data(), "\r\n", nullptr);
    }
}

void AppendLines(String& text, RecordSection section, Array<String>& lines)
{
    if (lines.Count() == 0)
        return;
    AppendHeader(text, section);
    for (int i = 0; i < lines.Count(); ++i)
        text.AppendAll(lines.At(i).Data(), "\r\n", nullptr);
}

void AppendRegistry2(String& text, const String& registry2)
{
    if (registry2.IsEmpty())
        return;
    AppendHeader(text, Registry2Section);
    text.Append(registry2);
    // The block is copied as it stands and may lack a final line break.
    text.EnsureTrailingNewline();
}

void AppendConditionalDeletions(String& text, Array<FileDeletion>& deletions)
{
    bool headerWritten = false;
    for (int i = 0; i < deletions.Count(); ++i) {
        const FileDeletion& deletion = deletions.At(i);
        // Only entries with this flag are recorded, so the header waits for the first of them; a
        // list holding none leaves no section at all.
        if ((deletion.flags & DeletionAtUninstallation) == 0)
            continue;
        if (!headerWritten)
            AppendHeader(text, ConditionalDeleteSection);
        headerWritten = true;
        WriteCsvLine(text, 0, deletion.path.Data(), String::FromInt(deletion.conditionKind).Data(),
                     deletion.conditionValue.Data(), String::FromInt(deletion.flags).Data(), nullptr);
    }
}

}  // namespace

String UninstallRecordText(UninstallData& data)
{
    String text = data.fileList;
    AppendStrings(text);
    AppendAutoClose(text, data.autoClose);
    AppendAssociations(text, data.associations);
    AppendLines(text, FirewallSection, data.firewallLines);
    AppendLines(text, InfSection, data.infLines);
    AppendLines(text, MsiSection, data.msiLines);
    AppendLines(text, RegistrySection, data.registryLines);
    AppendRegistry2(text, data.registry2Text);
    AppendConditionalDeletions(text, data.conditionalDeletions);
    return text;
}

String UninstallRecordPath(const String& uninstallDir)
{
    return CombineW(uninstallDir, String(L"Uninstall.DAT"));
}

bool WriteUninstallRecord(UninstallData& data, const String& uninstallDir)
{
    const String text = UninstallRecordText(data);
    BlockFile file;
    if (file.Open(UninstallRecordPath(uninstallDir),
                  BlockFile::CreateOrTruncate | BlockFile::NoRead | BlockFile::WideName) != FileOk)
        return false;
    // The text is narrow, so its length is the byte count.
    return file.Write(text.Data(), text.Length());
}

bool SaveInstallationRecord(UninstallData& data, const String& uninstallDir)
{
    if (WriteUninstallRecord(data, uninstallDir))
        return true;
    AddFailure(NarrowPath(UninstallRecordPath(uninstallDir)).Data());
    return false;
}
