#pragma once
// Source patterns of the project's [[files]]: "dist/**", "docs/*.txt",
// "bin/app.exe". "*" and "?" match within one path segment, "**" matches
// any number of folders. Results are sorted so that builds are repeatable.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct SourceFile {
    std::filesystem::path path;  // on disk
    std::string relative;        // "/"-separated, below the pattern's fixed folder
    bool link = false;           // a link to the file read
};

// Expands pattern relative to base. A pattern without wildcards names a file
// (relative = its file name) or a folder (everything below it). Returns
// false with a reason in error when the pattern names nothing that exists.
// Links that name nothing are left out and listed in danglingLinks.
bool expandSource(const std::filesystem::path& base, std::string_view pattern, std::vector<SourceFile>& files,
                  std::vector<std::filesystem::path>& danglingLinks, std::string& error);

// Whether a "/"-separated relative path matches a pattern of the same form.
bool matchesPattern(std::string_view pattern, std::string_view relative);

// Whether an exclude pattern removes a file: a pattern with a "/" matches
// the whole relative path, one without matches the file name in any folder
// ("*.pdb" removes "a/b/z.pdb").
bool excludedBy(std::string_view pattern, std::string_view relative);
