// The reading of "Uninstall.DAT".
#include "uninstall/RecordReader.h"

#include "core/BlockFile.h"
#include "core/CharClass.h"
#include "core/Csv.h"
#include "core/FileErrors.h"
#include "session/StringTable.h"
#include "uninstall/RecordSections.h"

namespace {

// An entry numbered outside 1 to this limit is read past but not restored.
constexpr int kLastStringEntry = 1000;

// One line of the text: raw with its line break, and stripped.
struct RecordLine {
    // Needed beside the stripped form: Unread steps back by its length, and string entries keep
    // their inner line breaks and indentation from it.
    String raw;
    String stripped;
};

// A cursor over the record's text. It holds a reference, so the text must outlive it and stay
// unchanged while lines are read.
class RecordLines {
public:
    explicit RecordLines(const String& text) : text_(text) {}

    bool Next(RecordLine& line)
    {
        if (position_ >= text_.Length())
            return false;
        int end = text_.FindChar('\n', position_);
        // The line break belongs to the line, and the last line may lack one: "ab\ncd" gives
        // "ab\n" with end 3, then "cd" with end 5.
        end = end < 0 ? text_.Length() : end + 1;
        text_.Substring(line.raw, position_, end - position_);
        line.stripped = line.raw;
        line.stripped.Trim();
        position_ = end;
        return true;
    }
    // Puts the line last read back, for the next call of Next.
    void Unread(const RecordLine& line) { position_ -= line.raw.Length(); }

private:
    const String& text_;
    int position_ = 0;
};

// Any line that does not end the entry is part of the string's text, so a text may span several
// lines. Headers are compared by prefix. The header of the strings section itself ends nothing,
// and the loop relies on the section values between its two limits being consecutive.
bool EndsStringEntry(const String& stripped)
{
    if (stripped.At(0) == '~')
        return true;
    for (int section = AssociationsSection; section <= ConditionalDeleteSection; ++section) {
        if (section == StringsSection)
            continue;
        if (stripped.StartsWith(SectionHeader(static_cast<RecordSection>(section))))
            return true;
    }
    return false;
}

// A "~N" line and the lines up to the next entry or section.
void ReadStringEntry(const String& numberLine, RecordLines& lines)
{
    // Position 1 skips the "~": "~12" gives 12. Without a digit the number is 0, and the lines
    // that follow are still consumed, so they are not taken for anything else.
    int position = 1;
    const int number =
        IsDigit(static_cast<unsigned char>(numberLine.At(1))) ? numberLine.ParseInt(position) : 0;
    String text;
    RecordLine line;
    while (lines.Next(line)) {
        if (EndsStringEntry(line.stripped)) {
            // The line belongs to the caller, which has to see it as the next entry or header.
            lines.Unread(line);
            break;
        }
        text.Append(line.raw);
    }
    // Drops the line break before the next entry and any blank lines there; those inside the text
    // stay.
    text.TrimRight();
    if (number >= 1 && number <= kLastStringEntry)
        RestoreStringEntry(number, text.Data());
}

std::string Standard(const String& text)
{
    return std::string(text.Data(), text.Length());
}

void ReadAutoClose(const String& line, Array<format::AutoCloseEntry>& entries)
{
    // The record line has no field for the pass, so it is derived from the action: action 2 gives
    // pass 4, and any other action gives pass 2.
    constexpr int kAskUser = 2;
    constexpr int kAskingPass = 4;
    constexpr int kClosingPass = 2;
    Array<String> fields;
    // Checked before an entry is added, so that a malformed line leaves no half-filled entry
    // behind.
    if (SplitCsvLine(line, fields) != 4)
        return;
    format::AutoCloseEntry& entry = entries.AddDefault();
    entry.windowClass = Standard(fields.At(0));
    entry.windowTitle = Standard(fields.At(1));
    entry.programName = Standard(fields.At(2));
    entry.action = static_cast<uint8_t>(fields.At(3).ToInt());
    entry.when = entry.action == kAskUser ? kAskingPass : kClosingPass;
}

void ReadConditionalDeletion(const String& line, Array<FileDeletion>& deletions)
{
    Array<String> fields;
    if (SplitCsvLine(line, fields) != 4)
        return;
    // The fields come in the order path, condition kind, condition value, flags; the writer has to
    // keep to it.
    FileDeletion& deletion = deletions.AddDefault();
    deletion.path = fields.At(0);
    deletion.conditionKind = fields.At(1).ToInt();
    deletion.conditionValue = fields.At(2);
    deletion.flags = fields.At(3).ToInt();
}

void ReadSectionLine(int section, const String& line, UninstallData& data)
{
    // The line arrives stripped and not empty. The file list and the second registry section are
    // kept as one text with uniform line ends, the others as separate lines or parsed entries.
    // Lines of a section not named here are ignored.
    switch (section) {
    case FileListSection:
        data.fileList.AppendAll(line.Data(), "\r\n", nullptr);
        break;
    case AssociationsSection:
        ReadAssociationLine(line, data.associations);
        break;
    case AutoCloseSection:
        ReadAutoClose(line, data.autoClose);
        break;
    case ConditionalDeleteSection:
        ReadConditionalDeletion(line, data.conditionalDeletions);
        break;
    case FirewallSection:
        data.firewallLines.AddCopy(line);
        break;
    case InfSection:
        data.infLines.AddCopy(line);
        break;
    case RegistrySection:
        data.registryLines.AddCopy(line);
        break;
    case MsiSection:
        data.msiLines.AddCopy(line);
        break;
    case Registry2Section:
        data.registry2Text.AppendAll(line.Data(), "\r\n", nullptr);
        break;
    default:
        break;
    }
}

}  // namespace

void ParseUninstallRecord(const String& text, UninstallData& data)
{
    RecordLines lines(text);
    RecordLine line;
    // Lines before the first header belong to the file list.
    int section = FileListSection;
    while (lines.Next(line)) {
        // Headers are tested first, so a header line is never taken as data. In the strings
        // section a "~" line hands the cursor to ReadStringEntry, which consumes the whole entry;
        // other lines there are skipped.
        const int header = SectionOfHeader(line.stripped.Data());
        if (header >= 0)
            section = header;
        else if (section == StringsSection && line.stripped.At(0) == '~')
            ReadStringEntry(line.stripped, lines);
        else if (!line.stripped.IsEmpty() && section != StringsSection)
            ReadSectionLine(section, line.stripped, data);
    }
}

bool LoadUninstallRecord(const String& path, const String& productName, UninstallData& data,
                         String& failureText)
{
    BlockFile file;
    String text;
    const int error = file.Open(path, BlockFile::OpenExisting | BlockFile::NoWrite | BlockFile::ShareRead |
                                          BlockFile::WideName);
    if (error != FileOk || !file.ReadAll(text)) {
        // A failed open has its own code; a file that opened but could not be read is reported as
        // FileLoadFailed. On either failure data is left as it was.
        const int code = error != FileOk ? error : FileLoadFailed;
        failureText.FormatW(
            L"The uninstall information for %s could not be loaded.\r\n\r\nFilepath: %s\r\nCode %d: %s",
            productName.DataW(), path.DataW(), code, FileErrorTextW(code).DataW());
        return false;
    }
    ParseUninstallRecord(text, data);
    return true;
}
