#pragma once
// [build] sign: a command that signs the finished installer, e.g.
// ["osslsigncode", "sign", "-certs", "c.pem", "-key", "k.pem", "-in",
// "{input}", "-out", "{output}"]. It runs before the installer replaces the
// output, and the signed file must still read as an installer.
#include <filesystem>
#include <string>
#include <vector>

// Runs command with "{input}" and "{output}" replaced in its arguments.
bool signInstaller(const std::vector<std::string>& command, const std::filesystem::path& input,
                   const std::filesystem::path& output, std::string& error);
