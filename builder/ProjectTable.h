#pragma once
// Typed, checked access to one table of a project file. Every key the
// builder asks for becomes a known key of the table; finish() reports the
// keys nobody asked for, with the closest known key as a suggestion.
#include "builder/Diagnostics.h"

#include <toml++/toml.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CalendarDate {
    int32_t year = 0, month = 0, day = 0;
    int32_t hour = -1, minute = 0, second = 0;  // hour -1: no time of day
};

template <typename T>
struct Named {
    std::string_view name;
    T value;
};

class ProjectTable {
public:
    // label names the table in messages, e.g. "[install]" or "[[files]] #2".
    ProjectTable(const toml::table& table, std::string label, const std::string& file,
                 Diagnostics& diagnostics);

    std::optional<std::string> text(std::string_view key);
    std::string text(std::string_view key, std::string_view fallback);
    std::optional<bool> flag(std::string_view key);
    bool flag(std::string_view key, bool fallback);
    std::optional<int64_t> integer(std::string_view key, int64_t min, int64_t max);
    std::optional<double> number(std::string_view key, double min, double max);
    // A string or an array of strings.
    std::vector<std::string> texts(std::string_view key, size_t maxCount);
    // A colour written "#RRGGBB", returned as a Windows COLORREF (0x00BBGGRR).
    std::optional<uint32_t> colour(std::string_view key);
    // A TOML date, date-time or local date-time (a date alone has no time of day).
    std::optional<CalendarDate> date(std::string_view key);
    // A raw TOML node of any type, for keys that take several forms.
    const toml::node* node(std::string_view key);

    template <typename T>
    std::optional<T> choice(std::string_view key, const std::vector<Named<T>>& names)
    {
        auto name = text(key);
        if (!name)
            return std::nullopt;
        for (const auto& entry : names)
            if (entry.name == *name)
                return entry.value;
        errorAt(key, "bad-choice",
                "'" + *name + "' is not a valid value of " + keyName(key) + suggestion(*name, names) +
                    "; allowed: " + listNames(names));
        return std::nullopt;
    }

    // An array of names from a fixed set, combined into a bit mask.
    template <typename T>
    std::optional<T> nameSet(std::string_view key, const std::vector<Named<T>>& names)
    {
        auto list = texts(key, names.size() * 4);
        if (!node(key))
            return std::nullopt;
        T mask{};
        for (const std::string& name : list) {
            bool found = false;
            for (const auto& entry : names)
                if (entry.name == name) {
                    mask = static_cast<T>(mask | entry.value);
                    found = true;
                }
            if (!found)
                errorAt(key, "bad-choice",
                        "'" + name + "' is not a valid entry of " + keyName(key) + suggestion(name, names) +
                            "; allowed: " + listNames(names));
        }
        return mask;
    }

    std::optional<ProjectTable> table(std::string_view key);
    // The sub-table, or an empty stand-in when the file has none.
    ProjectTable section(std::string_view key);
    // An array of tables ([[key]]); more than maxCount entries is an error.
    std::vector<ProjectTable> tables(std::string_view key, size_t maxCount);
    // Every key of this table in file order, each counted as known.
    std::vector<std::pair<std::string, const toml::node*>> entries();

    // Reports keys that were never asked for.
    void finish();

    SourcePosition where(std::string_view key) const;
    SourcePosition where() const;
    void errorAt(std::string_view key, std::string_view code, std::string_view message);
    void error(std::string_view code, std::string_view message);
    void warningAt(std::string_view key, std::string_view code, std::string_view message);
    Diagnostics& diagnostics() const { return *diagnostics_; }
    std::string keyName(std::string_view key) const;
    const std::string& label() const { return label_; }

private:
    const toml::node* lookup(std::string_view key);
    void wrongType(std::string_view key, std::string_view expected);
    std::string childLabel(std::string_view key) const;

    // "; did you mean "font"?" for a near miss, else "".
    template <typename T>
    static std::string suggestion(const std::string& word, const std::vector<Named<T>>& names)
    {
        std::vector<std::string> candidates;
        for (const auto& entry : names)
            candidates.emplace_back(entry.name);
        std::string closest = closestMatch(word, candidates);
        return closest.empty() ? std::string() : "; did you mean \"" + closest + "\"?";
    }

    template <typename T>
    static std::string listNames(const std::vector<Named<T>>& names)
    {
        std::string list;
        for (const auto& entry : names) {
            if (!list.empty())
                list += ", ";
            list += '"';
            list += entry.name;
            list += '"';
        }
        return list;
    }

    const toml::table* table_;
    std::string label_;
    std::string file_;
    Diagnostics* diagnostics_;
    std::vector<std::string> known_;
};

SourcePosition positionOf(const toml::source_region& region, const std::string& file);
