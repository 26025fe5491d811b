#include "engine/ExitActions.h"

#include "core/CharClass.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/Win32.h"
#include "integration/GuardedStep.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/Variables.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>

namespace {

// A URL scheme before the first colon: a letter, then letters, digits,
// "+", "-" or "."; at least two characters, so that a drive letter is none.
bool IsAddress(const String& wide)
{
    const int colon = wide.FindW(L":");
    if (colon < 2)
        return false;
    for (int i = 0; i < colon; ++i) {
        const wchar_t c = wide.AtW(i);
        const bool other = IsDigit(c) || c == L'+' || c == L'-' || c == L'.';
        if (!IsAsciiLetter(c) && (i == 0 || !other))
            return false;
    }
    return true;
}

// A document of the summary page (a narrow script text) with its variables
// expanded: an address ("https:", "mailto:" ...) or an absolute path as it
// stands, any other path below the installation directory.
String DocumentTarget(const std::string& field)
{
    String target = WideOfMarked(field);
    ExpandVariablesW(target);
    if (IsAddress(target) || IsAbsolutePathW(target))
        return target;
    return CombineW(Sequence().installDir, target);
}

// label, the program, "\r\n", the system's text of the failure, "\r\n".
void LogLaunchFailure(const char* label, const String& programW)
{
    const String error = SystemErrorText(GetLastError());
    String line;
    line.AppendAll(label, AnsiOfWide(programW).Data(), "\r\n", error.Data(), "\r\n", nullptr);
    LogText(line.Data());
}

// The program alone, quoted, so that nothing in its path is read as a
// further argument; no command interpreter is involved.
void StartProgram(const std::string& field)
{
    String program = WideOfMarked(field);
    ExpandVariablesW(program);
    String commandLine(L"\"");
    commandLine.Append(program);
    commandLine.AppendW(L"\"");
    if (RunProcess(commandLine, 0, Sequence().installDir) == RunNotStarted)
        LogLaunchFailure("Failed to launch app: ", program);
}

// With the program the shell associates with it. The run ends right after:
// the shell finishes starting it before it returns. The shell may hand the
// work to extensions, which want COM and are foreign code: a fault inside
// one abandons the opening.
void OpenDocument(const std::string& field)
{
    const String target = DocumentTarget(field);
    SHELLEXECUTEINFOW open = {};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_NOASYNC;
    open.lpVerb = L"open";
    open.lpFile = target.DataW();
    open.nShow = SW_SHOWNORMAL;
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    auto execute = [&open] { ShellExecuteExW(&open); };
    RunGuarded(execute, nullptr);
    if (SUCCEEDED(initialised))
        CoUninitialize();
}

}  // namespace

void LaunchOnExit(const String& command)
{
    if (command.IsEmpty() || HasFailures())
        return;
    if (RunProcess(command, 0) == RunNotStarted)
        LogLaunchFailure("Failed to launch command: ", command);
}

void PerformSummaryChoices(const SummaryChoices& choices)
{
    const format::Script& script = Installation().script;
    if (choices.openDocument)
        OpenDocument(script.exitDocument);
    if (choices.startProgram)
        StartProgram(script.exitProgram);
    if (choices.viewLog)
        ViewLog();
    if (choices.openSecondDocument)
        OpenDocument(script.exitSecondDocument);
}
