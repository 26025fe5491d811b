/*
 * Registers and unregisters COM servers by running a hidden regsvr32 and waiting for it. Any code
 * other than 0 leads to a second try, calling the server's export in this process.
 */
#include "components/ComServer.h"

#include "core/Process.h"
#include "core/Win32.h"
#include "session/SpecialFolders.h"

#include <shlobj.h>

namespace {

// The switches must end in a space, as the quoted path follows directly: regsvr32.exe /s /u
// "C:\App\a.dll".
unsigned RunRegsvr32(const wchar_t* switches, const String& path)
{
    String command(L"regsvr32.exe ");
    command.AppendW(switches);
    command.AppendCharW(L'"');
    command.Append(path);
    command.AppendCharW(L'"');
    return RunProcess(command, RunWait | RunHidden, ShellFolderByCsidl(CSIDL_SYSTEM));
}

// Loads the server, calls its export and frees it again; true when the
// export exists and reports success.
bool CallServerExport(const String& path, const char* exportName)
{
    // The altered search path lets the server find dependent DLLs in its own folder; it needs an
    // absolute path.
    HMODULE server = LoadLibraryExW(path.DataW(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (server == nullptr)
        return false;
    using ServerEntry = HRESULT(STDAPICALLTYPE*)();
    const auto entry =
        reinterpret_cast<ServerEntry>(reinterpret_cast<void*>(GetProcAddress(server, exportName)));
    // The export has to return before FreeLibrary unmaps its code.
    const bool succeeded = entry != nullptr && SUCCEEDED(entry());
    FreeLibrary(server);
    return succeeded;
}

}  // namespace

bool RegisterComServer(const String& path, unsigned& regsvr32Code)
{
    regsvr32Code = RunRegsvr32(L"/s ", path);
    return regsvr32Code == 0 || CallServerExport(path, "DllRegisterServer");
}

void UnregisterComServer(const String& path)
{
    if (RunRegsvr32(L"/s /u ", path) != 0)
        CallServerExport(path, "DllUnregisterServer");
}
