/*
 * Checks one window's class and title against pattern pairs, where a plain pattern must equal the
 * whole text and a leading star asks only that the text contain the rest, both with letter case
 * respected.
 */
#include "integration/WindowPattern.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const wchar_t* classPattern;
    const wchar_t* titlePattern;
    bool matches;  // against class "AcmeNotesMain", title "Notes - Ĳssel Café 東京.txt"
};

class WindowPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(WindowPatterns, MatchWholeTextsOrWhatAStarContains)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(WindowMatchesPatterns(String(c.classPattern), String(c.titlePattern), String(L"AcmeNotesMain"),
                                    String(L"Notes - Ĳssel Café 東京.txt")),
              c.matches);
}

// An empty pattern sets no condition, but two empty ones match nothing. When both are given both
// must match: "*Notes" fits the class, yet "*Other" fails the pair. A lone "*" matches because any
// text contains the empty rest.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowPatterns,
    ::testing::Values(PatternCase{L"AcmeNotesMain", L"", true}, PatternCase{L"acmenotesmain", L"", false},
                      PatternCase{L"AcmeNotes", L"", false}, PatternCase{L"*Notes", L"", true},
                      PatternCase{L"*notes", L"", false}, PatternCase{L"*", L"", true},
                      PatternCase{L"", L"*Café 東京", true},
                      PatternCase{L"", L"Notes - Ĳssel Café 東京.txt", true},
                      PatternCase{L"*Notes", L"*Other", false}, PatternCase{L"Other", L"*Café", false},
                      PatternCase{L"", L"", false}));

}  // namespace
