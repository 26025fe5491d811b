/*
 * Reads typed values from one TOML table and turns each problem into a diagnostic with a position.
 * The getters go through lookup(), which records the key in known_; finish() compares the table
 * with that list and must therefore come after the last getter. An absent key silently gives
 * nullopt, the fallback or an empty list, and a bad value gives the same after an error has been
 * reported. A sub-table is a separate ProjectTable with its own known_, so it needs its own
 * finish().
 */
#include "builder/ProjectTable.h"

#include <algorithm>
#include <cstdio>

SourcePosition positionOf(const toml::source_region& region, const std::string& file)
{
    return SourcePosition{file, region.begin.line, region.begin.column};
}

// The table and the diagnostics are held by pointer and must outlive this object and its copies;
// the label and file name are its own.
ProjectTable::ProjectTable(const toml::table& table, std::string label, const std::string& file,
                           Diagnostics& diagnostics)
    : table_(&table), label_(std::move(label)), file_(file), diagnostics_(&diagnostics)
{
}

// A key is recorded even when the table lacks it, so that finish() can suggest it and list it as
// allowed. The search keeps one entry per key, however often it is asked for.
const toml::node* ProjectTable::lookup(std::string_view key)
{
    if (std::find(known_.begin(), known_.end(), key) == known_.end())
        known_.emplace_back(key);
    return table_->get(key);
}

// No type check is made here; a caller that accepts several forms must test the node and report a
// wrong one itself.
const toml::node* ProjectTable::node(std::string_view key)
{
    return lookup(key);
}

std::string ProjectTable::keyName(std::string_view key) const
{
    // Label "[install]" and key "x" give "[install] x"; the root table has an empty label, so its
    // keys stand alone.
    if (label_.empty())
        return std::string(key);
    return label_ + " " + std::string(key);
}

SourcePosition ProjectTable::where(std::string_view key) const
{
    // Uses get() rather than lookup(), so that asking for a position does not make a key known. An
    // absent key falls back to the position of the table.
    if (const toml::node* value = table_->get(key))
        return positionOf(value->source(), file_);
    return where();
}

SourcePosition ProjectTable::where() const
{
    return positionOf(table_->source(), file_);
}

void ProjectTable::errorAt(std::string_view key, std::string_view code, std::string_view message)
{
    diagnostics_->error(where(key), code, message);
}

void ProjectTable::error(std::string_view code, std::string_view message)
{
    diagnostics_->error(where(), code, message);
}

void ProjectTable::warningAt(std::string_view key, std::string_view code, std::string_view message)
{
    diagnostics_->warning(where(key), code, message);
}

namespace {

// The names carry their article because they end the sentence "must be ..., not ...".
std::string_view typeName(const toml::node& node)
{
    switch (node.type()) {
    case toml::node_type::table:
        return "a table";
    case toml::node_type::array:
        return "an array";
    case toml::node_type::string:
        return "a string";
    case toml::node_type::integer:
        return "an integer";
    case toml::node_type::floating_point:
        return "a number";
    case toml::node_type::boolean:
        return "a boolean";
    case toml::node_type::date:
        return "a date";
    case toml::node_type::time:
        return "a time";
    case toml::node_type::date_time:
        return "a date-time";
    default:
        return "nothing";
    }
}

}  // namespace

// The key must be present, since its node is dereferenced for the message; callers return early on
// an absent key.
void ProjectTable::wrongType(std::string_view key, std::string_view expected)
{
    errorAt(key, "wrong-type",
            keyName(key) + " must be " + std::string(expected) + ", not " +
                std::string(typeName(*table_->get(key))));
}

std::optional<std::string> ProjectTable::text(std::string_view key)
{
    const toml::node* value = lookup(key);
    if (!value)
        return std::nullopt;
    // An empty string is a value like any other, distinct from an absent key.
    if (auto s = value->as_string())
        return s->get();
    wrongType(key, "a string");
    return std::nullopt;
}

std::string ProjectTable::text(std::string_view key, std::string_view fallback)
{
    // The fallback also stands in for a value of the wrong type, once that has been reported.
    return text(key).value_or(std::string(fallback));
}

std::optional<bool> ProjectTable::flag(std::string_view key)
{
    const toml::node* value = lookup(key);
    if (!value)
        return std::nullopt;
    if (auto b = value->as_boolean())
        return b->get();
    wrongType(key, "true or false");
    return std::nullopt;
}

bool ProjectTable::flag(std::string_view key, bool fallback)
{
    return flag(key).value_or(fallback);
}

std::optional<int64_t> ProjectTable::integer(std::string_view key, int64_t min, int64_t max)
{
    const toml::node* value = lookup(key);
    if (!value)
        return std::nullopt;
    auto i = value->as_integer();
    if (!i) {
        wrongType(key, "an integer");
        return std::nullopt;
    }
    // Both bounds are allowed values. A value outside them is refused, not clamped.
    if (i->get() < min || i->get() > max) {
        errorAt(key, "out-of-range",
                keyName(key) + " is " + std::to_string(i->get()) + "; allowed: " + std::to_string(min) +
                    " to " + std::to_string(max));
        return std::nullopt;
    }
    return i->get();
}

std::optional<double> ProjectTable::number(std::string_view key, double min, double max)
{
    const toml::node* value = lookup(key);
    if (!value)
        return std::nullopt;
    double result;
    // TOML keeps 2 and 2.0 as different types; both are accepted here.
    if (auto f = value->as_floating_point())
        result = f->get();
    else if (auto i = value->as_integer())
        result = static_cast<double>(i->get());
    else {
        wrongType(key, "a number");
        return std::nullopt;
    }
    // Written as a negation so that NaN, which TOML can express, is refused too: comparisons with
    // it are false.
    if (!(result >= min && result <= max)) {
        char range[96];
        std::snprintf(range, sizeof range, "; allowed: %g to %g", min, max);
        errorAt(key, "out-of-range", keyName(key) + " is out of range" + range);
        return std::nullopt;
    }
    return result;
}

std::vector<std::string> ProjectTable::texts(std::string_view key, size_t maxCount)
{
    const toml::node* value = lookup(key);
    std::vector<std::string> result;
    if (!value)
        return result;
    if (auto s = value->as_string()) {
        result.push_back(s->get());
        return result;
    }
    auto array = value->as_array();
    if (!array) {
        wrongType(key, "a string or an array of strings");
        return result;
    }
    // Too many entries give an empty list, not the first maxCount of them.
    if (array->size() > maxCount) {
        errorAt(key, "too-many",
                keyName(key) + " has " + std::to_string(array->size()) + " entries; at most " +
                    std::to_string(maxCount) + " are allowed");
        return result;
    }
    // A wrong entry is reported at its own position and left out, while the strings around it are
    // kept.
    for (const toml::node& element : *array) {
        if (auto s = element.as_string())
            result.push_back(s->get());
        else
            diagnostics_->error(positionOf(element.source(), file_), "wrong-type",
                                keyName(key) + " entries must be strings, not " +
                                    std::string(typeName(element)));
    }
    return result;
}

std::optional<uint32_t> ProjectTable::colour(std::string_view key)
{
    auto value = text(key);
    if (!value)
        return std::nullopt;
    unsigned red, green, blue;
    char tail;
    // A fourth conversion would mean text after the last digit pair. The character check is needed
    // as well, because %x accepts signs and blanks: "#+1+2+3" has seven characters and yields
    // three numbers.
    if (value->size() != 7 || std::sscanf(value->c_str(), "#%2x%2x%2x%c", &red, &green, &blue, &tail) != 3 ||
        value->find_first_not_of("#0123456789abcdefABCDEF") != std::string::npos) {
        errorAt(key, "bad-format",
                keyName(key) + " must be a colour written \"#RRGGBB\", not \"" + *value + "\"");
        return std::nullopt;
    }
    // Red goes into the lowest byte: "#FF8000" becomes 0x000080FF.
    return red | (green << 8) | (blue << 16);
}

std::optional<CalendarDate> ProjectTable::date(std::string_view key)
{
    const toml::node* value = lookup(key);
    if (!value)
        return std::nullopt;
    // The hour starts at -1 and stays so unless setTime() runs, which marks a plain date as having
    // no time of day.
    CalendarDate result;
    auto setDate = [&](const toml::date& d) {
        result.year = d.year;
        result.month = d.month;
        result.day = d.day;
    };
    auto setTime = [&](const toml::time& t) {
        result.hour = t.hour;
        result.minute = t.minute;
        result.second = t.second;
    };
    if (auto d = value->as_date()) {
        setDate(d->get());
        return result;
    }
    if (auto dt = value->as_date_time()) {
        // Z is an offset of 0 minutes and passes, as does a date-time without an offset. Others,
        // such as +02:00, are refused rather than converted.
        if (dt->get().offset && dt->get().offset->minutes != 0) {
            errorAt(key, "bad-format",
                    keyName(key) + " must be given in UTC (offset Z) or without an offset");
            return std::nullopt;
        }
        setDate(dt->get().date);
        setTime(dt->get().time);
        return result;
    }
    wrongType(key, "a date (1997-07-16) or a date and time (1997-07-16T19:20:30)");
    return std::nullopt;
}

std::optional<ProjectTable> ProjectTable::table(std::string_view key)
{
    const toml::node* value = lookup(key);
    if (!value)
        return std::nullopt;
    // The child starts with no known keys, and finish() on this table does not look inside it.
    if (auto t = value->as_table())
        return ProjectTable(*t, childLabel(key), file_, *diagnostics_);
    wrongType(key, "a table");
    return std::nullopt;
}

ProjectTable ProjectTable::section(std::string_view key)
{
    static const toml::table kEmpty;
    if (auto found = table(key))
        return *found;
    return ProjectTable(kEmpty, childLabel(key), file_, *diagnostics_);
}

std::string ProjectTable::childLabel(std::string_view key) const
{
    // From the root, "ui" gives "[ui]"; below "[ui]", "x" gives "[ui.x]", the closing bracket
    // being cut off first; below "[[files]] #2" it gives "[[files]] #2 x".
    if (label_.empty())
        return std::string(1, '[').append(key).append(1, ']');
    if (label_.rfind("[[", 0) == 0)
        return label_ + " " + std::string(key);
    return label_.substr(0, label_.size() - 1) + "." + std::string(key) + "]";
}

std::vector<ProjectTable> ProjectTable::tables(std::string_view key, size_t maxCount)
{
    const toml::node* value = lookup(key);
    std::vector<ProjectTable> result;
    if (!value)
        return result;
    auto array = value->as_array();
    // This also guarantees that as_table() in the loop below is not null.
    if (!array || !array->is_array_of_tables()) {
        wrongType(key, "an array of tables ([[" + std::string(key) + "]])");
        return result;
    }
    if (array->size() > maxCount) {
        errorAt(key, "too-many",
                "[[" + std::string(key) + "]] has " + std::to_string(array->size()) + " entries; at most " +
                    std::to_string(maxCount) + " are allowed");
        return result;
    }
    // Entries are numbered from 1 in messages, so the first is "#1".
    size_t index = 0;
    for (const toml::node& element : *array)
        result.emplace_back(*element.as_table(), "[[" + std::string(key) + "]] #" + std::to_string(++index),
                            file_, *diagnostics_);
    return result;
}

std::vector<std::pair<std::string, const toml::node*>> ProjectTable::entries()
{
    std::vector<std::pair<std::string, const toml::node*>> result;
    for (auto&& [key, value] : *table_) {
        // With each key marked as known, finish() has nothing to report for a table read this way.
        lookup(key.str());
        // The node pointers lead into the parsed tree and are valid only as long as it lives.
        result.emplace_back(std::string(key.str()), &value);
    }
    return result;
}

void ProjectTable::finish()
{
    for (auto&& [key, value] : *table_) {
        if (std::find(known_.begin(), known_.end(), key.str()) != known_.end())
            continue;
        std::string message = "unknown key '" + std::string(key.str()) + "'";
        if (!label_.empty())
            message += " in " + label_;
        std::string suggestion = closestMatch(key.str(), known_);
        if (!suggestion.empty())
            message += "; did you mean '" + suggestion + "'?";
        // Sorts a copy, leaving known_ in the order the keys were asked for.
        std::vector<std::string> allowed = known_;
        std::sort(allowed.begin(), allowed.end());
        message += " Allowed keys:";
        for (const std::string& name : allowed)
            message += " " + name;
        // Points at the key itself, whereas where() points at its value.
        diagnostics_->error(positionOf(key.source(), file_), "unknown-key", message);
    }
}
