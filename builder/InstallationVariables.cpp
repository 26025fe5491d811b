/*
 * Scans a text for %Name% uses and warns about names that neither the engine's own table nor the
 * list of common Windows variables knows. One pass from left to right picks out each candidate,
 * tries the names with fixed capitals first, then both lists without regard to case. Only a name
 * found in none of them is compared for the closest known spelling. The tables are constants and
 * findings go to the caller's Diagnostics, so calls share no changing state here.
 */
#include "builder/InstallationVariables.h"
#include "builder/TextEncoding.h"

#include <algorithm>
#include <cctype>

namespace {

// In the order the engine replaces them.
const std::vector<std::string> kVariables = {
    "AppDataAllDir",
    "AppDataDir",
    "Bits",
    "BootDrive",
    "CommonDir",
    "CommonDir32",
    "CommonDir64",
    "DesktopAllDir",
    "DesktopDir",
    "DeviceDir",
    "DocumentAllDir",
    "DocumentDir",
    "FavoritesAllDir",
    "FavoritesDir",
    "FontDir",
    "Inetpub",
    "InstallDir",
    "InstallDrive",
    "InstallerDir",
    "InstallerDrive",
    "InstallerFilename",
    "InstallerFilepath",
    "MediaDir",
    "OldVersion",
    "OldVersionMajor",
    "OldVersionMinor",
    "ProductName",
    "ProgramsDir",
    "ProgramsDir32",
    "ProgramsDir64",
    "SharedDir",
    "SMProgramsAllDir",
    "SMProgramsDir",
    "StartMenuAllDir",
    "StartMenuChosen",
    "StartMenuDir",
    "StartupAllDir",
    "StartupDir",
    "SystemDir",
    "Temp",
    "UninstallDir",
    "Version",
    "WinDir",
};

// Matched only with exactly these capitals.
const std::vector<std::string> kCaseSensitive = {"OldVersionMajor", "OldVersionMinor"};

// Environment variables every Windows system has; the engine expands them
// after its own names.
const std::vector<std::string> kEnvironment = {
    "ALLUSERSPROFILE",
    "APPDATA",
    "CommonProgramFiles",
    "CommonProgramFiles(x86)",
    "CommonProgramW6432",
    "COMPUTERNAME",
    "ComSpec",
    "HOMEDRIVE",
    "HOMEPATH",
    "LOCALAPPDATA",
    "NUMBER_OF_PROCESSORS",
    "OS",
    "PATH",
    "PATHEXT",
    "PROCESSOR_ARCHITECTURE",
    "ProgramData",
    "ProgramFiles",
    "ProgramFiles(x86)",
    "ProgramW6432",
    "PUBLIC",
    "SystemDrive",
    "SystemRoot",
    "TEMP",
    "TMP",
    "USERDOMAIN",
    "USERNAME",
    "USERPROFILE",
    "windir",
};

// Parentheses count because of names such as ProgramFiles(x86). Spaces do not, so "50% of 20%"
// yields no name.
bool nameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '(' || c == ')';
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return foldedCase(a) == foldedCase(b);
}

}  // namespace

const std::vector<std::string>& installationVariableNames()
{
    return kVariables;
}

void checkVariableUses(std::string_view text, const SourcePosition& where, Diagnostics& diagnostics)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // Skips both signs, so the second cannot open a name: "%%Temp%" holds no use of Temp.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && nameCharacter(text[end]))
            ++end;
        // A rejected candidate leaves i on its opening sign, so the next percent sign can still
        // open a name. In "%1%Temp%" the first try fails on the digit, and the second sign then
        // opens Temp.
        if (end == i + 1 || end >= text.size() || text[end] != '%' ||
            !std::isalpha(static_cast<unsigned char>(text[i + 1])))
            continue;
        const std::string name(text.substr(i + 1, end - i - 1));
        // Continues behind the closing sign; otherwise "%Temp%Bits%" would also be read as a use
        // of Bits.
        i = end;
        auto matches = [&](const std::string& known) { return sameIgnoringCase(known, name); };
        auto exact = std::find(kCaseSensitive.begin(), kCaseSensitive.end(), name) != kCaseSensitive.end();
        auto caseOnly = std::find_if(kCaseSensitive.begin(), kCaseSensitive.end(), matches);
        // Must come before the general lookup: kVariables holds these names too and would accept
        // "%oldversionmajor%", since it is searched without regard to case.
        if (!exact && caseOnly != kCaseSensitive.end()) {
            diagnostics.warning(where, "unknown-variable",
                                "%" + name + "% is not replaced: the engine matches %" + *caseOnly +
                                    "% only with exactly these capitals");
            continue;
        }
        if (exact || std::any_of(kVariables.begin(), kVariables.end(), matches) ||
            std::any_of(kEnvironment.begin(), kEnvironment.end(), matches))
            continue;
        std::string message = "%" + name + "% is not an installation variable";
        std::vector<std::string> folded;
        for (const std::string& known : kVariables)
            folded.push_back(foldedCase(known));
        // folded keeps the order of kVariables, so the position of the match in it leads back to
        // the engine's own spelling.
        std::string closest = closestMatch(foldedCase(name), folded);
        if (!closest.empty())
            message += "; did you mean %" +
                       kVariables[std::find(folded.begin(), folded.end(), closest) - folded.begin()] + "%?";
        message += " (left to the target machine's environment variables, where it stays as it is when none "
                   "has this name)";
        diagnostics.warning(where, "unknown-variable", message);
    }
}
