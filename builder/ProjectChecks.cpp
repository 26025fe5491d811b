// The checks that need the whole project.
#include "builder/ProjectSections.h"
#include "builder/TargetPaths.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"

#include <algorithm>

namespace {

// The longest program-files folder a 32-bit product gets by default.
constexpr std::string_view kProgramFiles = "C:\\Program Files (x86)\\";
constexpr size_t kMaxPathCharacters = 259;  // MAX_PATH without its terminating zero
// Files the engine itself writes into the uninstall folder.
const std::vector<std::string> kEngineFiles = {"Install.LOG", "Uninstall.DAT", "product.ico",
                                               "uninstall.ico"};

// Drops one leading '|' from a stored text, so that lengths, file names and versions are judged
// without it.
std::string plain(const std::string& stored)
{
    return !stored.empty() && stored.front() == '|' ? stored.substr(1) : stored;
}

void checkInstallationPathLength(ProjectTable& root, LoadContext& context)
{
    const format::Script& script = context.plan.script;
    // A directory set in the project replaces the default path built from the name, so there is
    // nothing to measure; the same holds without a name.
    if (!script.defaultInstallDir.empty() || script.productName.empty())
        return;
    const std::string installDir = "%INSTALLDIR%";
    // The uninstaller is the starting candidate, so the check has a path to measure even when no
    // target lies in the installation folder.
    std::string longest = context.uninstallSubdir + "\\" + plain(script.uninstallerFileName);
    // The prefix is tested on the comparable form and the length taken from the target, where the
    // variable is equally long. For %InstallDir%\bin\a.exe that is 22 - 12 - 1 = 9, the length of
    // bin\a.exe; the 1 is the backslash.
    for (const auto& [comparable, target] : context.installedTargets)
        if (comparable.rfind(installDir + "\\", 0) == 0 &&
            utf16Length(target) - installDir.size() - 1 > utf16Length(longest))
            longest = target.substr(installDir.size() + 1);
    const std::string name = plain(script.productName);
    // The 1 is the backslash after the name. With Acme and bin\a.exe the sum is 23 + 4 + 1 + 9 =
    // 37; exactly 259 still passes.
    size_t length = kProgramFiles.size() + utf16Length(name) + 1 + utf16Length(longest);
    if (length <= kMaxPathCharacters)
        return;
    ProjectTable product = root.section("product");
    product.errorAt("name", "path-too-long",
                    "[product] name makes the default installation path too long: \"" +
                        std::string(kProgramFiles) + name + "\\" + longest + "\" has " +
                        std::to_string(length) + " characters and Windows paths hold at most " +
                        std::to_string(kMaxPathCharacters) + "; shorten the name or set [install] directory");
}

// The paths below the installation folder that a text names: each
// "%InstallDir%\..." or "%UninstallDir%\..." up to its closing quote, or up
// to a blank, comma or semicolon when unquoted.
std::vector<std::string> installedPathsNamed(const std::string& text)
{
    std::vector<std::string> paths;
    // Positions found in the folded copy are used in the original text, so folding must not move
    // any byte.
    const std::string folded = foldedCase(text);
    for (std::string_view variable : {"%INSTALLDIR%\\", "%UNINSTALLDIR%\\"}) {
        for (size_t at = folded.find(variable); at != std::string::npos; at = folded.find(variable, at + 1)) {
            // A quoted "%InstallDir%\my app\a.exe" is taken whole, while without quotes it would
            // end at %InstallDir%\my. If no closing character follows, the path runs to the end of
            // the text.
            bool quoted = at > 0 && text[at - 1] == '"';
            size_t end = quoted ? text.find('"', at) : text.find_first_of(" \t\r\n,;", at);
            paths.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        }
    }
    return paths;
}

void checkReferences(LoadContext& context)
{
    const std::string& subdir = context.uninstallSubdir;
    // The uninstaller's file name comes from the project, so it is added to a copy of the fixed
    // list on each call.
    std::vector<std::string> engineFiles = kEngineFiles;
    engineFiles.push_back(plain(context.plan.script.uninstallerFileName));
    for (const PathReference& reference : context.references) {
        for (const std::string& path : installedPathsNamed(reference.text)) {
            // Both sides of the comparison go through comparableTarget with the same subdir, so
            // different spellings of one place can meet; installedTargets is keyed by that form
            // too.
            std::string comparable = comparableTarget(path, subdir);
            bool engineFile =
                std::any_of(engineFiles.begin(), engineFiles.end(), [&](const std::string& name) {
                    return comparable == comparableTarget("%InstallDir%\\" + subdir + "\\" + name, subdir);
                });
            if (engineFile || context.installedTargets.count(comparable))
                continue;
            context.diagnostics.warning(
                reference.where, "missing-target",
                reference.what + " names " + path +
                    ", which the product does not install (no [[files]] entry puts a file "
                    "or folder there)");
        }
    }
}

// What the engine makes of a version text: its numbers, and its last letter.
std::string comparedAs(const std::string& version)
{
    // "2.1 beta 3" gives 2.1.3 with the letter a: every run of digits becomes a number, whatever
    // separates them, and of the letters only the last one is kept.
    std::string numbers;
    char letter = 0;
    bool inNumber = false;
    for (char c : version) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!inNumber && !numbers.empty())
                numbers += '.';
            numbers += c;
            inNumber = true;
            continue;
        }
        // A dot before the first digit counts as a leading zero, so ".5" is read as 0.5.
        if (c == '.' && numbers.empty())
            numbers = "0";
        if (std::isalpha(static_cast<unsigned char>(c)))
            letter = c;
        inNumber = false;
    }
    return numbers + (letter ? std::string(" with the letter ") + letter : "");
}

// A version the engine compares as written: numbers separated by dots, and
// at most one letter at the end.
bool comparableVersion(const std::string& version)
{
    size_t end = version.size();
    if (end > 0 && std::isalpha(static_cast<unsigned char>(version.back())))
        --end;
    // Refuses a lone letter, as well as a dot at either end. Ruling out a leading dot also makes
    // version[i - 1] in the loop valid, since i is at least 1 wherever a dot is met.
    if (end == 0 || version[0] == '.' || version[end - 1] == '.')
        return false;
    // Only digits and single dots may remain before the optional letter: "2.1b" passes, while
    // "2..1" and "2.1-b" do not.
    for (size_t i = 0; i < end; ++i)
        if (!std::isdigit(static_cast<unsigned char>(version[i])) &&
            !(version[i] == '.' && version[i - 1] != '.'))
            return false;
    return true;
}

void checkVersion(ProjectTable& table, std::string_view key, const std::string& version)
{
    // An empty text means that the key was not given, which is no reason for a warning.
    if (version.empty() || comparableVersion(version))
        return;
    std::string compared = comparedAs(version);
    table.warningAt(key, "version-text",
                    table.keyName(key) + " \"" + version + "\" is compared by the engine as " +
                        (compared.empty() ? std::string("no version at all") : compared) +
                        "; write numbers separated by dots, with at most one letter at the end (\"2.1.0\", "
                        "\"2.1b\")");
}

void checkVersions(ProjectTable& root, LoadContext& context)
{
    const format::Script& script = context.plan.script;
    ProjectTable product = root.section("product");
    checkVersion(product, "version", plain(script.displayVersion));
    ProjectTable previous = root.section("install").section("previous");
    checkVersion(previous, "must_uninstall_below", plain(script.mustUninstallBelow));
    checkVersion(previous, "warn_below", plain(script.oldVersionThreshold));
    // This field is converted from its elements and compared without plain, unlike the three
    // before it.
    checkVersion(previous, "no_downgrade_below",
                 std::string(script.noDowngradeBelow.begin(), script.noDowngradeBelow.end()));
}

}  // namespace

void checkProject(ProjectTable& root, LoadContext& context)
{
    // The checks below rely on a completely read plan, so they are skipped after any error. The
    // first can add an error itself; the other two only warn and run in any case, so their
    // findings appear together.
    if (!context.diagnostics.ok())
        return;
    checkInstallationPathLength(root, context);
    checkReferences(context);
    checkVersions(root, context);
}
