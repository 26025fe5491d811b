/*
 * Tests the language packs that ship and, with small fixture packs, the checks that judge them.
 * Each shipped pack is loaded from LANGUAGES_DIR and compared with the English one, which in turn
 * is compared with the engine's own list of strings, so an error in English would spread to the
 * demands on the others. The fixtures contain deliberate mistakes and pin down the exact wording
 * of the reported problems. A new pack file needs a row in shippedPacks, or the directory test
 * fails.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/languages/LanguagePack.h"
#include "tests/unit/languages/PackCheck.h"

namespace {

using Problems = std::vector<std::string>;

// A pack that cannot be loaded marks the test as failed but does not stop it; the caller carries
// on with an empty pack, so further failures may follow from the same cause.
LanguagePack load(const std::string& path)
{
    std::string error;
    std::optional<LanguagePack> pack = loadLanguagePack(path, error);
    if (!pack) {
        ADD_FAILURE() << path << ": " << error;
        return {};
    }
    return *pack;
}

std::string shipped(const std::string& file)
{
    return std::string(LANGUAGES_DIR) + "/" + file;
}

std::string fixture(const std::string& file)
{
    return std::string(FIXTURES_DIR) + "/" + file;
}

// PrintTo makes a failing case show its file name instead of the raw bytes of the struct.
struct ShippedPack {
    const char* file;
    const char* name;

    friend void PrintTo(const ShippedPack& pack, std::ostream* out) { *out << pack.file; }
};

// The names are the languages' own names: the language page preselects the
// entry that begins with the native name of the user's language.
const ShippedPack shippedPacks[] = {
    {"english.toml", "English"},
    {"german.toml", "Deutsch"},
    {"french.toml", "Français"},
    {"spanish.toml", "Español"},
    {"italian.toml", "Italiano"},
    {"portuguese-brazil.toml", "Português (Brasil)"},
    {"dutch.toml", "Nederlands"},
    {"polish.toml", "Polski"},
    {"russian.toml", "Русский"},
    {"japanese.toml", "日本語"},
    {"chinese-simplified.toml", "中文(简体)"},
};

class ShippedPackTest : public testing::TestWithParam<ShippedPack> {};

// English is also a row of the table and is then compared with itself, which leaves its name as
// the only real check.
TEST_P(ShippedPackTest, MatchesEnglish)
{
    LanguagePack pack = load(shipped(GetParam().file));
    EXPECT_EQ(pack.name, GetParam().name);
    EXPECT_EQ(differencesFromReference(pack, load(shipped("english.toml"))), Problems());
}

// Buttons that share a window: Next or Install with Cancel and Browse on the
// folder pages, the licence buttons, the message-box buttons, the must-uninstall
// page's buttons.
const std::vector<int> buttonGroups[] = {
    {48, 49, 52}, {90, 49, 52}, {45, 46}, {79, 80, 49, 100}, {104, 49},
};

TEST_P(ShippedPackTest, ButtonsOfOneWindowHaveDistinctAccessKeys)
{
    LanguagePack pack = load(shipped(GetParam().file));
    for (const std::vector<int>& group : buttonGroups) {
        std::set<std::string> keys;
        for (int number : group) {
            // A number absent from the pack yields an empty text here, hence no key and no
            // failure; missing strings are reported by MatchesEnglish.
            std::string key = accessKey(pack.strings[number]);
            // Captions without an access key are passed over first, so several of them may share a
            // window. For the rest, insert reports false when an earlier button of the group
            // already took the key.
            EXPECT_TRUE(key.empty() || keys.insert(key).second)
                << "string " << number << " repeats key " << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedPackTest, testing::ValuesIn(shippedPacks),
                         [](const testing::TestParamInfo<ShippedPack>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "portuguese-brazil.toml" loses its extension and becomes
                             // "portuguese_brazil".
                             std::string name = std::filesystem::path(info.param.file).stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(ShippedPacks, EnglishHoldsEveryNumberOfTheEngine)
{
    EXPECT_EQ(differencesFromEngine(load(shipped("english.toml"))), Problems());
}

TEST(ShippedPacks, EveryPackFileIsCheckedAndNamedOnce)
{
    std::set<std::string> files, names;
    for (const auto& entry : std::filesystem::directory_iterator(LANGUAGES_DIR)) {
        if (entry.path().extension() != ".toml")
            continue;
        files.insert(entry.path().filename().string());
        LanguagePack pack = load(entry.path().string());
        EXPECT_FALSE(pack.name.empty()) << entry.path();
        EXPECT_TRUE(names.insert(pack.name).second) << "name used twice: " << pack.name;
    }
    std::set<std::string> listed;
    for (const ShippedPack& pack : shippedPacks)
        listed.insert(pack.file);
    // Comparing whole sets catches both a pack file without a row in the table and a row whose
    // file is gone.
    EXPECT_EQ(files, listed);
}

TEST(PackCheck, FindsEveryDifferenceFromTheReference)
{
    // The order is part of the expectation: problems of the reference's numbers come first,
    // ascending, then the numbers only the pack has. String 19 has the right conversions in the
    // wrong order, which counts as a difference.
    EXPECT_EQ(differencesFromReference(load(fixture("broken.toml")), load(fixture("reference.toml"))),
              Problems({
                  "string 1 has placeholders none instead of <product> x1",
                  "string 19 has conversions %s%s%c instead of %s%c%s",
                  "string 63 is not empty",
                  "string 105 is missing",
                  "string 200 is not used by the engine",
              }));
}

TEST(PackCheck, FindsEveryDifferenceFromTheEngine)
{
    Problems problems = differencesFromEngine(load(fixture("engine-mismatch.toml")));
    // Looks for single messages instead of comparing the whole list, so the fixture may cause
    // other problems as well.
    auto reports = [&](const std::string& problem) {
        return std::find(problems.begin(), problems.end(), problem) != problems.end();
    };
    EXPECT_TRUE(reports("string 0 is missing"));
    EXPECT_TRUE(reports("string 106 is missing"));
    EXPECT_TRUE(reports("string 19 has conversions %s%s%s but the engine fills %s%c%s"));
    EXPECT_TRUE(reports("string 63 is not empty"));
    EXPECT_TRUE(reports("string 77 lacks <file>"));
    EXPECT_TRUE(reports("string 78 is not used by the engine"));
    // A string with wrong conversions is present, so it must not be reported as missing too.
    EXPECT_FALSE(reports("string 19 is missing"));
}

TEST(PackCheck, ComparesPlaceholdersIgnoringCase)
{
    LanguagePack reference{"Reference", {{1, "Welcome to <product>."}}};
    LanguagePack shouting{"Shouting", {{1, "WELCOME TO <PRODUCT>."}}};
    // The count matters as well as the presence: two uses against one are a difference.
    LanguagePack twice{"Twice", {{1, "<product>: welcome to <product>."}}};
    EXPECT_EQ(differencesFromReference(shouting, reference), Problems());
    EXPECT_EQ(differencesFromReference(twice, reference),
              Problems({"string 1 has placeholders <product> x2 instead of <product> x1"}));
}

TEST(PackCheck, FindsTheAccessKeyOfACaption)
{
    EXPECT_EQ(accessKey("&Next >"), "n");
    // The doubled ampersand is skipped as a pair, so the search goes on to the one before "x".
    EXPECT_EQ(accessKey("Save && E&xit"), "x");
    // The key is a whole two-byte UTF-8 character and keeps its case, since only ASCII letters are
    // lowered.
    EXPECT_EQ(accessKey("&Далее >"), "Д");
    EXPECT_EQ(accessKey("Cancel"), "");
}

struct ConversionCase {
    const char* text;
    std::vector<std::string> conversions;
};

TEST(PackCheck, ListsPrintfConversionsInOrder)
{
    // In "50% off" the space is read as a flag, but "o" is no conversion type, so the bare "%" is
    // listed. In "%02X" the 0 is a flag and the 2 a width.
    const ConversionCase cases[] = {
        {"No arguments.", {}}, {"%s needs %s on drive %c:", {"%s", "%s", "%c"}},
        {"100%% sure", {}},    {"Code %d, size %I64d, mark %02X", {"%d", "%I64d", "%02X"}},
        {"50% off", {"%"}},    {"ends in %", {"%"}},
    };
    for (const ConversionCase& c : cases)
        EXPECT_EQ(printfConversions(c.text), c.conversions) << c.text;
}

TEST(LanguagePackFile, RefusesAKeyThatIsNotAStringNumber)
{
    std::string error;
    EXPECT_FALSE(loadLanguagePack(fixture("bad-key.toml"), error));
    // Finding the key in the message proves that it was the cause, not some other fault in the
    // fixture.
    EXPECT_NE(error.find("\"07\""), std::string::npos) << error;
}

TEST(LanguagePackFile, RefusesAMissingFile)
{
    std::string error;
    EXPECT_FALSE(loadLanguagePack(fixture("no-such-pack.toml"), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
