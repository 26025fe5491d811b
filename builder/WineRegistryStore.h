#pragma once
// The registry of a Wine prefix as the Wine server saves it: system.reg
// (HKEY_LOCAL_MACHINE, both views: the 32-bit one under Wow6432Node),
// user.reg (HKEY_CURRENT_USER) and userdef.reg (HKEY_USERS\.Default).
// Read once the server has ended, when the files hold every change.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

struct RegistryValueText {
    std::string data;                 // as saved: "\"text\"", "dword:00000001", "hex:01,02", ...
    std::optional<std::string> text;  // the decoded text of a string value
};

struct RegistryTree {
    std::set<std::string> keys;  // "HKLM\Software\Acme", with every parent key
    // key -> value name ("" the default value) -> value
    std::map<std::string, std::map<std::string, RegistryValueText>> values;
};

// Adds the keys and values of one saved registry file, each key under root
// ("HKLM"). False when the file cannot be read.
bool readWineRegistryFile(const std::filesystem::path& file, const std::string& root, RegistryTree& tree);

// Decodes a text as the Wine server writes it ("a\\b\x4e2d"): from the
// character at start (an opening quote or "[") to the unescaped closing
// character; end is set after it.
std::string decodeWineText(const std::string& line, size_t start, size_t& end, char closing = '"');
