/*
 * Puts a shortcut in the root of the installation drive when that drive is removable and the
 * script gives a command. The command and the name are expanded first, then the command is split
 * into program and arguments for the link. CreateLink reports the path it used, and that path
 * serves the failure summary, the log and the uninstall list alike. The whole job runs as a
 * guarded step.
 */
#include "integration/DriveRootShortcut.h"

#include "integration/GuardedStep.h"
#include "integration/RemovableMedia.h"
#include "integration/ShellLink.h"
#include "integration/ShortcutText.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/UninstallList.h"
#include "session/Variables.h"

namespace {

constexpr int kUtf8CodePage = 65001;

// The first token ends at white space outside quotes; its outer quotes go.
void SplitCommand(const String& command, String& program, String& arguments)
{
    String text = command;
    text.TrimW();
    bool quoted = false;
    int end = 0;
    for (; end < text.LengthW(); ++end) {
        const wchar_t c = text.AtW(end);
        if (c == L'"')
            quoted = !quoted;
        else if (!quoted && (c == L' ' || c == L'\t'))
            break;
    }
    program = text.LeftW(end);
    program.UnquoteW();
    arguments = text.MidW(end);
    arguments.TrimW();
}

void WriteDriveRootShortcut()
{
    const format::Script& script = Installation().script;
    // The command is stored as wide text, whereas the name below is UTF-8 and has to be converted.
    String command(reinterpret_cast<const wchar_t*>(script.driveRootCommand.data()),
                   static_cast<int>(script.driveRootCommand.size()));
    ExpandVariablesW(command);
    String name;
    String::MultiToWide(script.driveRootName.data(), static_cast<int>(script.driveRootName.size()), name,
                        kUtf8CodePage);
    ReplacePlaceholders(name);
    ExpandVariablesW(name);

    const String& installDir = Sequence().installDir;
    String path;
    // Takes the drive letter from the first character of the installation directory, so E:\Tools
    // gives E:\name.lnk. The directory must therefore begin with a drive letter.
    path.FormatW(L"%c:\\%s.lnk", installDir.AtW(0), name.DataW());
    ShowShortcutPath(path);

    String program;
    String arguments;
    SplitCommand(command, program, arguments);
    String written;
    if (!CreateLink(path, program, arguments, installDir, String(), 0, written)) {
        AddFailure(AnsiOfWide(written).Data());
        // Leaving here keeps a link that was not created out of the log and the uninstall list.
        return;
    }
    LogShortcut("Root Shortcut(%s) >>> %s\r\n", AnsiOfWide(name), written);
    RecordFileListItem(written, FileListItem::File);
}

}  // namespace

void CreateDriveRootShortcut()
{
    if (Installation().script.driveRootCommand.empty() || !OnRemovableMediaW(Sequence().installDir))
        return;
    auto step = [] { WriteDriveRootShortcut(); };
    RunGuarded(step, "Crash while installing root shortcut.\r\n");
}
