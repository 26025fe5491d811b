/*
 * Works out where files land on the target system, as Windows paths that may start with a
 * %variable%. windowsPath gives the common form that the others build on, and rootLength decides
 * whether a path stands by itself or belongs below a folder. targetTextProblem judges a path as
 * written, targetPath joins folder and name into the full target, and comparableTarget makes two
 * spellings of one target equal.
 */
#include "builder/TargetPaths.h"
#include "builder/TextEncoding.h"

#include <algorithm>
#include <cstdint>

std::string windowsPath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    // A leading "\\\\" (a share) stays.
    if (path.find("\\\\", 1) == std::string::npos && (path.empty() || path.back() != '\\'))
        return path;
    std::string result;
    // A backslash is dropped only after another one and from the third character on, which leaves
    // the leading pair of a share: "\\srv//a/" becomes "\\srv\a" once the end is trimmed.
    for (char c : path)
        if (!(c == '\\' && result.size() > 1 && result.back() == '\\'))
            result += c;
    while (!result.empty() && result.back() == '\\')
        result.pop_back();
    return result;
}

namespace {

// The length of the root at the start of a Windows-form path, 0 for none.
size_t rootLength(std::string_view path)
{
    // "C:\a" has a root of 3 characters, "C:a" one of 2.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return path.size() > 2 && path[2] == '\\' ? 3 : 2;
    if (path.rfind("\\\\", 0) == 0) {
        // A share's root takes in server and share: 12 characters in "\\srv\share\x", or the whole
        // path when nothing follows the share.
        size_t server = path.find('\\', 2);
        size_t share = server == std::string_view::npos ? server : path.find('\\', server + 1);
        return share == std::string_view::npos ? path.size() : share + 1;
    }
    if (!path.empty() && path[0] == '\\')
        return 1;
    if (path.size() > 2 && path[0] == '%') {
        // The name between the signs must not be empty, so "%%" is no root. The backslash after
        // the variable is not counted.
        size_t end = path.find('%', 1);
        if (end != std::string_view::npos && end > 1)
            return end + 1;
    }
    return 0;
}

}  // namespace

bool isRootedPath(std::string_view path)
{
    std::string normal(path);
    std::replace(normal.begin(), normal.end(), '/', '\\');
    return rootLength(normal) != 0;
}

// Returns the first problem found as a message, or nullopt when there is none.
std::optional<std::string> targetTextProblem(std::string_view path, bool rootAllowed)
{
    std::string normal(path);
    std::replace(normal.begin(), normal.end(), '/', '\\');
    size_t root = rootLength(normal);
    if (root != 0 && !rootAllowed)
        return "\"" + std::string(path) +
               "\" starts at a root of its own (a drive, \"\\\\\" or a %variable%); a path below the "
               "installation folder is relative";
    std::string_view rest = std::string_view(normal).substr(root);
    while (!rest.empty()) {
        size_t slash = rest.find('\\');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Doubled and trailing slashes give empty parts, as does the backslash left after a
        // %variable% root.
        if (part.empty())
            continue;
        if (part == "." || part == "..")
            return "\"" + std::string(path) + "\" holds a \"" + std::string(part) +
                   "\" part; name the folder itself";
        // The root was cut off above, or the colon of "C:" would be refused. As unsigned values
        // the bytes of UTF-8 letters lie above 0x20 and pass.
        for (unsigned char c : part)
            if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
                return "\"" + std::string(path) +
                       "\" holds a character that Windows refuses in names (< > : \" | ? * or a control "
                       "character)";
        if (part.back() == '.' || part.back() == ' ')
            return "\"" + std::string(path) + "\" has a part ending in a dot or a blank, which Windows drops";
    }
    return std::nullopt;
}

std::string targetPath(uint32_t kind, uint32_t fileFlags, std::string_view uninstallSubdir,
                       std::string_view folder, std::string_view name)
{
    const std::string base = kind == 1                             ? "%SharedDir%"
                             : kind == 4                           ? "%FontDir%"
                             : kind == 6 || kind == 7 || kind == 8 ? "%SystemDir%"
                                                                   : "%InstallDir%";
    auto under = [](std::string head, std::string_view tail) {
        return tail.empty() ? head : head + "\\" + std::string(tail);
    };
    // Without a folder the kind picks the base, but flag 0x40 goes first and puts the file in the
    // uninstall folder whatever its kind.
    if (folder.empty()) {
        if (fileFlags & 0x40)
            return windowsPath(under(under("%InstallDir%", uninstallSubdir), name));
        return windowsPath(under(base, name));
    }
    std::string whole(folder);
    // A relative folder goes below %SharedDir% for kind 1 only; the font and system kinds go below
    // %InstallDir% here, unlike above.
    if (!isRootedPath(whole))
        whole = under(kind == 1 ? "%SharedDir%" : "%InstallDir%", whole);
    // A slash at the end marks a folder, which gets the last part of name: "docs/" with
    // "src/a.txt" gives "%InstallDir%\docs\a.txt". Without it folder is the whole target and name
    // is not used, so "docs/b.txt" gives "%InstallDir%\docs\b.txt".
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        std::string normal = windowsPath(std::string(name));
        size_t slash = normal.rfind('\\');
        whole = under(windowsPath(whole), slash == std::string::npos ? normal : normal.substr(slash + 1));
    }
    return windowsPath(whole);
}

std::string comparableTarget(std::string_view path, std::string_view uninstallSubdir)
{
    std::string folded = foldedCase(windowsPath(std::string(path)));
    const std::string uninstall = "%UNINSTALLDIR%";
    // %UninstallDir% is spelled out through %InstallDir%, so both ways to name a file compare
    // equal: with "Un" as subfolder, "%UninstallDir%\a.exe" gives "%INSTALLDIR%\UN\A.EXE". An
    // empty subfolder leaves a doubled backslash, which windowsPath removes.
    if (folded.rfind(uninstall, 0) == 0)
        folded =
            windowsPath("%INSTALLDIR%\\" + foldedCase(uninstallSubdir) + folded.substr(uninstall.size()));
    return folded;
}
