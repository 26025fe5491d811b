/*
 * Gathers what the installation left in its session lists, the sequence state and the script, and
 * hands it over in two bundles. One goes to the writer of the Uninstall key, after the uninstaller
 * program has been written; the other goes to the writer of the record file. Both use the
 * uninstall folder of the sequence state, so that has to be settled first.
 */
#include "uninstall/InstallationRecord.h"

#include "components/UninstallerIcon.h"
#include "integration/AssociationRecord.h"
#include "integration/FirewallExceptions.h"
#include "integration/RunningPrograms.h"
#include "session/Archive.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/SpecialFolders.h"
#include "session/StartupSettings.h"
#include "session/StringTable.h"
#include "session/UninstallList.h"
#include "ui/DibBitmap.h"
#include "uninstall/RecordSections.h"
#include "uninstall/RecordWriter.h"
#include "uninstall/UninstallKeyWriter.h"
#include "uninstall/UninstallerProgram.h"

namespace {

constexpr int kBackgroundTitle = 0;

// Whether the bitmap saved as "Installer Background.BMP" is one the
// uninstaller can draw.
bool BackgroundBitmapLoads(const format::Bytes& bytes)
{
    // The bitmap is loaded just as a test and dropped again; the result alone is used.
    DibBitmap bitmap;
    return bitmap.Load(bytes.data(), bytes.size());
}

String UninstallerPath()
{
    return JoinFolder(Sequence().uninstallDir,
                      WideOfMarked(Installation().script.uninstallerFileName).DataW());
}

// The script's lines as the record carries them, without empty lines.
void AddLines(const std::string& text, Array<String>& lines)
{
    // Going through c_str() ends the text at its first zero character.
    String(text.c_str()).Split(lines, nullptr, SplitAtLineBreak);
}

String WithLineEnds(const std::string& text)
{
    // Splitting and joining gives uniform line ends: "a\n\nb" becomes "a\r\nb\r\n", with the empty
    // line gone.
    Array<String> lines;
    AddLines(text, lines);
    String joined;
    for (int i = 0; i < lines.Count(); ++i)
        joined.AppendAll(lines.At(i).Data(), "\r\n", nullptr);
    return joined;
}

}  // namespace

void WriteUninstallerAndKey()
{
    const SequenceState& sequence = Sequence();
    const String uninstallerPath = UninstallerPath();
    // An empty icon means the script brings none, and the program then keeps the one it has.
    const format::Bytes& icon = Installation().script.uninstallerIcon;
    // A copy of the running installer keeps its own icon.
    if (WriteUninstallerProgram(uninstallerPath, Archive().Uninstaller()) && !icon.empty())
        ReplaceUninstallerIcon(uninstallerPath, icon);

    UninstallKeyRecord record;
    record.uninstallName = WideOfMarked(Installation().uninstallKeyName);
    record.uninstallerPath = uninstallerPath;
    record.installerPath = Startup().ownPath;
    record.installDir = sequence.installDir;
    record.uninstallDir = sequence.uninstallDir;
    record.startMenuFolder = sequence.startMenuFolderW;
    record.sharedPath = MarkedOfWide(sequence.sharedDir);
    FileInstallationLists& lists = InstallationLists();
    record.productFonts = lists.productFonts;
    record.sharedFiles = lists.countedSharedFiles;
    record.installedBytes = sequence.estimatedSize;
    // The key records whether the bitmap can be loaded, not merely whether the script has one.
    record.backgroundBitmapLoaded = BackgroundBitmapLoads(Installation().script.backgroundBitmap);
    record.localisedTitle = Text(kBackgroundTitle);
    WriteUninstallKey(record);
}

void WriteInstallationRecord()
{
    const format::Script& script = Installation().script;
    UninstallData data;
    data.fileList = UninstallFileList();
    const FileInstallationLists& lists = InstallationLists();
    data.msiLines.AddAll(lists.packageLines);
    data.infLines.AddAll(lists.driverLines);
    data.registryLines.AddAll(lists.registryLines);
    // The association text is parsed with the same function that ParseUninstallRecord uses, so a
    // change to the line form affects both sides.
    Array<String> associationLines;
    AssociationRecordText().Split(associationLines, nullptr, SplitAtLineBreak);
    for (int i = 0; i < associationLines.Count(); ++i)
        ReadAssociationLine(associationLines.At(i), data.associations);
    // Entries without the uninstallation bit are left out of the record.
    for (const format::AutoCloseEntry& entry : script.programsToClose)
        if (entry.when & kCloseAtUninstallation)
            data.autoClose.AddCopy(entry);
    FirewallRecordText().Split(data.firewallLines, nullptr, SplitAtLineBreak);
    data.registry2Text = WithLineEnds(script.registryEntries);
    // Every entry is recorded, whatever its flags. The pattern is copied as the script has it,
    // with no variables expanded at this point, and the flags go along so that the reader can
    // still tell the entries apart.
    for (const format::ConditionalDeletion& entry : script.conditionalDeletions) {
        FileDeletion deletion;
        deletion.path = String(entry.pattern.c_str());
        deletion.conditionKind = entry.conditionKind;
        deletion.conditionValue = String(entry.conditionValue.c_str());
        deletion.flags = entry.flags;
        data.conditionalDeletions.AddCopy(deletion);
    }
    SaveInstallationRecord(data, Sequence().uninstallDir);
}
