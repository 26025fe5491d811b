/*
 * Pins the product's program to the taskbar by building a temporary shortcut, running the shell's
 * pin verb on it and deleting it again. The command and the name come from the script settings and
 * have their variables expanded before use. The outcome goes to the install log, and the path of
 * the pinned shortcut goes to the file list. The entry point checks the conditions first and then
 * runs the work as a guarded step.
 */
#include "integration/TaskbarPin.h"

#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "core/OsVersion.h"
#include "core/Paths.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"
#include "integration/GuardedStep.h"
#include "integration/QuotedProgram.h"
#include "integration/RemovableMedia.h"
#include "integration/ShellLink.h"
#include "integration/ShellVerb.h"
#include "integration/ShortcutText.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/UninstallList.h"
#include "session/Variables.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kShowNormal = 1;

String Wide(const std::u16string& text)
{
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
    return String(reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()));
}

bool PinsOnThisWindows()
{
    const OsVersionRecord& os = OsVersion();
    // Versions 6.1 to 6.3 pass; 6.0 fails the minor test and 10.0 fails the last one.
    return os.platformId == kPlatformNt && (os.major > 6 || (os.major == 6 && os.minor >= 1)) &&
           os.major < 10;
}

// "\"program\" arguments", or the whole command as the program.
void SplitPinCommand(const String& command, String& program, String& arguments)
{
    // Without a leading quote nothing is split, so an unquoted command cannot carry arguments.
    if (command.AtW(0) == L'"')
        SplitQuotedProgram(command, 0, program, arguments);
    else
        program = command;
}

String PinName()
{
    // The product name stands in when the script gives no name, and is returned without any
    // replacement.
    String name = Wide(Installation().script.taskbarPinName);
    if (name.IsEmpty())
        return Installation().productNameW;
    ReplacePlaceholders(name);
    ExpandVariablesW(name);
    return name;
}

void Pin()
{
    String command = Wide(Installation().script.taskbarPinCommand);
    ExpandVariablesW(command);
    String program;
    String arguments;
    SplitPinCommand(command, program, arguments);
    const String name = PinName();
    SetDetail(String(L"Pin to taskbar"));

    String link;
    // The shortcut's file name matters because the path of the pinned copy is built from the same
    // name below.
    if (!CreateLink(CombineW(TempFolderW(), name), program, arguments, String(), String(), 0, link)) {
        AddFailure(AnsiOfWide(link).Data());
        return;
    }
    // Shell execution reports success with values above 32.
    const bool pinned = InvokeShellVerb(L"taskbarpin", link, String(), kShowNormal) > 32;
    // Read at once, because the formatting and logging below may change the last error.
    const DWORD error = GetLastError();
    String line;
    line.Format("Pin to taskbar(%s): %s\r\n", AnsiOfWide(program).Data(), pinned ? "OK" : "FAIL");
    LogText(line.Data());
    if (!pinned)
        LogLine(SystemErrorText(error).Data());

    DeleteFileW(link);
    String pinnedLink = CombineW(VariableValue(L"AppDataDir"),
                                 String(L"Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar"));
    pinnedLink = CombineW(pinnedLink, name);
    pinnedLink.AppendW(L".lnk");
    RecordFileListItem(pinnedLink, FileListItem::File);
}

}  // namespace

void PinToTaskbar()
{
    if (Installation().script.taskbarPinCommand.empty() || OnRemovableMediaW(Sequence().installDir) ||
        !PinsOnThisWindows())
        return;
    auto step = [] { Pin(); };
    RunGuarded(step, "Crash while pinning to taskbar.\r\n");
}
