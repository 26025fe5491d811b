/*
 * Collects errors and warnings in the order found, and gives them out sorted by place, as plain
 * text or as JSON. Only errors are counted, and that count alone decides ok(), so warnings never
 * stop a build. The last part is separate: it finds the likeliest intended word for a mistyped
 * one.
 */
#include "builder/Diagnostics.h"
#include "builder/JsonText.h"

#include <algorithm>
#include <tuple>

void Diagnostics::error(const SourcePosition& where, std::string_view code, std::string_view text)
{
    found_.push_back({Severity::Error, std::string(code), where, std::string(text)});
    ++errors_;
}

void Diagnostics::warning(const SourcePosition& where, std::string_view code, std::string_view text)
{
    found_.push_back({Severity::Warning, std::string(code), where, std::string(text)});
}

void Diagnostics::error(std::string_view code, std::string_view text)
{
    error(SourcePosition{}, code, text);
}

void Diagnostics::warning(std::string_view code, std::string_view text)
{
    warning(SourcePosition{}, code, text);
}

std::vector<Diagnostic> Diagnostics::sorted() const
{
    std::vector<Diagnostic> result = found_;
    std::stable_sort(result.begin(), result.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return std::tie(a.where.file, a.where.line, a.where.column) <
               std::tie(b.where.file, b.where.line, b.where.column);
    });
    return result;
}

std::vector<std::string> Diagnostics::messages() const
{
    std::vector<std::string> result;
    for (const Diagnostic& diagnostic : sorted())
        result.push_back(formatDiagnostic(diagnostic));
    return result;
}

// Gives "a.toml:12:5: error: ...", or just "error: ..." without a place. A column is shown only
// together with a line.
std::string formatDiagnostic(const Diagnostic& diagnostic)
{
    std::string text = diagnostic.where.file;
    if (diagnostic.where.line != 0) {
        text += ':' + std::to_string(diagnostic.where.line);
        if (diagnostic.where.column != 0)
            text += ':' + std::to_string(diagnostic.where.column);
    }
    if (!text.empty())
        text += ": ";
    text += diagnostic.severity == Severity::Error ? "error: " : "warning: ";
    return text + diagnostic.text;
}

std::string diagnosticJson(const Diagnostic& diagnostic)
{
    // 0 stands for an unknown line or column.
    auto number = [](uint32_t value) { return value == 0 ? std::string("null") : std::to_string(value); };
    const SourcePosition& where = diagnostic.where;
    return "{\"file\":" + (where.file.empty() ? std::string("null") : jsonString(where.file)) +
           ",\"line\":" + number(where.line) + ",\"column\":" + number(where.column) + ",\"severity\":\"" +
           (diagnostic.severity == Severity::Error ? "error" : "warning") +
           "\",\"code\":" + jsonString(diagnostic.code) + ",\"text\":" + jsonString(diagnostic.text) + "}";
}

namespace {

// Counts the insertions, deletions and replacements of single bytes that turn a into b: "hiden"
// and "hidden" are 1 apart, and a difference in case costs 1 too. One row is enough: after round
// i, row[j] is the distance from the first i bytes of a to the first j of b.
size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            size_t above = row[j];
            size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string closestMatch(std::string_view word, const std::vector<std::string>& candidates)
{
    // Up to 8 bytes two edits are allowed, then a third of the length: 3 for 9 bytes, 4 for 12.
    const size_t tolerance = std::max<size_t>(2, word.size() / 3);
    std::string best;
    size_t bestDistance = tolerance + 1;
    for (const std::string& candidate : candidates) {
        size_t distance = editDistance(word, candidate);
        // bestDistance starts one above the tolerance, so a distance equal to the tolerance still
        // counts. Among equals the first candidate wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}
