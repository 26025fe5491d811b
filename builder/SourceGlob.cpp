/*
 * Finds the files a source pattern names and tests relative paths against patterns. Patterns and
 * paths are cut at "/" into segments, which are matched one by one, with "**" spanning several.
 * expandSource walks only the folder in front of the first wildcard and matches the rest of the
 * pattern against the paths found below it. The segments are views, so the string they were cut
 * from must outlive them unchanged.
 */
#include "builder/SourceGlob.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty segments are dropped, so "/a//b/" gives "a" and "b". A leading "/" is lost that way, and
// expandSource puts it back.
std::vector<std::string_view> splitSegments(std::string_view path)
{
    std::vector<std::string_view> segments;
    size_t start = 0;
    // At the last segment end is path.size(), so start becomes one more than that and the loop
    // ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

bool hasWildcard(std::string_view segment)
{
    return segment.find_first_of("*?") != std::string_view::npos;
}

// Matches without recursion by remembering the last "*". On a mismatch that star takes one more
// character and matching resumes behind it. For "a*b" and "acbb" the star first takes nothing,
// then "c", then "cb", and the last "b" fits.
bool matchSegment(std::string_view pattern, std::string_view name)
{
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over may match nothing, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Matches the pattern from segment p on against the path from segment n on; both must be used up
// together.
bool matchSegments(const std::vector<std::string_view>& pattern, size_t p,
                   const std::vector<std::string_view>& path, size_t n)
{
    if (p == pattern.size())
        return n == path.size();
    if (pattern[p] == "**") {
        for (size_t skip = n; skip <= path.size(); ++skip)
            if (matchSegments(pattern, p + 1, path, skip))
                return true;
        return false;
    }
    return n < path.size() && matchSegment(pattern[p], path[n]) && matchSegments(pattern, p + 1, path, n + 1);
}

std::string joinSegments(const std::vector<std::string_view>& segments, size_t from, size_t to)
{
    std::string result;
    for (size_t i = from; i < to; ++i) {
        if (!result.empty())
            result += '/';
        result += segments[i];
    }
    return result;
}

// Every regular file below folder, with its "/"-separated relative path.
// Links to folders are not followed (they could form a cycle); links to
// files are taken as the files they name.
bool filesBelow(const fs::path& folder, std::vector<SourceFile>& files, std::vector<fs::path>& danglingLinks,
                std::string& error)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that a failed query on one entry does not end the walk; ec is
        // for the walk itself.
        std::error_code kind;
        // The test follows links, so a link to a file passes. Of the rest, only links whose target
        // does not exist are noted; folders and special files are passed over.
        if (!it->is_regular_file(kind)) {
            if (it->is_symlink(kind) && !it->exists(kind))
                danglingLinks.push_back(it->path());
            continue;
        }
        files.push_back(
            {it->path(), it->path().lexically_relative(folder).generic_string(), it->is_symlink(kind)});
    }
    if (ec) {
        error = "cannot read the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view relative)
{
    return matchSegments(splitSegments(pattern), 0, splitSegments(relative), 0);
}

bool excludedBy(std::string_view pattern, std::string_view relative)
{
    std::string normalised(pattern);
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    // Any "/" selects the match on the whole path, even a leading one: "/readme.txt" removes
    // "readme.txt" at the top but not "docs/readme.txt".
    if (normalised.find('/') != std::string::npos)
        return matchesPattern(normalised, relative);
    size_t slash = relative.rfind('/');
    return matchSegment(normalised, slash == std::string_view::npos ? relative : relative.substr(slash + 1));
}

bool expandSource(const fs::path& base, std::string_view pattern, std::vector<SourceFile>& files,
                  std::vector<fs::path>& danglingLinks, std::string& error)
{
    std::string normalised(pattern);
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    std::vector<std::string_view> segments = splitSegments(normalised);
    size_t fixed = 0;
    while (fixed < segments.size() && !hasWildcard(segments[fixed]))
        ++fixed;

    std::string prefix = joinSegments(segments, 0, fixed);
    // With the "/" back in front, joining it to base starts at the root again and not below base.
    if (!normalised.empty() && normalised.front() == '/')
        prefix.insert(prefix.begin(), '/');
    fs::path folder = base / prefix;
    std::error_code ec;

    // Results are gathered apart, so files stays as it was when the pattern fails and only this
    // pattern's files are sorted.
    std::vector<SourceFile> found;
    if (fixed == segments.size()) {
        if (fs::is_regular_file(folder, ec)) {
            found.push_back({folder, folder.filename().string(), fs::is_symlink(folder, ec)});
        } else if (fs::is_directory(folder, ec)) {
            if (!filesBelow(folder, found, danglingLinks, error))
                return false;
            if (found.empty()) {
                error = "the folder \"" + std::string(pattern) + "\" holds no files";
                return false;
            }
        } else {
            error = "no file or folder \"" + std::string(pattern) + "\" (looked for " +
                    folder.lexically_normal().string() + ")";
            return false;
        }
    } else {
        if (!fs::is_directory(folder, ec)) {
            error = "the folder \"" + (prefix.empty() ? std::string(".") : prefix) + "\" of \"" +
                    std::string(pattern) + "\" does not exist";
            return false;
        }
        std::vector<std::string_view> rest(segments.begin() + fixed, segments.end());
        std::vector<SourceFile> below;
        // Kept apart from danglingLinks because the walk finds links in the whole folder, and only
        // those the pattern matches concern the caller.
        std::vector<fs::path> links;
        if (!filesBelow(folder, below, links, error))
            return false;
        for (SourceFile& file : below)
            if (matchSegments(rest, 0, splitSegments(file.relative), 0))
                found.push_back(std::move(file));
        for (fs::path& link : links)
            if (matchSegments(rest, 0, splitSegments(link.lexically_relative(folder).generic_string()), 0))
                danglingLinks.push_back(std::move(link));
        // Dangling links do not count as matches: a pattern that finds nothing else fails.
        if (found.empty()) {
            error = "the pattern \"" + std::string(pattern) + "\" matches no file";
            return false;
        }
    }
    // The order of a directory walk is unspecified. Sorting each pattern by itself keeps the order
    // in which the caller expands its patterns.
    std::sort(found.begin(), found.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
    files.insert(files.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}
