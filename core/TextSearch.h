// Searches over raw character buffers (length in characters, not
// necessarily zero-terminated): the engine behind String's Find family.
// Flags are the Find flags of core/String.h. Results are positions or -1.
#pragma once

class WildcardPortions;

// One match: where it starts and how many characters it covers.
struct TextMatch {
    int position = -1;
    int length = 0;
};

int FindInText(const char* text, int length, const char* pattern, int patternLength, int start, int flags);
int FindInTextW(const wchar_t* text, int length, const wchar_t* pattern, int patternLength, int start,
                int flags);

// The full form: reports the match's extent. For a wildcard pattern the
// portions come from SplitWildcard and receive their hits.
bool MatchInText(const char* text, int length, const char* pattern, int patternLength, int start, int flags,
                 TextMatch& match, WildcardPortions* portions);
bool MatchInTextW(const wchar_t* text, int length, const wchar_t* pattern, int patternLength, int start,
                  int flags, TextMatch& match, WildcardPortions* portions);

// Single-character search; with FindSkipQuoted quoted sections are skipped,
// with FindReturnEnd "not found" yields length instead of -1.
int FindCharInText(const char* text, int length, char c, int start, int flags);
int FindCharInTextW(const wchar_t* text, int length, wchar_t c, int start, int flags);
int FindLastCharInText(const char* text, int length, char c, int start, int flags);
int FindLastCharInTextW(const wchar_t* text, int length, wchar_t c, int start, int flags);

// Comparisons returning -1, 0, 1. ASCII folds A-Z only; the wide no-case
// form is the invariant locale's ignore-case string sort.
int CompareTextNoCase(const char* a, const char* b, int n);
int CompareTextNoCaseW(const wchar_t* a, int an, const wchar_t* b, int bn);
