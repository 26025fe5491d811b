/*
 * Helpers shared by the section readers: they load files named in the project, keep path
 * references for a later check, set flag bits and convert dates and texts. Bad input is reported
 * against its key, and the caller then gets nullopt, a shorter list or an empty string, so reading
 * can go on and gather further errors. The paths of the files read are added to plan.assets.
 */
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

#include <fstream>
#include <iterator>
#include <system_error>

std::optional<format::Bytes> LoadContext::readAsset(ProjectTable& table, std::string_view key,
                                                    uint64_t maxSize)
{
    // An absent key ends here without an error; a value of the wrong type has been reported by
    // text().
    auto name = table.text(key);
    if (!name)
        return std::nullopt;
    // An absolute name replaces projectDir here, as operator/ does for paths.
    std::filesystem::path path = projectDir / *name;
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        table.errorAt(key, "missing-file", table.keyName(key) + ": no file \"" + *name + "\"");
        return std::nullopt;
    }
    // Checked before the read, so that an oversized file is not loaded into memory.
    if (size > maxSize) {
        table.errorAt(key, "too-large",
                      table.keyName(key) + ": \"" + *name + "\" has " + std::to_string(size) +
                          " bytes; at most " + std::to_string(maxSize) + " are allowed");
        return std::nullopt;
    }
    plan.assets.push_back(path);
    std::ifstream in(path, std::ios::binary);
    format::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        table.errorAt(key, "unreadable-file", table.keyName(key) + ": cannot read \"" + *name + "\"");
        return std::nullopt;
    }
    return bytes;
}

std::vector<format::Bytes> LoadContext::readAssets(ProjectTable& table, std::string_view key, size_t maxCount)
{
    std::vector<format::Bytes> result;
    for (const std::string& name : table.texts(key, maxCount)) {
        std::filesystem::path path = projectDir / name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            table.errorAt(key, "missing-file", table.keyName(key) + ": no file \"" + name + "\"");
            // The other entries are still read. The result can therefore be shorter than the list,
            // and its positions need not match the entries.
            continue;
        }
        plan.assets.push_back(path);
        result.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return result;
}

void LoadContext::refer(ProjectTable& table, std::string_view key, const std::string& text)
{
    // The position and key name are stored with the text, so the later check can report it without
    // this table.
    if (!text.empty())
        references.push_back({table.where(key), table.keyName(key), text});
}

void setFlag(BuildPlan& plan, FlagWord word, uint64_t mask, bool on)
{
    if (word == FlagWord::Product) {
        plan.script.productFlags = on ? plan.script.productFlags | mask : plan.script.productFlags & ~mask;
    } else {
        // Archive masks must fit in 32 bits; higher bits are dropped by the cast.
        const uint32_t archiveMask = static_cast<uint32_t>(mask);
        plan.archiveFlags = on ? plan.archiveFlags | archiveMask : plan.archiveFlags & ~archiveMask;
    }
}

void applyFlagSwitches(ProjectTable& table, const std::vector<FlagSwitch>& switches, BuildPlan& plan)
{
    for (const FlagSwitch& entry : switches) {
        // The default is the value of the key, not of the bit: an absent inverted key with
        // byDefault true clears the bit.
        bool value = table.flag(entry.key, entry.byDefault);
        setFlag(plan, entry.word, entry.mask, entry.inverted ? !value : value);
    }
}

void readNarrowTexts(ProjectTable& table, const std::vector<NarrowTextKey>& keys, format::Script& script)
{
    // An absent key still overwrites its field, with the marked form of an empty text.
    for (const NarrowTextKey& entry : keys)
        script.*entry.field = markedNarrow(table.text(entry.key, ""));
}

CalendarDate calendarFromUnix(int64_t seconds)
{
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so times before 1970 need a step back: -1 gives day 0 and
    // rest -1, corrected to day -1 and rest 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from a day count (proleptic Gregorian calendar).
    days += 719468;
    // Day 0 is now 1 March of year 0, which puts the leap day at the end of a year. An era is 400
    // years, or 146097 days.
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t dayOfEra = days - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. For Unix time 0, dayOfEra is 135080, yearOfEra 369, dayOfYear
    // 306 and monthIndex 10, which gives 1 January; the year is 369 + 1600 + 1 = 1970, since
    // January belongs to the next calendar year.
    int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    date.month = static_cast<int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    date.year = static_cast<int32_t>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    date.hour = static_cast<int32_t>(rest / 3600);
    date.minute = static_cast<int32_t>(rest / 60 % 60);
    date.second = static_cast<int32_t>(rest % 60);
    return date;
}

format::DateFields dateFields(const CalendarDate& date)
{
    format::DateFields fields;
    fields.year = date.year;
    fields.month = date.month;
    fields.day = date.day;
    fields.hour = date.hour;
    // Hour -1 marks a date without a time of day and is passed on, with minute and second forced
    // to 0.
    fields.minute = date.hour < 0 ? 0 : date.minute;
    fields.second = date.hour < 0 ? 0 : date.second;
    return fields;
}

std::string codePage1252Text(ProjectTable& table, std::string_view key, const std::string& text)
{
    if (auto converted = toCodePage1252(text))
        return *converted;
    table.errorAt(key, "code-page",
                  table.keyName(key) + " holds characters that code page 1252 cannot represent; only "
                                       "Western European characters are allowed here");
    return {};
}
