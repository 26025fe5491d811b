// [ui]: languages and strings, pages, background window, progress and summary.
#include "builder/LanguagePacks.h"
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

#include "format/Codes.h"
#include "format/ProductFlags.h"

#include <algorithm>
#include <charconv>

namespace {

// The numbers are what the script stores; the words are what the project file may say.
const std::vector<Named<int32_t>> kLayouts = {{"plain", 0}, {"side-bitmap", 1}, {"banner", 2}};
// The place in this list is the index into the script's pageLayouts, so reordering it would give
// layouts to the wrong pages.
const std::vector<std::string_view> kLayoutPages = {"greeting",  "language",   "licence",  "readme",
                                                    "directory", "start_menu", "progress", "summary"};
const std::vector<Named<uint8_t>> kTextPositions = {
    {"none", 0},        {"top-left", 1},      {"top-center", 2},   {"top-right", 3},
    {"bottom-left", 4}, {"bottom-center", 5}, {"bottom-right", 6},
};

// Entries that end in a second true have a flag that says the opposite of the key, as greeting
// does with NoGreeting.
const std::vector<FlagSwitch> kUiSwitches = {
    {"greeting", FlagWord::Product, format::product_flag::NoGreeting, true, true},
    {"licence_copies", FlagWord::Product, format::product_flag::CopyLicences, false},
    {"readme_copies", FlagWord::Product, format::product_flag::CopyReadmes, false},
    {"button_images", FlagWord::Archive, format::product_flag2::ButtonImages, false},
    {"window_icons", FlagWord::Product, format::product_flag::IconOnEveryPage, false},
    {"title_follows_language", FlagWord::Product, format::product_flag::FixedTitleOnLanguagePage, true, true},
};

// The printf conversions of a text in order ("sd" for "%s ... %d"); the
// engine fills them in, so a replacement text must keep them.
std::string conversions(const std::string& text)
{
    std::string found;
    // Stops one short of the end, so a percent sign in last place is ignored.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%') {
            // A doubled percent is literal text and is skipped as a pair: "100%% of %d" gives "d".
            if (text[i + 1] != '%')
                found += text[i + 1];
            ++i;
        }
    return found;
}

// Turns the letters into words for an error message: "sd" becomes "%s, %d".
std::string listConversions(const std::string& letters)
{
    if (letters.empty())
        return "no %-conversions (write a literal percent sign as %%)";
    std::string list;
    for (char c : letters)
        list += (list.empty() ? "%" : ", %") + std::string(1, c);
    return list;
}

// Works in two stages. First it copies a string table for each language and lays the project's
// replacements over it; then, if nothing was wrong, it writes all tables into the script as one
// array. The script is not touched before that second stage.
void readLanguages(ProjectTable& ui, LoadContext& context)
{
    format::Script& script = context.plan.script;
    std::vector<std::string> names = ui.texts("languages", format::kMaxLanguages);
    // A missing key means English alone, while a list that is there but empty is an error.
    if (!ui.node("languages"))
        names = {"English"};
    if (names.empty())
        ui.errorAt("languages", "missing-key", "[ui] languages must name at least one language");

    std::vector<std::map<int32_t, std::string>> tables;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Looks only at the names before this one, so the first use is accepted and each repeat is
        // reported.
        if (std::find(names.begin(), names.begin() + i, name) != names.begin() + i) {
            ui.errorAt("languages", "duplicate", "[ui] languages names \"" + name + "\" twice");
            continue;
        }
        const LanguagePack* pack = findLanguagePack(name);
        if (!pack) {
            std::string known;
            for (const LanguagePack& p : builtInLanguagePacks())
                known += (known.empty() ? "\"" : ", \"") + p.name + "\"";
            const LanguagePack* closest = closestLanguagePack(name);
            ui.errorAt("languages", "unknown-language",
                       "unknown language \"" + name + "\"" +
                           (closest ? "; did you mean \"" + closest->name + "\"?" : "") +
                           " Available: " + known);
            continue;
        }
        // This is a copy, so the replacements below leave the built-in pack as it is.
        tables.push_back(pack->strings);
    }

    // Single strings replaced by the project: [ui.strings.<language>] 12 = "...".
    ProjectTable overrides = ui.section("strings");
    for (auto& [language, node] : overrides.entries()) {
        auto position = std::find(names.begin(), names.end(), language);
        auto table = overrides.table(language);
        // A refused language adds no table, and then positions in names no longer match those in
        // tables. Replacements are skipped in that case, as they could land in another language.
        if (!table || tables.size() != names.size())
            continue;
        if (position == names.end()) {
            table->error("unknown-language", "[ui.strings." + language +
                                                 "] names a language that [ui] languages does not select");
            continue;
        }
        auto& strings = tables[position - names.begin()];
        for (auto& [key, value] : table->entries()) {
            int32_t number = -1;
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
            // The whole key must be digits: "12a" stops early, "-1" is read but is out of range,
            // and too large a number sets ec.
            if (ec != std::errc{} || end != key.data() + key.size() || number < 0 ||
                number >= format::kMaxStringsPerLanguage) {
                table->errorAt(key, "bad-format",
                               "string number '" + key + "' in " + table->label() +
                                   " must be a whole number from 0 to 9999");
                continue;
            }
            auto text = table->text(key);
            if (!text)
                continue;
            // Asks every pack, not just the selected ones. An unknown number only gets a warning
            // and its text is still stored.
            bool defined = std::any_of(builtInLanguagePacks().begin(), builtInLanguagePacks().end(),
                                       [&](const LanguagePack& p) { return p.strings.count(number) != 0; });
            if (!defined)
                table->warningAt(key, "unknown-string",
                                 "string " + key + " in " + table->label() +
                                     " is a number no language pack defines; the engine never shows it");
            // Taken from this language's own table. If the pack lacks the number the original is
            // empty, so the new text may hold no conversions.
            std::string original = strings.count(number) ? strings[number] : "";
            // The order counts too: "%d of %s" cannot replace "%s of %d", because "ds" is not
            // "sd".
            if (conversions(*text) != conversions(original))
                table->errorAt(key, "bad-format",
                               "string " + key + " in " + table->label() + " must hold " +
                                   listConversions(conversions(original)) + " like the text it replaces");
            strings[number] = *text;
        }
        table->finish();
    }
    // After any error so far, the language part of the script stays as it was.
    if (!context.diagnostics.ok() || tables.empty())
        return;

    // Every language gets every number; a number a pack lacks takes the
    // English text, which is the engine's fallback language.
    int32_t count = 0;
    // The map is sorted, so its last key is its highest number. With 120 in one table and 95 in
    // another, count is 121.
    for (const auto& strings : tables)
        if (!strings.empty())
            count = std::max(count, strings.rbegin()->first + 1);
    const LanguagePack* english = findLanguagePack("English");
    script.languageNames.clear();
    for (const std::string& name : names)
        script.languageNames.push_back(toUtf16(name));
    script.stringsPerLanguage = count;
    // The array has one row for each number and one column for each language: with three
    // languages, string 5 of the second one is at 5 * 3 + 1 = 16.
    script.localisedStrings.assign(static_cast<size_t>(count) * names.size(), {});
    for (int32_t number = 0; number < count; ++number)
        for (size_t language = 0; language < tables.size(); ++language) {
            std::string text;
            // A replacement with an empty text is found here as well, so a project can blank a
            // string without getting the English one. A number that neither table has stays empty.
            if (auto found = tables[language].find(number); found != tables[language].end())
                text = found->second;
            else if (english && english->strings.count(number))
                text = english->strings.at(number);
            script.localisedStrings[number * names.size() + language] = toUtf16(text);
        }
}

void readLayouts(ProjectTable& ui, LoadContext& context)
{
    ProjectTable layouts = ui.section("layouts");
    // A page that the project does not mention gets 1, the side bitmap.
    for (size_t i = 0; i < kLayoutPages.size(); ++i)
        context.plan.script.pageLayouts[i] = layouts.choice(kLayoutPages[i], kLayouts).value_or(1);
    layouts.finish();
}

void readBackground(ProjectTable& ui, LoadContext& context)
{
    format::Script& script = context.plan.script;
    ProjectTable background = ui.section("background");
    applyFlagSwitches(
        background,
        {{"show", FlagWord::Product, format::product_flag::NoBackgroundWindow, true, true},
         {"full_screen", FlagWord::Product, format::product_flag::FullScreenBackground, false},
         {"save_for_uninstaller", FlagWord::Product, format::product_flag::SaveBackgroundBitmap, false}},
        context.plan);
    // The taskbar text and the font lists are stored as marked narrow text, but the title and the
    // footer text as UTF-16.
    script.taskbarText = markedNarrow(background.text("taskbar_text", ""));
    script.displayTitle = toUtf16(background.text("title", ""));
    script.titleSize = background.number("title_size", 0.1, 100).value_or(1.0);
    script.titleColor = background.colour("title_color").value_or(0xFFFEF7);
    script.titleShadow = static_cast<uint8_t>(background.integer("title_shadow", 0, 255).value_or(1));
    script.titlePosition = background.choice("title_position", kTextPositions).value_or(1);
    script.titleFont =
        markedNarrow(background.text("title_font", "Cambria Bold Italic, Times New Roman Bold Italic"));
    script.topColor = background.colour("top_color").value_or(0x8A3A1E);
    script.bottomColor = background.colour("bottom_color").value_or(0x000000);
    // Must stay above bitmap_size, whose default depends on whether a bitmap was loaded.
    if (auto bitmap = context.readAsset(background, "bitmap", INT32_MAX))
        script.backgroundBitmap = std::move(*bitmap);
    // The default of -1 becomes 0xFFFFFFFF in the unsigned field, which no index from 0 to 255 can
    // equal.
    script.bitmapTpi = static_cast<uint32_t>(background.integer("transparent_index", -1, 255).value_or(-1));
    // Without a bitmap the default size is 0, with one it is 100.
    script.bitmapSize = static_cast<int32_t>(background.integer("bitmap_size", 0, format::kMaxBitmapSize)
                                                 .value_or(script.backgroundBitmap.empty() ? 0 : 100));
    script.stretchMode =
        background.choice<int32_t>("stretch", {{"stretch", 0}, {"fit", 1}, {"enlarge", 2}, {"tile", 3}})
            .value_or(2);

    ProjectTable footer = background.section("footer");
    script.copyrightPos = footer.choice("position", kTextPositions).value_or(0);
    script.copyrightColor = footer.colour("color").value_or(0xFEFCEC);
    script.copyrightSize = footer.number("size", 0.1, 100).value_or(1.0);
    script.copyrightText = toUtf16(footer.text("text", ""));
    script.copyrightFont =
        markedNarrow(footer.text("font", "Calibri Bold Italic, Verdana Bold Italic, Arial Bold Italic"));
    // A footer text without a position would stay at "none", so it goes to the bottom right. A
    // position that the project gives is kept, even "none".
    if (!footer.node("position") && footer.node("text"))
        script.copyrightPos = 6;
    footer.finish();
    background.finish();
}

void readProgress(ProjectTable& ui, LoadContext& context)
{
    format::Script& script = context.plan.script;
    ProjectTable progress = ui.section("progress");
    applyFlagSwitches(progress,
                      {{"show", FlagWord::Product, format::product_flag::ShowProgressPage, true},
                       {"cancel", FlagWord::Product, format::product_flag::NoProgressCancel, true, true},
                       {"fixed_status", FlagWord::Product, format::product_flag::NoPathsOnStatusLine, false}},
                      context.plan);
    // The two lists use separate bits, 1 to 3 and 8 to 24, so one number can hold both: left and
    // bottom give 1 | 16 = 17, and the default, centred both ways, is 27.
    const std::vector<Named<uint32_t>> horizontal = {
        {"unchanged", 0}, {"left", 1}, {"right", 2}, {"center", 3}};
    const std::vector<Named<uint32_t>> vertical = {
        {"unchanged", 0}, {"top", 8}, {"bottom", 16}, {"center", 24}};
    script.progressPlacement = progress.choice("horizontal", horizontal).value_or(3) |
                               progress.choice("vertical", vertical).value_or(24);
    // The upper limit must fit in 16 bits, or this cast would cut the time short.
    script.statusMinimumMs =
        static_cast<uint16_t>(progress.integer("hold_ms", 0, format::kMaxStatusTimeMs).value_or(0));
    progress.finish();
}

void readSummary(ProjectTable& ui, LoadContext& context)
{
    ProjectTable summary = ui.section("summary");
    // Each key is tied to its script field by a member pointer, so a further text needs only a new
    // line here.
    readNarrowTexts(summary,
                    {{"program", &format::Script::exitProgram},
                     {"document", &format::Script::exitDocument},
                     {"second_document", &format::Script::exitSecondDocument}},
                    context.plan.script);
    applyFlagSwitches(
        summary,
        {{"program_ticked", FlagWord::Archive, format::product_flag2::RunProgramTicked, false},
         {"document_ticked", FlagWord::Archive, format::product_flag2::OpenDocumentTicked, false},
         {"second_document_ticked", FlagWord::Archive, format::product_flag2::OpenSecondDocumentTicked,
          false},
         {"view_log", FlagWord::Product, format::product_flag::OfferLog, false}},
        context.plan);
    summary.finish();
}

}  // namespace

// Reads the keys of [ui] itself and hands each subsection to its own reader. An error in the
// languages does not stop the others, so one run can report problems from every part.
void readUiSection(ProjectTable& root, LoadContext& context)
{
    format::Script& script = context.plan.script;
    ProjectTable ui = root.section("ui");
    readLanguages(ui, context);
    applyFlagSwitches(ui, kUiSwitches, context.plan);
    script.licenceTexts = context.readAssets(ui, "licences", format::kMaxDocumentTexts);
    script.readmeTexts = context.readAssets(ui, "readmes", format::kMaxDocumentTexts);
    script.bannerText = toUtf16(ui.text("banner_text", ""));
    script.sideBitmapFrame =
        ui.choice<uint8_t>("side_bitmap_frame", {{"none", 0}, {"sunken", 1}, {"border", 2}}).value_or(1);
    readLayouts(ui, context);
    readBackground(ui, context);
    readProgress(ui, context);
    readSummary(ui, context);
    // Comes last, once every key and subsection of [ui] has been asked for.
    ui.finish();
}
