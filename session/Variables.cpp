/*
 * Replaces "%Name%" variables in texts with folders, versions and other values of the current
 * installation. The table pairs each name with a function that computes its value on demand from
 * the settings, the sequence state or the system. ExpandVariablesW walks the table in order and
 * then expands environment variables; ExpandVariables wraps it for narrow text, and VariableValue
 * answers for a single name. Values read from Sequence() are empty until the sequence sets them,
 * so the moment of expansion matters.
 */
#include "session/Variables.h"

#include "core/Environment.h"
#include "core/OsVersion.h"
#include "core/ProgramPath.h"
#include "core/RegistryKey.h"
#include "core/SystemFolders.h"
#include "core/UrlEncoding.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/SpecialFolders.h"

#include <shlobj.h>

#include <cwchar>

namespace {

constexpr int kMaxExpandedLength = 31999;

// --- values of the variables --------------------------------------------

bool IsBitness64()
{
    return Installation().script.bitness == 1;
}

// Leaves out the known-folder, CurrentVersion and environment sources, so the order is the CSIDL
// query, the "Shell Folders" value of the current user and then the fallback.
String PerUser(int csidl, const wchar_t* shellFolder, String (*fallback)())
{
    return ResolveFolder({csidl, nullptr, HKEY_CURRENT_USER, shellFolder, nullptr, nullptr, fallback});
}

String AllUsers(int csidl, const wchar_t* shellFolder, String (*fallback)())
{
    return ResolveFolder({csidl, nullptr, HKEY_LOCAL_MACHINE, shellFolder, nullptr, nullptr, fallback});
}

// Wraps the call because a chain's fallback is a pointer to a function without parameters.
String CommonFiles3()
{
    return CommonFilesFolder(3);
}
String AppDataAllDir()
{
    return AllUsers(CSIDL_COMMON_APPDATA, L"Common AppData", CommonFiles3);
}
String AppDataDir()
{
    return PerUser(CSIDL_APPDATA, L"AppData", CommonFiles3);
}
String Bits()
{
    return String(BitsTextW());
}

String BootDrive()
{
    String bootDir = FolderFromRegistry(HKEY_LOCAL_MACHINE,
                                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Setup", L"BootDir");
    // C stands unless the registry value begins with a letter and a colon: "d:\" gives "D:", while
    // a missing value gives "C:".
    wchar_t letter = L'C';
    if (bootDir.AtW(1) == L':' && iswalpha(bootDir.AtW(0)))
        letter = static_cast<wchar_t>(towupper(bootDir.AtW(0)));
    wchar_t drive[3] = {letter, L':', 0};
    return String(drive);
}

String CommonDir()
{
    return CommonFilesFolder(IsBitness64() ? 2 : 1);
}
String CommonDir32()
{
    return CommonFilesFolder(1);
}
String CommonDir64()
{
    return CommonFilesFolder(2);
}
String DesktopDir()
{
    return PerUser(CSIDL_DESKTOPDIRECTORY, L"Desktop", [] { return InWindowsFolder(L"Desktop"); });
}
// The per-user function is the fallback, so its whole chain runs when the all-users sources are
// empty. The documents, favorites and startup pairs work the same way.
String DesktopAllDir()
{
    return AllUsers(CSIDL_COMMON_DESKTOPDIRECTORY, L"Common Desktop", DesktopDir);
}

String DeviceDir()
{
    String path = CurrentVersionValue(L"DevicePath");
    // The value can list several folders separated by semicolons, of which the first is kept:
    // "%SystemRoot%\inf;D:\drv" is cut to "%SystemRoot%\inf" before the variable in it is
    // replaced.
    path.CutAtFirstOfW(L";");
    if (path.IsEmpty())
        return InWindowsFolder(L"INF");
    String systemRoot;
    GetEnvironment(L"SystemRoot", systemRoot);
    path.ReplaceAllW(L"%SystemRoot%", systemRoot.DataW(), nullptr, FindNoCase);
    return path;
}

String DocumentDir()
{
    return PerUser(CSIDL_PERSONAL, L"Personal", [] { return String(L"c:\\My Documents"); });
}
String DocumentAllDir()
{
    return AllUsers(CSIDL_COMMON_DOCUMENTS, L"Common Documents", DocumentDir);
}
String FavoritesDir()
{
    return PerUser(CSIDL_FAVORITES, L"Favorites", [] { return InWindowsFolder(L"Favorites"); });
}
String FavoritesAllDir()
{
    return AllUsers(CSIDL_COMMON_FAVORITES, L"Common Favorites", FavoritesDir);
}
String FontDir()
{
    return PerUser(CSIDL_FONTS, L"Fonts", [] { return InWindowsFolder(L"Fonts"); });
}

String Inetpub()
{
    String root = FolderFromRegistry(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\INetStp", L"PathWWWRoot");
    String expanded;
    // The expanded text is taken over only when the expansion succeeded; otherwise the registry
    // value stays as read.
    if (!root.IsEmpty() && ExpandEnvironmentW(root.DataW(), expanded))
        root.Take(expanded);
    return root.IsEmpty() ? String(L"c:\\Inetpub\\wwwroot") : root;
}

// "X:" for a path with a drive letter, else empty.
String DriveOf(const String& path, bool withColon)
{
    // A network path has no colon at index 1 and gives empty text. Without withColon the letter
    // stands alone, as InstallerDrive wants it: "D:\setup.exe" gives "D", where InstallDrive's
    // form would be "D:".
    if (path.AtW(1) != L':' || !iswalpha(path.AtW(0)))
        return String();
    return path.LeftW(withColon ? 2 : 1);
}

String InstallDir()
{
    return Sequence().installDir;
}
String InstallDrive()
{
    return DriveOf(Sequence().installDir, true);
}
String InstallerFilepath()
{
    return ProgramPath();
}
String InstallerDir()
{
    return ParentFolder(ProgramPath());
}
String InstallerDrive()
{
    return DriveOf(ProgramPath(), false);
}
String InstallerFilename()
{
    return ProgramFileName();
}

String MediaDir()
{
    String media = CurrentVersionValue(L"MediaPath");
    return media.IsEmpty() ? InWindowsFolder(L"Media") : media;
}

String OldVersion()
{
    String wide;
    String::FromMarkedNarrow(Sequence().oldVersion.Data(), wide, CP_ACP);
    return wide;
}

// The dot-separated part `index` of the old version; empty when absent.
String OldVersionPart(int index)
{
    // For "2.10.3" and index 1 the loop leaves start at 2, the next dot is at 4, and the two
    // characters between them give "10". The last part has no dot after it and runs to the end of
    // the text.
    String version = OldVersion();
    int start = 0;
    for (int part = 0; part < index; ++part) {
        int dot = version.FindCharW(L'.', start);
        if (dot < 0)
            return String();
        start = dot + 1;
    }
    int end = version.FindCharW(L'.', start);
    return version.MidW(start, end < 0 ? kWholeText : end - start);
}

String OldVersionMajor()
{
    return OldVersionPart(0);
}

String OldVersionMinor()
{
    // Only a version with a second part has a minor number.
    return OldVersion().FindCharW(L'.') < 0 ? String() : OldVersionPart(1);
}

String ProductName()
{
    return Installation().productNameW;
}
String ProgramsDir()
{
    return ProgramFilesFolder(IsBitness64() ? 2 : 1);
}
String ProgramsDir32()
{
    return ProgramFilesFolder(1);
}
String ProgramsDir64()
{
    return ProgramFilesFolder(2);
}
String SharedDir()
{
    return Sequence().sharedDir;
}

String CommonStartup()
{
    return ShellFolderValue(HKEY_LOCAL_MACHINE, L"Common Startup");
}
String StartMenuDir()
{
    return PerUser(CSIDL_STARTMENU, L"Start Menu", [] { return InWindowsFolder(L"Start Menu"); });
}
String SMProgramsDir()
{
    return PerUser(CSIDL_PROGRAMS, L"Programs", [] { return JoinFolder(StartMenuDir(), L"Programs"); });
}

String SMProgramsAllDir()
{
    return AllUsers(CSIDL_COMMON_PROGRAMS, L"Common Programs", [] {
        // The startup folder lies inside the programs folder, so the parent of
        // "S\Programs\Startup" is the folder wanted here.
        String startup = CommonStartup();
        return startup.IsEmpty() ? SMProgramsDir() : ParentFolder(startup);
    });
}

String StartMenuAllDir()
{
    return AllUsers(CSIDL_COMMON_STARTMENU, L"Common Start Menu", [] {
        // Goes up two levels from the startup folder, past the programs folder:
        // "S\Programs\Startup" gives "S".
        String startup = CommonStartup();
        return startup.IsEmpty() ? StartMenuDir() : ParentFolder(ParentFolder(startup));
    });
}

String StartMenuChosen()
{
    // Mode 1 puts the folder under the all-users programs, any other mode under those of the
    // current user. While no folder name has been chosen, the result is the programs folder with a
    // trailing backslash.
    String programs = Installation().script.shortcutMode == 1 ? SMProgramsAllDir() : SMProgramsDir();
    return JoinFolder(programs, Sequence().startMenuFolderW.DataW());
}

String StartupDir()
{
    return PerUser(CSIDL_STARTUP, L"Startup", [] { return JoinFolder(SMProgramsDir(), L"StartUp"); });
}
String StartupAllDir()
{
    return AllUsers(CSIDL_COMMON_STARTUP, L"Common Startup", StartupDir);
}

String SystemDir()
{
    wchar_t path[MAX_PATH + 1] = {};
    if (GetSystemDirectoryW(path, MAX_PATH) > 0)
        return String(path);
    return InWindowsFolder(IsNtFamily() ? L"System32" : L"System");
}

String Temp()
{
    return TempFolderW();
}
String UninstallDir()
{
    return Sequence().uninstallDir;
}
String Version()
{
    return Installation().versionW;
}
String WinDir()
{
    return WindowsFolderW();
}

// The value is a function and not a stored text, so each expansion sees the state of that moment.
struct Variable {
    const wchar_t* name;  // without the percent signs
    String (*value)();
    bool exactCase;
};

// Expansion order: a value holding a later name is expanded again.
const Variable kVariables[] = {
    {L"AppDataAllDir", AppDataAllDir, false},
    {L"AppDataDir", AppDataDir, false},
    {L"Bits", Bits, false},
    {L"BootDrive", BootDrive, false},
    {L"CommonDir", CommonDir, false},
    {L"CommonDir32", CommonDir32, false},
    {L"CommonDir64", CommonDir64, false},
    {L"DesktopAllDir", DesktopAllDir, false},
    {L"DesktopDir", DesktopDir, false},
    {L"DeviceDir", DeviceDir, false},
    {L"DocumentAllDir", DocumentAllDir, false},
    {L"DocumentDir", DocumentDir, false},
    {L"FavoritesAllDir", FavoritesAllDir, false},
    {L"FavoritesDir", FavoritesDir, false},
    {L"FontDir", FontDir, false},
    {L"Inetpub", Inetpub, false},
    {L"InstallDir", InstallDir, false},
    {L"InstallDrive", InstallDrive, false},
    {L"InstallerDir", InstallerDir, false},
    {L"InstallerDrive", InstallerDrive, false},
    {L"InstallerFilename", InstallerFilename, false},
    {L"InstallerFilepath", InstallerFilepath, false},
    {L"MediaDir", MediaDir, false},
    {L"OldVersion", OldVersion, false},
    {L"OldVersionMajor", OldVersionMajor, true},
    {L"OldVersionMinor", OldVersionMinor, true},
    {L"ProductName", ProductName, false},
    {L"ProgramsDir", ProgramsDir, false},
    {L"ProgramsDir32", ProgramsDir32, false},
    {L"ProgramsDir64", ProgramsDir64, false},
    {L"SharedDir", SharedDir, false},
    {L"SMProgramsAllDir", SMProgramsAllDir, false},
    {L"SMProgramsDir", SMProgramsDir, false},
    {L"StartMenuAllDir", StartMenuAllDir, false},
    {L"StartMenuChosen", StartMenuChosen, false},
    {L"StartMenuDir", StartMenuDir, false},
    {L"StartupAllDir", StartupAllDir, false},
    {L"StartupDir", StartupDir, false},
    {L"SystemDir", SystemDir, false},
    {L"Temp", Temp, false},
    {L"UninstallDir", UninstallDir, false},
    {L"Version", Version, false},
    {L"WinDir", WinDir, false},
};

}  // namespace

void ExpandVariablesW(String& wide)
{
    for (const Variable& variable : kVariables) {
        String name;
        // Gives "%Temp%" for "Temp". The closing percent sign keeps "CommonDir" from matching
        // inside "%CommonDir32%", so names that begin alike need no special order.
        name.FormatW(L"%%%s%%", variable.name);
        int flags = variable.exactCase ? 0 : FindNoCase;
        // Searching first avoids computing values the text does not use, since many of them query
        // the shell or the registry.
        if (wide.FindW(name.DataW(), 0, flags) < 0)
            continue;
        String value = variable.value();
        // Each table entry is visited once, so a value that names itself or an earlier variable
        // cannot cause an endless loop; such a name is left to the environment expansion below.
        wide.ReplaceAllW(name.DataW(), value.DataW(), nullptr, flags);
    }
    String expanded;
    // Runs after the table, so the installation's own names win over environment variables of the
    // same name, such as "%TEMP%". When it fails, the text keeps what the loop produced.
    if (ExpandEnvironmentW(wide.DataW(), expanded)) {
        if (expanded.LengthW() > kMaxExpandedLength)
            expanded.SetLengthW(kMaxExpandedLength);
        wide.Take(expanded);
    }
}

void ExpandVariables(String& narrow)
{
    String wide;
    String::FromMarkedNarrow(narrow.Data(), wide, CP_ACP, narrow.Length());
    ExpandVariablesW(wide);
    // The old text can go at this point, because wide holds all of it.
    narrow.Free();
    String::ToMarkedNarrow(wide.DataW(), narrow, CP_ACP, wide.LengthW());
}

String VariableValue(const wchar_t* name)
{
    // Letter case is ignored for every name here, even for those marked exactCase. An unknown name
    // gives empty text, just like a known variable without a value.
    for (const Variable& variable : kVariables)
        if (_wcsicmp(variable.name, name) == 0)
            return variable.value();
    return String();
}

// UTF-8 whether the version came marked or in the ANSI code page, so that
// the installer and the uninstaller send the same text.
void ReplaceVersionInAddress(String& address, const String& version)
{
    String wide, utf8;
    String::FromMarkedNarrow(version.Data(), wide, CP_ACP, version.Length());
    String::WideToMulti(wide.DataW(), wide.LengthW(), utf8, CP_UTF8);
    // Encoding comes after the conversion, so the escapes stand for UTF-8 bytes and not for
    // characters of the local code page.
    address.ReplaceAll("%version%", PercentEncode(utf8).Data(), nullptr, FindNoCase);
}
