#pragma once
// Where on the target machine a file of the project goes, as texts: the
// checks on the folder texts of [[files]] and the one spelling of a target
// under which two files that Windows would take for one compare equal.
#include <optional>
#include <string>
#include <string_view>

// Backslashes for slashes, no doubled (but a leading "\\\\") or trailing backslashes.
std::string windowsPath(std::string path);

// Whether a path starts at a root of its own: a drive ("C:"), a share or
// root folder ("\\server", "\"), or an installation variable ("%AppDataDir%").
bool isRootedPath(std::string_view path);

// Why a relative folder or path text cannot name a place below its base
// folder (a ".." or "." part, a character Windows refuses, a part ending in
// a dot or blank), or nothing when it can. With rootAllowed the text may
// begin at a root, and the parts after it are checked.
std::optional<std::string> targetTextProblem(std::string_view path, bool rootAllowed);

// The whole target path of a file, with its base folder as a variable:
// "%InstallDir%\docs\a.txt". kind and fileFlags are the record's; folder is
// the target folder text as given (a folder ending in "\" or a full path),
// or empty.
std::string targetPath(uint32_t kind, uint32_t fileFlags, std::string_view uninstallSubdir,
                       std::string_view folder, std::string_view name);

// A target path as Windows compares it: variables, letters of any script
// and the uninstall folder all in one spelling.
std::string comparableTarget(std::string_view path, std::string_view uninstallSubdir);
