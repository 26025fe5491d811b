#include "builder/Diagnostics.h"

#include <algorithm>

void Diagnostics::error(const SourcePosition& where, std::string_view message)
{
    std::string text = where.file;
    if (where.line != 0) {
        text += ':' + std::to_string(where.line);
        if (where.column != 0)
            text += ':' + std::to_string(where.column);
    }
    text += ": ";
    text += message;
    messages_.push_back(std::move(text));
}

void Diagnostics::error(std::string_view message)
{
    messages_.emplace_back(message);
}

namespace {

size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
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
    const size_t tolerance = std::max<size_t>(2, word.size() / 3);
    std::string best;
    size_t bestDistance = tolerance + 1;
    for (const std::string& candidate : candidates) {
        size_t distance = editDistance(word, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}
