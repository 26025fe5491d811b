/*
 * Splits the command line into tokens and turns each switch into a field of StartupSettings.
 * ParseCommandLine skips the program path, removes the switch character and passes the rest to
 * ApplySwitch, which matches it without regard to case. The first bad token stops the parsing with
 * a heading in errorText, and settings made by earlier tokens stay in place. UsageMessage puts the
 * usage text under such a heading, and UsageError raises it as a fatal error.
 */
#include "engine/CommandLine.h"

#include "core/Fatal.h"
#include "core/Win32.h"
#include "session/StartupSettings.h"

#include <cwchar>

namespace {

// Counts the tokens after the program path. Parsing ends with success once 19 have been examined,
// and later ones are not looked at.
constexpr int kMaxTokens = 19;

bool IsWhiteSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

// Takes the next token from the cursor: it runs up to the next white space,
// and a segment that begins with a double quote runs to the next double quote
// (or the end) and keeps both quote characters.
void NextToken(const wchar_t*& cursor, String& token)
{
    token.Free();
    while (IsWhiteSpace(*cursor))
        ++cursor;
    while (*cursor != 0 && !IsWhiteSpace(*cursor)) {
        // A quote may open in the middle of a token, so /d:"C:\My Dir" stays one token although it
        // holds a space. Text directly after the closing quote still belongs to the same token.
        if (*cursor == L'"') {
            const wchar_t* close = std::wcschr(cursor + 1, L'"');
            const wchar_t* end = close ? close + 1 : cursor + std::wcslen(cursor);
            token.AppendW(cursor, static_cast<int>(end - cursor));
            cursor = end;
        } else {
            token.AppendCharW(*cursor++);
        }
    }
}

void RemoveSurroundingQuotes(String& value)
{
    value.StripPrefixCharW(L'"');
    value.StripSuffixCharW(L'"');
}

void ToAnsi(const String& wide, String& ansi)
{
    ansi.Free();
    // Characters missing from the ANSI code page become question marks.
    String::WideToMulti(wide.DataW(), wide.LengthW(), ansi, -1, "?");
}

// /r and /b values: the trailing quote goes, grave accents become quotes.
void FinishQuotedCommand(String& value)
{
    // The opening quote already went with the matched prefix. Grave accents stand for inner
    // quotes, because a real one would end the quoted segment in NextToken: `C:\My App\a.exe` /x
    // becomes "C:\My App\a.exe" /x.
    value.StripSuffixCharW(L'"');
    value.ReplaceAllW(L"`", L"\"");
}

void SetBatchAddition(const String& wideValue, String& batch)
{
    ToAnsi(wideValue, batch);
    batch.StripSuffixChar('"');
    batch.ReplaceAll("`", "\"");
    // A batch can get several lines from one switch: "echo a~~echo b" becomes two commands on
    // separate lines.
    batch.ReplaceAll("~~", "\r\n");
}

// Matches one switch (its leading "/" or "-" removed); false when no row of
// the switch table matches.
bool ApplySwitch(String& rest, StartupSettings& settings)
{
    // The chain relies on a prefix test changing rest only when it matches, so that the next test
    // sees the whole switch. After a match rest holds just the value.
    if (rest.EqualsNoCaseW(L"A")) {
        settings.automaticMode = true;
    } else if (rest.StripPrefixNoCaseW(L"D:")) {
        RemoveSurroundingQuotes(rest);
        settings.directoryOverride.Take(rest);
        settings.directoryOverrideNarrow.Free();
        String::ToMarkedNarrow(settings.directoryOverride.DataW(), settings.directoryOverrideNarrow, CP_ACP);
    } else if (rest.StripPrefixNoCaseW(L"N:")) {
        RemoveSurroundingQuotes(rest);
        settings.productNameOverride.Take(rest);
        ToAnsi(settings.productNameOverride, settings.productNameOverrideAnsi);
    } else if (rest.StripPrefixNoCaseW(L"U")) {
        // The product name is optional: /u alone turns on uninstall mode and leaves
        // uninstallProduct as it was.
        settings.uninstallMode = true;
        if (rest.StripPrefixCharW(L':')) {
            RemoveSurroundingQuotes(rest);
            settings.uninstallProduct.Take(rest);
        }
    } else if (rest.StripPrefixNoCaseW(L"R:\"")) {
        // The opening quote is part of the prefix, so /r: with an unquoted value matches no row
        // and is reported as an illegal atom. The three batch switches work the same way.
        FinishQuotedCommand(rest);
        settings.launchOnExit.Take(rest);
    } else if (rest.StripPrefixNoCaseW(L"B1:\"")) {
        SetBatchAddition(rest, settings.batchAdditions[PreInstallationBatch]);
    } else if (rest.StripPrefixNoCaseW(L"B2:\"")) {
        SetBatchAddition(rest, settings.batchAdditions[PostInstallationBatch]);
    } else if (rest.StripPrefixNoCaseW(L"B3:\"")) {
        SetBatchAddition(rest, settings.batchAdditions[InstallationExitBatch]);
    } else if (rest.EqualsNoCaseW(L"MIN")) {
        settings.minimisedBackground = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool ParseCommandLine(const wchar_t* commandLine, StartupSettings& settings, String& errorText)
{
    const wchar_t* cursor = commandLine ? commandLine : L"";
    String token;
    NextToken(cursor, token);  // the program path

    for (int examined = 0; examined < kMaxTokens; ++examined) {
        NextToken(cursor, token);
        if (token.IsEmpty())
            break;
        wchar_t switchChar = token.AtW(0);
        if (switchChar != L'/' && switchChar != L'-') {
            errorText.FormatW(L"Unexpected command line parameter:\r\n%s", token.DataW());
            return false;
        }
        String rest = token.MidW(1);
        // A lone "/" or "-" is passed over without an error, but counts towards the token limit.
        if (rest.IsEmpty())
            continue;
        // ApplySwitch strips prefixes from rest, so the error message needs its own copy of the
        // switch as typed.
        String atom = rest;
        if (!ApplySwitch(rest, settings)) {
            errorText.FormatW(L"Illegal command line atom:\r\n%s", atom.DataW());
            return false;
        }
    }
    return true;
}

String UsageMessage(const wchar_t* heading, const wchar_t* programFileName)
{
    String message;
    message.FormatW(L"%s\r\n\r\nUsage:\r\n%s [/a] [/b1:\"commands\"] [/b2:\"commands\"] [/b3:\"commands\"] "
                    L"[/d:\"dir\"] [/n:\"name\"] [/u:\"name\"] [/r:\"program\"]\r\n\r\n"
                    L"/a                  \tAutomatic mode.\r\n"
                    L"/d:\"dir\"        \tOverride installation directory.\r\n"
                    L"/b1:\"commands\"\tAdd commands to the end of the Pre-Installation Batch.\r\n"
                    L"/b2:\"commands\"\tAdd commands to the end of the Post-Installation Batch.\r\n"
                    L"/b3:\"commands\"\tAdd commands to the end of the Installation-Exit Batch.\r\n"
                    L"/n:\"name\"\tOverride product name.\r\n"
                    L"/u:\"name\"\tUninstall product by name.\r\n"
                    L"/r:\"program\"\tRun the specified program after a successful installation.",
                    heading, programFileName);
    return message;
}

void UsageError(const wchar_t* heading)
{
    wchar_t path[MAX_PATH + 1] = {};
    // The buffer is zeroed and one character longer than the size passed, so the path is
    // terminated even when it is cut off.
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const wchar_t* fileName = std::wcsrchr(path, L'\\');
    fileName = fileName ? fileName + 1 : path;

    String message = UsageMessage(heading, fileName);
    String narrow;
    String::ToMarkedNarrow(message.DataW(), narrow, 1252);
    // The message goes in as an argument and not as the format, because it can contain percent
    // signs from the user's command line.
    FatalError("%s", narrow.Data());
}
