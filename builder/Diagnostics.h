#pragma once
// What reading a project found: errors (nothing is built) and warnings (the
// build goes on), each with a short code and, where known, a place in a file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SourcePosition {
    std::string file;
    uint32_t line = 0;
    uint32_t column = 0;
};

enum class Severity { Error, Warning };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string code;  // e.g. "unknown-key"
    SourcePosition where;
    std::string text;
};

class Diagnostics {
public:
    void error(const SourcePosition& where, std::string_view code, std::string_view text);
    void warning(const SourcePosition& where, std::string_view code, std::string_view text);
    // Ones that belong to no place in a file.
    void error(std::string_view code, std::string_view text);
    void warning(std::string_view code, std::string_view text);

    bool ok() const { return errors_ == 0; }
    size_t errorCount() const { return errors_; }
    // By file, line and column; those without a place first, each group in
    // the order found.
    std::vector<Diagnostic> sorted() const;
    // sorted(), each as "file:line:column: error: text".
    std::vector<std::string> messages() const;

private:
    std::vector<Diagnostic> found_;
    size_t errors_ = 0;
};

// "file:line:column: error: text" (line and column left out when unknown).
std::string formatDiagnostic(const Diagnostic& diagnostic);
// One JSON object: file, line, column (null when unknown), severity, code, text.
std::string diagnosticJson(const Diagnostic& diagnostic);

// The candidate closest to word by edit distance, or "" when none is close
// enough to be a plausible typing mistake.
std::string closestMatch(std::string_view word, const std::vector<std::string>& candidates);
