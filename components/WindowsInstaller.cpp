/*
 * Calls the Windows Installer through functions looked up in MSI.DLL at run time. Removal is an
 * installation call with an extra property on the command line, so both share one path and one set
 * of result codes.
 */
#include "components/WindowsInstaller.h"

#include "core/DynamicLibrary.h"

namespace {

using SetInternalUi = int(WINAPI*)(int level, HWND* window);
using InstallProduct = UINT(WINAPI*)(const wchar_t* package, const wchar_t* commandLine);

class WindowsInstallerLibrary : public DynamicLibrary {
public:
    WindowsInstallerLibrary() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"MSI.DLL"; }

    InstallProduct install = nullptr;
    SetInternalUi setInternalUi = nullptr;
};

WindowsInstallerLibrary& Library()
{
    static WindowsInstallerLibrary library;
    return library;
}

}  // namespace

unsigned MsiInstall(const String& package, const String& commandLine, int uiLevel, HWND owner)
{
    WindowsInstallerLibrary& library = Library();
    if (!library.LazyProc("MsiInstallProductW", library.install))
        return kWindowsInstallerUnavailable;
    // Optional: without this function the package is still installed, just with the level already
    // in force.
    if (library.LazyProc("MsiSetInternalUI", library.setInternalUi)) {
        // The API takes a pointer and writes the previous window back through it, so it gets a
        // local copy.
        HWND window = owner;
        library.setInternalUi(uiLevel, &window);
    }
    return library.install(package.DataW(), commandLine.DataW());
}

String RemovalCommandLine(const String& commandLine)
{
    String removal = commandLine;
    // The blank separates properties: REBOOT=R becomes REBOOT=R REMOVE=ALL.
    removal.AppendW(commandLine.IsEmpty() ? L"REMOVE=ALL" : L" REMOVE=ALL");
    return removal;
}

unsigned MsiUninstall(const String& package, const String& commandLine, int uiLevel, HWND owner)
{
    return MsiInstall(package, RemovalCommandLine(commandLine), uiLevel, owner);
}
