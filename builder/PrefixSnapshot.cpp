/*
 * Records the files and registry of a Wine prefix, and turns two such records into a sorted list
 * of changes. takeSnapshot walks drive_c, checksums the regular files and then loads the registry
 * files. differences looks up each path, key and value of one snapshot in the other, leaves out
 * what wineNoise recognises, and gives each change a group for sorting. The two functions share
 * nothing but the PrefixSnapshot that the caller passes from one to the other.
 */
#include "builder/PrefixSnapshot.h"
#include "builder/TextEncoding.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

uint32_t fileChecksum(const fs::path& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    uLong crc = crc32(0, Z_NULL, 0);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last, short read sets the end and fail flags but still delivers bytes, so gcount
        // decides how much is added to the checksum.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(in.gcount()));
    }
    // The loop also ends on a read error, and is never entered when the file does not open; in
    // both cases the end flag is unset and ok becomes false.
    ok = in.eof();
    return static_cast<uint32_t>(crc);
}

// Turns Program Files/Acme/a.txt into C:\Program Files\Acme\a.txt, the form used as key in
// PrefixSnapshot::files.
std::string windowsName(const fs::path& relative)
{
    std::string text = "C:\\" + relative.generic_string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// tail.
bool endsWithIgnoringCase(const std::string& text, std::string_view tail)
{
    return text.size() >= tail.size() &&
           foldedCase(text.substr(text.size() - tail.size())) == foldedCase(tail);
}

bool containsFolded(const std::string& path, std::string_view part)
{
    return foldedCase(path).find(foldedCase(part)) != std::string::npos;
}

// Rewritten by Wine itself when a program starts, whatever the program: the
// device classes of the display driver (their names, driver dates and the
// link to the current video key, which a loaded machine's first window
// sometimes finds still being replaced), the
// display monitor's properties, the list of network cards, and the console
// window defaults that Wine writes the first time a console opens on a
// display (Windows has them from the start).
bool wineNoise(const std::string& key, const std::string& name)
{
    const std::string folded = foldedCase(key);
    // These prefixes are compared with a folded key, so they must be written in capitals. Those
    // without a final backslash match the key itself too; the display one matches only keys below
    // it.
    for (std::string_view prefix : {"HKLM\\SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\NETWORKCARDS",
                                    "HKLM\\SYSTEM\\CURRENTCONTROLSET\\ENUM\\DISPLAY\\", "HKCU\\CONSOLE"})
        if (folded.rfind(prefix, 0) == 0)
            return true;
    // Below the device classes only the unnamed value and these three names are noise; a program's
    // other changes there are still reported.
    return folded.rfind("HKLM\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\CLASS\\", 0) == 0 &&
           (name.empty() || name == "DriverDate" || name == "DriverDateData" || name == "SymbolicLinkValue");
}

// The added backslash lets a key that ends in the searched part match as well:
// HKCU\Software\Classes itself belongs to the associations.
std::string registryGroup(const std::string& key)
{
    if (containsFolded(key + "\\", "\\CurrentVersion\\Uninstall\\"))
        return "uninstall entry";
    if (containsFolded(key + "\\", "\\Software\\Classes\\"))
        return "associations";
    return "registry";
}

std::string fileData(const FileState& state)
{
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", state.crc32);
    return std::to_string(state.size) + " bytes, crc32 " + checksum;
}

}  // namespace

// Entries are added to what snapshot already holds, so pass a fresh one. After a false result it
// may be partly filled and should not be compared.
bool takeSnapshot(const fs::path& prefix, PrefixSnapshot& snapshot, std::string& error)
{
    const fs::path drive = prefix / "drive_c";
    std::error_code ec;
    fs::recursive_directory_iterator it(drive, fs::directory_options::skip_permission_denied, ec), end;
    // A failed step ends the loop and leaves ec set; the test after the loop then keeps a partial
    // walk from passing as a full snapshot.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        const fs::path relative = it->path().lexically_relative(drive);
        FileState state;
        // Links must be tested first, because is_directory and is_regular_file follow them and
        // would record the target's state instead.
        if (it->is_symlink(kind)) {
            state.size = 0;  // a link of Wine's own (a shell folder mapped to the home folder)
        } else if (it->is_directory(kind)) {
            state.folder = true;
        } else if (it->is_regular_file(kind)) {
            state.size = it->file_size(kind);
            bool read = true;
            state.crc32 = fileChecksum(it->path(), read);
            if (!read) {
                error = "cannot read " + it->path().string();
                return false;
            }
        }
        snapshot.files[windowsName(relative)] = state;
    }
    if (ec) {
        error = "cannot read " + drive.string() + ": " + ec.message();
        return false;
    }
    const std::pair<const char*, const char*> stores[] = {
        {"system.reg", "HKLM"}, {"user.reg", "HKCU"}, {"userdef.reg", "HKU\\.Default"}};
    for (const auto& [file, root] : stores)
        if (!readWineRegistryFile(prefix / file, root, snapshot.registry)) {
            error = "cannot read the registry file " + (prefix / file).string();
            return false;
        }
    return true;
}

std::vector<Change> differences(const PrefixSnapshot& before, const PrefixSnapshot& after)
{
    std::vector<Change> changes;
    // state is the new one for added and changed files and the old one for removed files, so data
    // describes the last state known. Only a file can become a shortcut; a folder whose name ends
    // in .lnk stays a folder.
    auto fileChange = [&](const std::string& path, const FileState& state, Change::How how) {
        Change change{state.folder ? Change::Kind::Folder : Change::Kind::File, how, "files", path, "", ""};
        if (!state.folder) {
            change.data = fileData(state);
            if (endsWithIgnoringCase(path, ".lnk")) {
                change.kind = Change::Kind::Shortcut;
                change.group = "shortcuts";
            }
        }
        changes.push_back(change);
    };
    for (const auto& [path, state] : after.files) {
        auto old = before.files.find(path);
        if (old == before.files.end())
            fileChange(path, state, Change::How::Added);
        else if (old->second.folder != state.folder || old->second.size != state.size ||
                 old->second.crc32 != state.crc32)
            fileChange(path, state, Change::How::Changed);
    }
    for (const auto& [path, state] : before.files)
        if (!after.files.count(path))
            fileChange(path, state, Change::How::Removed);

    auto keyChange = [&](const std::string& key, Change::How how) {
        // The name "-" stands for no value. An empty name would count as the unnamed value and
        // hide every added or removed key below the device classes.
        if (wineNoise(key, "-"))
            return;
        Change change{Change::Kind::Key, how, registryGroup(key), key, "", ""};
        change.view32 = containsFolded(key + "\\", "\\Wow6432Node\\");
        changes.push_back(change);
    };
    for (const std::string& key : after.registry.keys)
        if (!before.registry.keys.count(key))
            keyChange(key, Change::How::Added);
    for (const std::string& key : before.registry.keys)
        if (!after.registry.keys.count(key))
            keyChange(key, Change::How::Removed);

    // valuesOf returns a reference, so the empty map for a key absent from one snapshot must
    // outlive the call.
    static const std::map<std::string, RegistryValueText> kNone;
    auto valuesOf = [](const RegistryTree& tree,
                       const std::string& key) -> const std::map<std::string, RegistryValueText>& {
        auto found = tree.values.find(key);
        return found == tree.values.end() ? kNone : found->second;
    };
    auto valueChange = [&](const std::string& key, const std::string& name, const RegistryValueText& value,
                           Change::How how) {
        if (wineNoise(key, name))
            return;
        // The decoded text is shown where there is one, while the loop below decides by data
        // whether a value changed.
        Change change{
            Change::Kind::Value, how, registryGroup(key), key, name, value.text.value_or(value.data)};
        change.view32 = containsFolded(key + "\\", "\\Wow6432Node\\");
        changes.push_back(change);
    };
    // Both key sets are joined so that the values of a key that was added or removed as a whole
    // are listed too.
    std::set<std::string> keys = after.registry.keys;
    keys.insert(before.registry.keys.begin(), before.registry.keys.end());
    for (const std::string& key : keys) {
        const auto& old = valuesOf(before.registry, key);
        const auto& now = valuesOf(after.registry, key);
        for (const auto& [name, value] : now) {
            auto found = old.find(name);
            if (found == old.end())
                valueChange(key, name, value, Change::How::Added);
            else if (found->second.data != value.data)
                valueChange(key, name, value, Change::How::Changed);
        }
        for (const auto& [name, value] : old)
            if (!now.count(name))
                valueChange(key, name, value, Change::How::Removed);
    }
    // A key's own change has an empty name and so sorts before its named values. The unnamed value
    // has an empty name as well; the stable sort keeps it behind the key, whose change was
    // appended earlier.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return std::tie(a.group, a.path, a.name) < std::tie(b.group, b.path, b.name);
    });
    return changes;
}
