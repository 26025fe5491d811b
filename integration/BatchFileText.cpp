#include "integration/BatchFileText.h"

#include "core/OsVersion.h"
#include "session/Variables.h"

#include <cwchar>

namespace {

constexpr int kWestern = 1252;
constexpr int kUtf8 = 65001;

// The variables every batch file defines, in the order it defines them.
constexpr const wchar_t* kVariableNames[] = {
    L"InstallDir",      L"InstallDrive",      L"Bits",           L"UninstallDir",
    L"SharedDir",       L"InstallerFilepath", L"InstallerDir",   L"InstallerFilename",
    L"InstallerDrive",  L"SystemDir",         L"DeviceDir",      L"MediaDir",
    L"FavoritesDir",    L"FavoritesAllDir",   L"FontDir",        L"DesktopDir",
    L"DesktopAllDir",   L"DocumentDir",       L"DocumentAllDir", L"ProductName",
    L"ProgramsDir",     L"ProgramsDir32",     L"ProgramsDir64",  L"StartMenuAllDir",
    L"StartMenuChosen", L"StartMenuDir",      L"SMProgramsDir",  L"SMProgramsAllDir",
    L"StartupDir",      L"StartupAllDir",     L"BootDrive",      L"CommonDir",
    L"CommonDir32",     L"CommonDir64",       L"Inetpub",        L"AppDataDir",
    L"AppDataAllDir",   L"Version",           L"OldVersion",     L"OldVersionMajor",
    L"OldVersionMinor",
};

bool IsPauseLine(const String& line)
{
    String command = line;
    command.Trim();
    command.StripPrefixChar('@');
    command.Trim();
    return command.EqualsNoCase("PAUSE");
}

// Unlike the installation variable, the batch's InstallerDrive carries the
// colon, as InstallDrive does.
String BatchVariableValue(const wchar_t* name)
{
    if (std::wcscmp(name, L"InstallerDrive") == 0) {
        String drive = VariableValue(name);
        if (!drive.IsEmpty())
            drive.AppendCharW(L':');
        return drive;
    }
    return VariableValue(name);
}

// A value with characters that the interpreter would read as command
// separators, redirections, escapes or expansions ("C:\Tom & Jerry") is
// quoted as a whole and its percent signs doubled, so that it reaches the
// variable as it stands and never runs as a command.
bool NeedsQuoting(const String& value)
{
    return value.FindAnyOfW(L"&|<>^%") >= 0;
}

void AppendSetLine(String& lines, const wchar_t* name, const String& value)
{
    if (!NeedsQuoting(value)) {
        lines.AppendFormatW(L"SET %s=%s\r\n", name, value.DataW());
        return;
    }
    lines.AppendFormatW(L"SET \"%s=%s\"\r\n", name, BatchQuotedText(value).DataW());
}

// Line feeds that are not part of a CR LF pair become CR LF.
void CompleteLineFeeds(String& bytes)
{
    String result;
    result.Reserve(bytes.Length() + 2);
    for (int i = 0; i < bytes.Length(); ++i) {
        const char c = bytes.At(i);
        if (c == '\n' && (i == 0 || bytes.At(i - 1) != '\r'))
            result.AppendChar('\r');
        result.AppendChar(c);
    }
    bytes.Take(result);
}

}  // namespace

String BatchQuotedText(const String& path)
{
    String escaped = path;
    escaped.ReplaceAllW(L"%", L"%%");
    return escaped;
}

void RemovePauseLines(String& text)
{
    int start = 0;
    while (start < text.Length()) {
        const int feed = text.FindChar('\n', start);
        const int end = feed < 0 ? text.Length() : feed + 1;
        if (IsPauseLine(text.Substring(start, end - start)))
            text.Erase(start, end - start);
        else
            start = end;
    }
}

String BatchVariableLines()
{
    String lines;
    for (const wchar_t* name : kVariableNames)
        AppendSetLine(lines, name, BatchVariableValue(name));
    return lines;
}

String EncodeBatchFile(const String& wideText, bool utf8Console)
{
    const bool utf8 = utf8Console && !wideText.IsAscii();
    String bytes(utf8 ? "@chcp 65001 >nul\r\n" : "@chcp 1252 >nul\r\n");
    String body;
    if (utf8)
        String::WideToMulti(wideText.DataW(), wideText.LengthW(), body, kUtf8);
    else
        String::WideToMulti(wideText.DataW(), wideText.LengthW(), body, kWestern, "?", true);
    bytes.Append(body);
    CompleteLineFeeds(bytes);
    if (!bytes.Right(2).Equals("\r\n", 2))
        bytes.Append("\r\n", 2);
    return bytes;
}

bool ConsoleTakesUtf8()
{
    const OsVersionRecord& os = OsVersion();
    return os.platformId == kPlatformNt && (os.major > 6 || (os.major == 6 && os.minor >= 1));
}

String BatchFileBytes(const String& commands, bool removePause)
{
    String narrow = commands;
    if (removePause)
        RemovePauseLines(narrow);
    String text(L"@echo off\r\n");
    text.Append(BatchVariableLines());
    String wideCommands;
    String::MultiToWide(narrow.Data(), narrow.Length(), wideCommands, kWestern);
    text.Append(wideCommands);
    return EncodeBatchFile(text, ConsoleTakesUtf8());
}
