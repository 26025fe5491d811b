/*
 * Checks that writeScript and readScript agree with each other, and that readScript stops with a
 * definite Code when a script breaks a rule. Most tests take minimalScript, change a field or two
 * and send it through decode or roundTrip, which supply a matching checksum. Tests that need
 * broken input write a valid script first and then alter its bytes. Where an optional field may be
 * left out, the written size is compared with that of the minimal script.
 */
#include "TestSupport.h"

#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/ScriptReader.h"
#include "format/ScriptWriter.h"

#include <gtest/gtest.h>

namespace format {
namespace {

using test::fullScript;
using test::minimalScript;

// The checksum is taken from the same bytes that are read, so even a damaged buffer passes the
// checksum test and fails at a later check.
Code decode(const Bytes& inflated, Script& script)
{
    return readScript(inflated, checksum(inflated), script);
}

// Drops the script that was read, for tests that look only at the result code.
Code decode(const Script& written)
{
    Script read;
    return decode(writeScript(written), read);
}

// A fatal ASSERT cannot be used in a function that returns a value, so after a failed read the
// caller still gets whatever was filled in.
Script roundTrip(const Script& written)
{
    Script read;
    EXPECT_EQ(decode(writeScript(written), read), Code::Ok);
    return read;
}

TEST(ScriptCodec, EveryFieldRoundTrips)
{
    const Script written = fullScript();
    EXPECT_EQ(roundTrip(written), written);
}

TEST(ScriptCodec, MinimalScriptRoundTrips)
{
    const Script written = minimalScript();
    EXPECT_EQ(roundTrip(written), written);
}

TEST(ScriptCodec, StringAreaIsStringByStringInEveryLanguage)
{
    Script s = minimalScript();
    s.languageNames = {u"English", u"Deutsch"};
    s.stringsPerLanguage = 3;
    // A text sits at string * languages + language: localisedString(2, 1) is entry 2 * 2 + 1 = 5,
    // "2d".
    s.localisedStrings = {u"0e", u"0d", u"1e", u"1d", u"2e", u"2d"};
    const Script read = roundTrip(s);
    EXPECT_EQ(read.localisedString(0, 1), u"0d");
    EXPECT_EQ(read.localisedString(1, 0), u"1e");
    EXPECT_EQ(read.localisedString(2, 1), u"2d");
    const Bytes bytes = writeScript(s);
    // The six texts follow the two names directly, in that order.
    ByteWriter expected;
    for (auto* text : {u"English", u"Deutsch", u"0e", u"0d", u"1e", u"1d", u"2e", u"2d"})
        expected.wtext(text);
    expected.u32(kScriptEndMarker);
    // The comparison below counts back from the end, so the fields before the names need not be
    // known. A shorter buffer would put the iterator before its beginning.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.data().begin(), expected.data().end(), bytes.end() - expected.size()));
}

TEST(ScriptCodec, CopyrightFieldIsOneByteWhenZero)
{
    Script withCopyright = minimalScript();
    withCopyright.copyrightPos = 1;
    withCopyright.copyrightText = u"(c)";
    Script without = minimalScript();
    without.copyrightColor = 5;  // not stored: position 0
    // The position byte is in both scripts. A non-zero position adds 4 bytes of colour, 8 of size,
    // 8 for three UTF-16 units with their terminator, and 1 for the empty font name: 21 in all.
    EXPECT_EQ(writeScript(withCopyright).size(), writeScript(minimalScript()).size() + 4 + 8 + 8 + 1);
    EXPECT_EQ(writeScript(without).size(), writeScript(minimalScript()).size());
    EXPECT_EQ(roundTrip(withCopyright), withCopyright);
    EXPECT_EQ(roundTrip(without).copyrightColor, 0u);
}

TEST(ScriptCodec, MasterProductOnlyWithBit16)
{
    Script s = minimalScript();
    s.masterUninstallKey = "Master";
    s.desktopFolderName = "Desk";
    // The terminator of the empty folder name is already in the minimal script, so "Desk" adds
    // just its 4 characters and the master key adds nothing.
    EXPECT_EQ(writeScript(s).size(), writeScript(minimalScript()).size() + 4);  // only "Desk"
    const Script read = roundTrip(s);
    EXPECT_EQ(read.masterUninstallKey, "");
    EXPECT_EQ(read.desktopFolderName, "Desk");  // field 42 follows field 40 directly

    s.productFlags |= product_flag::NeedsMasterProduct;
    EXPECT_EQ(roundTrip(s).masterUninstallKey, "Master");
}

TEST(ScriptCodec, UninstallerIconOnlyWithBit2)
{
    Script s = minimalScript();
    s.uninstallerIcon = {1, 2};
    // Without the flag the icon is dropped with no error, so whoever sets an icon must set the
    // flag too.
    EXPECT_TRUE(roundTrip(s).uninstallerIcon.empty());
    s.productFlags |= product_flag::KeepsUninstallRecord;
    EXPECT_EQ(roundTrip(s).uninstallerIcon, (Bytes{1, 2}));
}

TEST(ScriptCodec, LocalisedLineBreaksBecomeCrLf)
{
    Script s = minimalScript();
    s.stringsPerLanguage = 1;
    // A lone \n or \r and the pairs \n\r and \r\n each count as one break; the three characters
    // \r\n\r make two.
    s.localisedStrings = {u"a\nb\rc\n\rd\r\ne\r\n\rf"};
    EXPECT_EQ(roundTrip(s).localisedStrings[0], u"a\r\nb\r\nc\r\nd\r\ne\r\n\r\nf");
}

// The two end texts differ in a single character, so an entry that starts with the other list's
// text has to be read as data.
TEST(ScriptCodec, DeletionListEndsOnlyAtItsOwnSentinel)
{
    Script s = minimalScript();
    s.conditionalDeletions = {{"~~THE~END~~", 1, "v", 2}};  // the other list's end text
    s.programsToClose = {{"~~THE END~~", "t", "p", 1, 1}};  // and the reverse
    const Script read = roundTrip(s);
    EXPECT_EQ(read.conditionalDeletions, s.conditionalDeletions);
    EXPECT_EQ(read.programsToClose, s.programsToClose);
}

TEST(ScriptCodec, ListLimitsAcceptTheLastAllowedEntry)
{
    Script s = minimalScript();
    s.conditionalDeletions.resize(1001, {"x", 0, "", 0});
    s.programsToClose.resize(1000, {"c", "", "", 0, 0});
    s.fileAssociations.resize(1000);
    s.shortcuts.resize(1000);
    s.uninstallValues.resize(1000);
    s.licenceTexts.resize(20);
    s.readmeTexts.resize(20);
    s.languageNames.resize(200, u"L");
    // 200 languages with 50 strings each make 10000 texts; the second script below reaches 10000
    // with one language.
    s.stringsPerLanguage = 10000 / 200;
    s.localisedStrings.resize(50 * 200);
    EXPECT_EQ(roundTrip(s), s);

    Script strings = minimalScript();
    strings.stringsPerLanguage = 10000;
    strings.localisedStrings.resize(10000);
    EXPECT_EQ(decode(strings), Code::Ok);
}

// One row of the table below. The damage is a plain function pointer, so its lambda cannot capture
// anything; the name becomes part of the test name and must be unique and alphanumeric.
struct LimitCase {
    const char* name;
    void (*damage)(Script&);
    Code expected;
};

class ScriptLimits : public ::testing::TestWithParam<LimitCase> {};

// The writer lets out-of-range values through, so the code comes from the reader.
TEST_P(ScriptLimits, StopWithTheirCode)
{
    Script s = minimalScript();
    GetParam().damage(s);
    EXPECT_EQ(decode(s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptLimits,
    ::testing::Values(
        LimitCase{"StatusTime", [](Script& s) { s.statusMinimumMs = 10000; }, Code::StatusTimeOutOfRange},
        LimitCase{"BitmapSizeNegative", [](Script& s) { s.bitmapSize = -1; }, Code::BitmapSizeOutOfRange},
        LimitCase{"BitmapSize", [](Script& s) { s.bitmapSize = 101; }, Code::BitmapSizeOutOfRange},
        LimitCase{"Licences", [](Script& s) { s.licenceTexts.resize(21); }, Code::LicenceCountOutOfRange},
        LimitCase{"Readmes", [](Script& s) { s.readmeTexts.resize(21); }, Code::ReadmeCountOutOfRange},
        LimitCase{"Deletions",
                  [](Script& s) {
                      s.conditionalDeletions.resize(1002, {"x", 0, "", 0});
                  },
                  Code::TooManyConditionalDeletions},
        LimitCase{"Associations", [](Script& s) { s.fileAssociations.resize(1001); },
                  Code::AssociationCountOutOfRange},
        LimitCase{"Shortcuts", [](Script& s) { s.shortcuts.resize(1001); }, Code::ShortcutCountOutOfRange},
        LimitCase{"UninstallValues", [](Script& s) { s.uninstallValues.resize(1001); },
                  Code::UninstallValueCountOutOfRange},
        LimitCase{"ProgramsToClose",
                  [](Script& s) {
                      s.programsToClose.resize(1001, {"c", "", "", 0, 0});
                  },
                  Code::TooManyProgramsToClose},
        LimitCase{"NoLanguage", [](Script& s) { s.languageNames.clear(), s.localisedStrings.clear(); },
                  Code::LanguageCountOutOfRange},
        LimitCase{"Languages", [](Script& s) { s.languageNames.resize(201), s.localisedStrings.resize(201); },
                  Code::LanguageCountOutOfRange},
        // Even with everything else well formed.
        LimitCase{"NoString", [](Script& s) { s.stringsPerLanguage = 0, s.localisedStrings.clear(); },
                  Code::StringCountOutOfRange},
        LimitCase{"Strings",
                  [](Script& s) { s.stringsPerLanguage = 10001, s.localisedStrings.resize(10001); },
                  Code::StringCountOutOfRange}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptCodec, FirstFailedCheckWins)
{
    Script s = minimalScript();
    s.statusMinimumMs = 10000;  // field 7
    s.bitmapSize = 101;         // field 22
    EXPECT_EQ(decode(s), Code::StatusTimeOutOfRange);
}

TEST(ScriptCodec, ChecksumIsTestedAfterFieldSixRightAfterTheHook)
{
    Script s = minimalScript();
    s.statusMinimumMs = 10000;
    const Bytes bytes = writeScript(s);
    Script read;
    bool hookRan = false;
    // Field 7 is invalid as well, so getting the mismatch code shows that the checksum is tested
    // before that field.
    EXPECT_EQ(readScript(bytes, checksum(bytes) + 1, read, [&] { hookRan = true; }),
              Code::ScriptChecksumMismatch);
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(read.progressPlacement, s.progressPlacement);
}

TEST(ScriptCodec, ShortScriptFailsAtTheEndMarker)
{
    Bytes bytes = writeScript(minimalScript());
    // Cuts one byte off the four-byte end marker and leaves the fields before it whole.
    bytes.resize(bytes.size() - 1);
    Script read;
    EXPECT_EQ(decode(bytes, read), Code::BadEndMarker);
}

TEST(ScriptCodec, WrongEndMarker)
{
    Bytes bytes = writeScript(minimalScript());
    bytes.back() ^= 1;
    Script read;
    EXPECT_EQ(decode(bytes, read), Code::BadEndMarker);
}

TEST(ScriptCodec, NegativeBlobLengthCannotBeRead)
{
    Script s = minimalScript();
    s.productIcon = {1, 2, 3, 4};  // field 77, just before the list of field 78
    Bytes bytes = writeScript(s);
    const Bytes tail = writeScript(minimalScript());
    // Find field 77's length (4) by comparing with the script without the icon.
    size_t at = 0;
    // The first difference is the low byte of the icon length, 4 against 0, so the loop stops
    // there without a bounds check.
    while (bytes[at] == tail[at])
        ++at;
    ASSERT_EQ(loadU32(bytes, at), 4u);
    // As a signed number this length is -1. It has no code of its own and shows up only at the end
    // marker.
    storeU32(bytes, at, 0xFFFFFFFF);
    Script read;
    EXPECT_EQ(decode(bytes, read), Code::BadEndMarker);
}

// Zero values pass the earlier range checks, but the deletion list ends only at its end text,
// which never comes, so it runs into its limit.
TEST(ScriptCodec, EmptyScriptStopsAtTheFirstCheckThatZerosFail)
{
    Script read;
    EXPECT_EQ(readScript({}, checksum({}), read), Code::TooManyConditionalDeletions);
}

}  // namespace
}  // namespace format
