/*
 * Loads a whole installer into memory, has format::readInstaller parse and check it, and prints
 * the contents as readable text or as one JSON object. Nothing is listed unless the reading
 * succeeds. On failure the code becomes a message on stderr and the exit status, and JSON mode
 * also writes an object with "ok" false to the output stream. Both printers take the same contents
 * and pass stored names through the same helper, so they show them alike.
 */
#include "builder/Inspect.h"
#include "builder/FileKinds.h"
#include "builder/JsonText.h"
#include "builder/TextEncoding.h"

#include "format/InstallerReader.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

// A stored narrow text for display: the UTF-8 marker removed.
std::string shown(const std::string& stored)
{
    // Takes off one marker at most: "|Café" becomes "Café", and "||x" becomes "|x". The empty test
    // must come first, as front() on an empty string is undefined.
    return !stored.empty() && stored.front() == '|' ? stored.substr(1) : stored;
}

// The mismatch message reads the header although the reading failed, so it depends on the version
// having been filled in before the reader gave up.
std::string failureText(format::Code code, const format::InstallerContents& contents)
{
    switch (code) {
    case format::Code::NoInstallationData:
        return "no installation data: the file has no \".setup\" section";
    case format::Code::VersionMismatch:
        return "engine version mismatch: the archive was made for " + contents.header.engineVersion +
               ", this format is " + std::string(format::kEngineVersion);
    default:
        return "corrupt installer: error code " + std::to_string(format::number(code));
    }
}

// Many systems keep just the low eight bits of an exit status, so 256 would arrive as 0 and look
// like success. Codes outside 1 to 255 therefore become 1.
int exitCodeFor(format::Code code)
{
    int number = format::number(code);
    return number > 0 && number < 256 ? number : 1;
}

void printText(std::FILE* out, const format::InstallerContents& c)
{
    const format::Script& s = c.script;
    std::fprintf(out, "Archive: \".setup\" section at file offset 0x%X, %d bytes, engine %s\n",
                 c.section.rawOffset, c.header.archiveSize, c.header.engineVersion.c_str());
    // The cast matches %llu on platforms where uint64_t is a different type from unsigned long
    // long.
    std::fprintf(out, "Flags: ProductFlags 0x%016llX, ProductFlags2 0x%08X%s\n",
                 static_cast<unsigned long long>(s.productFlags), c.header.productFlags2,
                 c.header.enciphered() ? " (enciphered)" : "");
    std::fprintf(out, "Product: %s %s\n", shown(s.productName).c_str(), shown(s.displayVersion).c_str());
    std::fprintf(out, "Publisher: %s\n", shown(s.publisher).c_str());
    // An empty directory is a valid setting, so its meaning is printed in place of a blank.
    std::fprintf(out, "Directory: %s\n",
                 s.defaultInstallDir.empty() ? "(the product name under the program files folder)"
                                             : shown(s.defaultInstallDir).c_str());
    std::fprintf(out, "Uninstaller: %s\\%s\n", shown(s.uninstallSubdir).c_str(),
                 shown(s.uninstallerFileName).c_str());
    std::fprintf(out, "Languages:");
    for (size_t i = 0; i < s.languageNames.size(); ++i)
        std::fprintf(out, "%s %s", i ? "," : "", toUtf8(s.languageNames[i]).c_str());
    std::fprintf(out, " (%d strings each)\n", s.stringsPerLanguage);
    std::fprintf(out,
                 "Lists: %zu shortcuts, %zu associations, %zu uninstall values, %zu deletions, %zu programs "
                 "to close, %zu licences, %zu readmes\n",
                 s.shortcuts.size(), s.fileAssociations.size(), s.uninstallValues.size(),
                 s.conditionalDeletions.size(), s.programsToClose.size(), s.licenceTexts.size(),
                 s.readmeTexts.size());
    uint64_t total = 0;
    for (const format::FileRecord& file : c.files)
        total += file.content.size();
    std::fprintf(out, "Files: %zu, %llu bytes\n", c.files.size(), static_cast<unsigned long long>(total));
    for (const format::FileRecord& file : c.files) {
        std::string_view kind = fileKindName(file.kind);
        // A string_view need not end in a zero byte, so its length is passed as the precision. The
        // width 9 fits "versioned", the longest kind name, and keeps the columns in line.
        std::fprintf(out, "  %-9.*s %12zu  %s", static_cast<int>(kind.size()), kind.data(),
                     file.content.size(), shown(file.name).c_str());
        if (!file.targetFolder.empty())
            std::fprintf(out, "  -> %s", shown(file.targetFolder).c_str());
        std::fputc('\n', out);
    }
    // This claim holds because inspectInstaller calls the printer only after readInstaller
    // returned Ok.
    std::fprintf(out, "Verified: header, script, %zu records, data area and every checksum.\n",
                 c.files.size());
}

// The format strings put no quotes around the text values, as jsonString supplies them. Going
// around it would let a quote or backslash in a product name break the object.
void printJson(std::FILE* out, const format::InstallerContents& c)
{
    const format::Script& s = c.script;
    std::fprintf(out,
                 "{\"ok\":true,\"engine\":%s,\"product\":%s,\"version\":%s,\"publisher\":%s,"
                 "\"productFlags\":%llu,\"archiveFlags\":%u,\"languages\":[",
                 jsonString(c.header.engineVersion).c_str(), jsonString(shown(s.productName)).c_str(),
                 jsonString(shown(s.displayVersion)).c_str(), jsonString(shown(s.publisher)).c_str(),
                 static_cast<unsigned long long>(s.productFlags), c.header.productFlags2);
    // The comma goes before every element but the first, so an empty list gives [] and no comma
    // trails.
    for (size_t i = 0; i < s.languageNames.size(); ++i)
        std::fprintf(out, "%s%s", i ? "," : "", jsonString(toUtf8(s.languageNames[i])).c_str());
    std::fprintf(out, "],\"files\":[");
    for (size_t i = 0; i < c.files.size(); ++i)
        std::fprintf(out, "%s{\"name\":%s,\"kind\":%s,\"size\":%zu}", i ? "," : "",
                     jsonString(shown(c.files[i].name)).c_str(),
                     jsonString(fileKindName(c.files[i].kind)).c_str(), c.files[i].content.size());
    std::fprintf(out, "]}\n");
}

}  // namespace

int inspectInstaller(const std::filesystem::path& installer, std::FILE* out, bool json)
{
    // Binary mode matters on Windows, where text mode would alter line ends and corrupt the
    // offsets and checksums.
    std::ifstream in(installer, std::ios::binary);
    // Failing to open leaves the output stream empty, in JSON mode too; callers have to look at
    // the exit status.
    if (!in) {
        std::fprintf(stderr, "palisade-build: cannot open %s\n", installer.string().c_str());
        return 1;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    format::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    format::InstallerContents contents;
    format::Code code = format::readInstaller(bytes, contents);
    if (code != format::Code::Ok) {
        std::string why = failureText(code, contents);
        if (json)
            std::fprintf(out, "{\"ok\":false,\"code\":%d,\"error\":%s}\n", format::number(code),
                         jsonString(why).c_str());
        std::fprintf(stderr, "palisade-build: %s: %s\n", installer.string().c_str(), why.c_str());
        return exitCodeFor(code);
    }
    if (json)
        printJson(out, contents);
    else
        printText(out, contents);
    return 0;
}
