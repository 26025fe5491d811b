#pragma once
// Errors found while reading a project, each tied to a place in a file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SourcePosition {
    std::string file;
    uint32_t line = 0;
    uint32_t column = 0;
};

class Diagnostics {
public:
    // "file:line:column: message" (line and column left out when unknown).
    void error(const SourcePosition& where, std::string_view message);
    // An error that belongs to no place in a file.
    void error(std::string_view message);

    bool ok() const { return messages_.empty(); }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

// The candidate closest to word by edit distance, or "" when none is close
// enough to be a plausible typing mistake.
std::string closestMatch(std::string_view word, const std::vector<std::string>& candidates);
