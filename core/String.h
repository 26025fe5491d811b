// String: the one text and byte-buffer type of the system.
//
// A String holds narrow text (ANSI code page, or UTF-8 where marked), UTF-16LE
// text or raw bytes; it does not record which. Narrow operations count bytes,
// their wide twins (suffix W) count UTF-16 code units (length >> 1; an odd
// trailing byte is ignored by them).
//
// Layout: data, length, capacity. Empty is (null, 0, 0) and reads as a shared
// static zero block. Otherwise capacity >= length + 2 and the two bytes at
// length and length + 1 are zero, so the content is terminated both as narrow
// and as wide text. Content may contain zero bytes; length is authoritative.
// Copies duplicate the block; moves hand it over.
//
// Counts and positions are signed 32-bit. kWholeText as a count means "up to
// the end"; as the length of a source it means "measure the zero-terminated
// source" (strlen / wcslen). Out-of-range positions never fail hard: readers
// return 0 or null, editors return false and change nothing.
#pragma once

#include <cstdarg>
#include <cstdint>

constexpr int kWholeText = 0x7FFFFFFF;

// The default blank set of the trimming operations: " \r\n\t".
extern const char kBlanks[];
extern const wchar_t kBlanksW[];

// Find flags, shared by narrow and wide searches and by the replace engine.
constexpr int FindNoCase = 0x1;              // letters compare without case
constexpr int FindWholeWord = 0x2;           // neighbours of a hit must not be word characters
constexpr int FindAnyCharMark = 0x4;         // '?' in the pattern matches any one character
constexpr int FindFirstOnly = 0x8;           // ReplaceAll / Remove: stop after the first
constexpr int FindSkipQuoted = 0x10;         // skip double-quoted sections of the searched text
constexpr int FindBackward = 0x20;           // search backwards from start
constexpr int FindReturnEnd = 0x2000;        // return the position after the match
constexpr int FindCharSet = 0x4000;          // the pattern is a set of characters
constexpr int FindWildcard = 0x80000;        // '*' wildcard pattern; not with FindBackward
constexpr int FindHighWordChars = 0x100000;  // bytes 128..255 are word characters
constexpr int FindWildcardLines = 0x200000;  // text matched by '*' may hold line breaks

// Split flags.
constexpr int SplitKeepEmpty = 0x1;           // deliver empty tokens (also a final one)
constexpr int SplitAtZero = 0x2;              // a zero byte separates
constexpr int SplitAtLineBreak = 0x4;         // CR, LF, CR LF and LF CR each separate once
constexpr int SplitTrim = 0x8;                // trim " \r\n\t" from each token
constexpr int SplitQuoted = 0x10;             // separators inside double quotes do not separate
constexpr int SplitKeepSeparator = 0x20;      // the separator stays at the end of its token
constexpr int SplitUnquote = 0x100;           // remove one pair of enclosing double quotes
constexpr int SplitDoubledQuote = 0x200;      // with SplitUnquote: "" inside becomes "
constexpr int SplitDoubledSeparator = 0x400;  // a doubled separator is a literal one
constexpr int SplitBackslashEscape = 0x800;   // a backslash escapes the next character

class String;
class WildcardPortions;

// Receives the tokens of String::SplitTo.
class StringSink {
public:
    virtual void AddToken(const String& token) = 0;

protected:
    ~StringSink() = default;
};

// Called by ReplaceAll for every match about to be replaced; returning true
// vetoes that replacement (the match stays and counts as skipped).
using ReplaceVeto = bool (*)(const String& text, int position, int length);

class String {
public:
    // ---- Lifetime and raw access -------------------------------------------

    String() = default;
    String(const String& other);
    String(String&& other) noexcept;
    explicit String(const char* text, int len = kWholeText);
    explicit String(const wchar_t* text, int n = kWholeText);
    ~String();
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;

    const char* Data() const;      // never null
    const wchar_t* DataW() const;  // never null
    char* Bytes();                 // the block itself, null when empty
    int Length() const { return length_; }
    int LengthW() const { return length_ >> 1; }
    int Capacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }

    void Free();
    // Copies len bytes; ptr may point into this string's own block. A null
    // ptr or len < 1 empties the string.
    void Assign(const char* ptr, int len = kWholeText);
    void AssignW(const wchar_t* ptr, int n = kWholeText);
    void AssignCopy(const String& other);
    void Take(String& other);
    // Takes ownership of a CoreRealloc block holding n content bytes.
    void Adopt(void* block, int n);
    // Hands the block (null when empty) to the caller, who frees it with CoreFree.
    char* Detach();
    void SetLength(int n);
    void SetLengthW(int n);
    void Reserve(int n);
    void Truncate();

    char At(int i) const;
    wchar_t AtW(int i) const;
    char& ByteRef(int i);  // out of range: internal fatal error
    char* PtrAt(int i);
    wchar_t* PtrAtW(int i);
    bool SetAt(int i, char c);
    bool SetAtW(int i, wchar_t c);
    char* AppendSpace(int n);

    // ---- Editing ------------------------------------------------------------

    // The primitive of every edit: count bytes at pos become srclen bytes of
    // src (which may lie inside this string's block). count <= 0 inserts.
    bool Replace(int pos, int count, const void* src, int srclen);
    bool ReplaceW(int pos, int count, const wchar_t* src, int srcn);

    bool Insert(int pos, const char* text);
    bool InsertW(int pos, const wchar_t* text);
    bool Append(const String& other);
    bool Append(const char* ptr, int len = kWholeText);
    bool AppendW(const wchar_t* ptr, int n = kWholeText);
    bool AppendChar(char c);
    bool AppendCharW(wchar_t c);
    // Appends zero-terminated texts up to a null pointer, sized once.
    void AppendAll(const char* first, ...);
    void AppendAllW(const wchar_t* first, ...);
    void AppendLine(const char* text);
    void EnsureTrailingNewline();
    void Append2(const char* text, const String& other);

    bool Erase(int pos, int count);
    bool EraseW(int pos, int count);
    int EraseFront(int n);
    int EraseFrontW(int n);
    void EraseBack(int n);
    void EraseBackW(int n);
    bool Fill(int pos, int count, char byte);
    bool Repeat(int pos, int count, const char* text, int times);

    // Into dest (which may be this string: cut in place); pos is clamped to
    // 0, count clipped to the end.
    void Substring(String& dest, int pos, int count) const;
    void SubstringW(String& dest, int pos, int count) const;
    String Substring(int pos, int count) const;
    String SubstringW(int pos, int count) const;
    String Left(int n) const;
    String Right(int n) const;
    String Mid(int pos, int n = kWholeText) const;
    String LeftW(int n) const;
    String RightW(int n) const;
    String MidW(int pos, int n = kWholeText) const;

    // The replace engine. Returns the number of replacements, or with
    // FindFirstOnly the position of the one replacement (-1 when none).
    // skip matches are passed over before replacing starts.
    int ReplaceAll(const char* find, const char* replacement, ReplaceVeto veto = nullptr, int flags = 0,
                   int maxCount = kWholeText, int start = 0, int skip = 0);
    int ReplaceAllW(const wchar_t* find, const wchar_t* replacement, ReplaceVeto veto = nullptr,
                    int flags = 0, int maxCount = kWholeText, int start = 0, int skip = 0);

    // Deletes every byte that is a member of set (from start on); returns how
    // many. FindFirstOnly deletes only the first; other Find flags apply.
    int Remove(const char* set, int flags = 0, int start = 0);

    // ---- Trimming and affixes -----------------------------------------------

    int TrimLeft(const char* set = kBlanks);
    int TrimRight(const char* set = kBlanks);
    int Trim(const char* set = kBlanks);
    int TrimLeftW(const wchar_t* set = kBlanksW);
    int TrimRightW(const wchar_t* set = kBlanksW);
    int TrimW(const wchar_t* set = kBlanksW);
    void Unquote();
    void UnquoteW();

    bool StripPrefix(const char* text);
    bool StripPrefixNoCase(const char* text);
    bool StripSuffix(const char* text);
    bool StripSuffixNoCase(const char* text);
    bool StripPrefixW(const wchar_t* text);
    bool StripPrefixNoCaseW(const wchar_t* text);
    bool StripSuffixW(const wchar_t* text);
    bool StripSuffixNoCaseW(const wchar_t* text);
    bool StripPrefixChar(char c);
    bool StripSuffixChar(char c);
    bool StripPrefixCharW(wchar_t c);
    bool StripSuffixCharW(wchar_t c);
    bool EnsurePrefixChar(char c);
    bool EnsureSuffixChar(char c);
    bool EnsurePrefixCharW(wchar_t c);
    bool EnsureSuffixCharW(wchar_t c);

    bool CutAfterLast(char c);
    bool CutAtLast(char c);
    bool CutAtFirstOf(const char* set = kBlanks);
    bool CutAfterLastW(wchar_t c);
    bool CutAtLastW(wchar_t c);
    bool CutAtFirstOfW(const wchar_t* set = kBlanksW);
    int TrailingNewlineCount() const;
    int TrailingNewlineCountW() const;

    // ---- Search (positions, or -1) ------------------------------------------

    int FindChar(char c, int start = 0, int flags = 0) const;
    int FindLastChar(char c, int start = kWholeText, int flags = 0) const;
    int FindCharW(wchar_t c, int start = 0, int flags = 0) const;
    int FindLastCharW(wchar_t c, int start = kWholeText, int flags = 0) const;
    int FindAnyOf(const char* set, int start = 0) const;
    int FindNotOf(const char* set, int start = 0) const;
    int FindAnyOfW(const wchar_t* set, int start = 0) const;
    int FindNotOfW(const wchar_t* set, int start = 0) const;
    int Find(const char* text, int start = 0, int flags = 0, int textLen = kWholeText) const;
    int FindW(const wchar_t* text, int start = 0, int flags = 0, int textLen = kWholeText) const;
    bool Contains(const char* text) const;
    bool ContainsNoCase(const char* text) const;
    bool ContainsW(const wchar_t* text) const;
    bool ContainsNoCaseW(const wchar_t* text) const;
    int Count(char c) const;

    // ---- Comparison ---------------------------------------------------------

    bool Equals(const String& other) const;
    bool Equals(const char* text, int len = kWholeText) const;
    bool EqualsNoCase(const char* text, int len = kWholeText) const;
    bool EqualsW(const wchar_t* text, int n = kWholeText) const;
    bool EqualsNoCaseW(const wchar_t* text, int n = kWholeText) const;
    bool operator==(const String& other) const { return Equals(other); }

    // -1, 0, 1 over the first min(len, shorter length + 1) bytes.
    int Compare(const String& other, int len = kWholeText) const;
    int CompareNoCase(const String& other, int len = kWholeText) const;
    // Wide: code units numerically / invariant-locale ignore-case order.
    int CompareW(const String& other, int n = kWholeText) const;
    int CompareNoCaseW(const String& other, int n = kWholeText) const;
    bool StartsWith(const char* text, int len = kWholeText, bool noCase = false) const;
    bool StartsWithW(const wchar_t* text, int n = kWholeText, bool noCase = false) const;

    // ---- Numbers and values -------------------------------------------------

    static String FromInt(int i);
    static String FromUInt64(std::uint64_t u);
    static String FromInt64(std::int64_t i);
    static String FromIntW(int i);
    static String FromDouble(double x, int decimals);
    static String FromSize(std::int64_t bytes);

    int ParseInt(int& pos) const;
    std::uint64_t ParseUInt64(int& pos) const;
    std::uint32_t ParseHex(int& pos) const;
    int ToInt(int start = 0) const;
    std::int64_t ToInt64(int start = 0) const;
    double ToDouble(int start = 0) const;
    // In place; returns the byte count, -1 for an odd length, -2 for a non-hex digit.
    int HexToBytes();
    static bool ParseBool(const char* text, int len = kWholeText);
    std::uint32_t Hash() const;

    // ---- Text conversions ---------------------------------------------------

    void WidenLatin1(const char* text, int len = kWholeText);
    void NarrowLowByte(String& dest) const;
    // codePage -1 is the ANSI code page; 1200 UTF-16LE, 1201 UTF-16BE.
    static bool MultiToWide(const char* src, int len, String& dest, int codePage = -1);
    static bool WideToMulti(const wchar_t* src, int n, String& dest, int codePage = -1,
                            const char* defaultChar = nullptr, bool noBestFit = false);
    int DetectBom() const;
    // Marker convention: a narrow text starting with '|' is UTF-8 after it.
    // ToMarkedNarrow with codePage -1 marks every non-ASCII text as UTF-8.
    // An ASCII text that starts with '|' is marked too, so that it reads back
    // unchanged. Both return false (out empty) when the conversion fails.
    static bool ToMarkedNarrow(const wchar_t* wide, String& out, int codePage, int n = kWholeText);
    static bool FromMarkedNarrow(const char* narrow, String& out, int codePage = -1, int len = kWholeText);
    void SwapBytePairs();
    int ToLowerAscii();
    int ToUpperAscii();
    // Wide case mapping with the Latin-1 letters; return the units changed.
    int ToLowerW();
    int ToUpperW();
    bool IsAscii() const;  // wide
    int NormalizeLineBreaks();
    int NormalizeLineBreaksW();

    // ---- Formatting ---------------------------------------------------------
    // printf conversions, with %I64d/%I64u/%I64X and %zu/%zX; in wide formats
    // %s and %c take wide arguments (%hs / %hc narrow ones). Output is cut at
    // 65,535 characters. Return the new length in characters.

    int Format(const char* format, ...);
    int FormatV(const char* format, va_list args);
    int FormatW(const wchar_t* format, ...);
    int FormatWV(const wchar_t* format, va_list args);
    int AppendFormat(const char* format, ...);
    int AppendFormatV(const char* format, va_list args);
    int AppendFormatW(const wchar_t* format, ...);
    int AppendFormatWV(const wchar_t* format, va_list args);
    static String Formatted(const char* format, ...);

    // ---- Tokenising ---------------------------------------------------------

    // Tokens at any character of separators (may be null with SplitAtZero or
    // SplitAtLineBreak). Returns the number of tokens delivered.
    int SplitTo(StringSink& sink, const char* separators, int flags = 0) const;
    int SplitToW(StringSink& sink, const wchar_t* separators, int flags = 0) const;

    // Any collection with AddCopy(const String&), e.g. an Array of String.
    template <class Collection>
    int Split(Collection& tokens, const char* separators, int flags = 0) const;
    template <class Collection>
    int SplitW(Collection& tokens, const wchar_t* separators, int flags = 0) const;

    // Cuts a pattern at '*' into portions; "**" is a literal '*'. Returns the
    // number of portions.
    static int SplitWildcard(const char* pattern, WildcardPortions& portions, int patternLength = kWholeText);
    static int SplitWildcardW(const wchar_t* pattern, WildcardPortions& portions,
                              int patternLength = kWholeText);

private:
    // Length changes through the two capacity rules of the allocator.
    void ResizeExact(int n);
    void ResizeGrowing(int n);
    // The engine of Replace: makes room for srclen bytes in place of count
    // bytes at pos and returns where they go (null when rejected).
    char* MakeRoom(int pos, int count, int srclen);

    char* data_ = nullptr;
    int length_ = 0;
    int capacity_ = 0;
};

template <class Collection>
class CollectionSink final : public StringSink {
public:
    explicit CollectionSink(Collection& collection) : collection_(collection) {}
    void AddToken(const String& token) override { collection_.AddCopy(token); }

private:
    Collection& collection_;
};

template <class Collection>
int String::Split(Collection& tokens, const char* separators, int flags) const
{
    CollectionSink<Collection> sink(tokens);
    return SplitTo(sink, separators, flags);
}

template <class Collection>
int String::SplitW(Collection& tokens, const wchar_t* separators, int flags) const
{
    CollectionSink<Collection> sink(tokens);
    return SplitToW(sink, separators, flags);
}
