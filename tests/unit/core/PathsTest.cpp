/*
 * Checks the path functions in their narrow and wide forms, mostly by running one table through
 * both and expecting the same result. The first tests work on text alone and touch no disk. Those
 * on the PathsOnDiskTest fixture create files in a test folder, because short names, file identity
 * and the current directory need a real file system. Narrow text that starts with "|" is the
 * converted form of a wide path, and WidePath and NarrowPath go between the two.
 */
#include "core/Paths.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/core/TestFolder.h"

namespace {

struct ValidityCase {
    const wchar_t* path;
    int flags;
    bool valid;
};

// Quotes are accepted only as a pair around the whole path, a colon only after a drive letter, and
// a doubled backslash only at the start, as in a share. Blanks around a path pass with
// PathTrimBlanks, but nothing except blanks is still invalid. PathAllowStar admits "*" but not
// "?", while PathAllowWildcards admits both and still refuses a stray colon.
const ValidityCase kValidityCases[] = {
    {L"C:\\Program Files\\App", 0, true},
    {L"\"C:\\Program Files\\App\"", 0, true},
    {L"\\\\server\\share\\dir", 0, true},
    {L"relative\\dir", 0, true},
    {L"C:\\a\\\\b", 0, false},
    {L"C:\\a\\*b", 0, false},
    {L"1:\\x", 0, false},
    {L"C:\\a\"b", 0, false},
    {L"C\"", 0, false},
    {L"", 0, false},
    {L"   ", PathTrimBlanks, false},
    {L"  C:\\x  ", PathTrimBlanks, true},
    {L"C:\\a:b", 0, false},
    {L"C:\\a;b", 0, false},
    {L"C:\\a/b", 0, false},
    {L"C:\\a|b", 0, false},
    {L"C:\\a<b", 0, false},
    {L"C:\\a>b", 0, false},
    {L"C:\\a?b", 0, false},
    {L"C:\\a\\*.txt", PathAllowStar, true},
    {L"C:\\a\\?.txt", PathAllowStar, false},
    {L"C:\\a\\*.t?t", PathAllowWildcards, true},
    {L"C:\\a\\:.txt", PathAllowWildcards, false},
};

TEST(PathsTest, IsValidPath)
{
    for (const ValidityCase& c : kValidityCases) {
        std::wstring path = c.path;
        EXPECT_EQ(IsValidPathW(String(c.path), c.flags), c.valid)
            << std::string(path.begin(), path.end()) << " flags " << c.flags;
        // Copying wide characters into narrow ones loses nothing here because the table holds only
        // ASCII; a row with other characters would need a real conversion.
        std::string narrow(path.begin(), path.end());
        EXPECT_EQ(IsValidPath(String(narrow.c_str()), c.flags), c.valid) << narrow;
    }
}

TEST(PathsTest, IsAbsolutePath)
{
    EXPECT_TRUE(IsAbsolutePathW(Wide(L"C:\\x")));
    EXPECT_TRUE(IsAbsolutePathW(Wide(L"\\\\server\\share")));
    // The leading marker is skipped before the drive is looked for.
    EXPECT_TRUE(IsAbsolutePath(String("|d:\\x")));
    // Without a backslash after the colon the path depends on the current directory of drive C, so
    // it is not absolute.
    EXPECT_FALSE(IsAbsolutePathW(Wide(L"C:x")));
    EXPECT_FALSE(IsAbsolutePathW(Wide(L"1:\\x")));
    EXPECT_FALSE(IsAbsolutePathW(Wide(L"\\x")));
    EXPECT_FALSE(IsAbsolutePathW(Wide(L"x\\y")));
}

// Positions are zero-based indexes into path, and -1 means there is none. A drive's colon counts
// as a separator, so "C:file.txt" has its last one at 1.
struct SplitCase {
    const char* path;
    int lastSeparator;
    const char* directory;
    const char* fileName;
    int extension;
};

// In the first row the backslash is at 6 and the dot at 11. A root keeps its backslash, since "C:"
// alone would mean something else, and a dot in a folder name is no extension. In the first list
// the ";" at 6 ends the search, so the separator found is the one at 4, although the folder and
// file name are cut at the last backslash of the whole text. A ";" inside quotes does not end the
// search, which gives 7 in the quoted row.
const SplitCase kSplitCases[] = {
    {"C:\\dir\\file.txt", 6, "C:\\dir", "file.txt", 11},
    {"C:\\file.txt", 2, "C:\\", "file.txt", 7},
    {"C:file.txt", 1, "C:", "file.txt", 6},
    {"C:\\", 2, "C:\\", "", -1},
    {"file.txt", -1, "", "file.txt", 4},
    {"\\\\server\\share\\f", 14, "\\\\server\\share", "f", -1},
    {"C:\\a.b\\noext", 6, "C:\\a.b", "noext", -1},
    // A path list: its first path ends the search for the last separator;
    // the folder of one path keeps a ";" of its names.
    {"C:\\x\\a;C:\\y\\b", 4, "C:\\x\\a;C:\\y", "b", -1},
    {"\"C:\\x;y\\a\";C:\\z\\b", 7, "\"C:\\x;y\\a\";C:\\z", "b", -1},
    {"C:\\R&D; x\\f;g", 2, "C:\\R&D; x", "f;g", -1},
    {"|C:\\f", 3, "|C:\\", "f", -1},
};

TEST(PathsTest, SplitsNarrowAndWidePathsAlike)
{
    for (const SplitCase& c : kSplitCases) {
        String narrow(c.path);
        String wide(Widened(c.path).c_str());
        EXPECT_EQ(LastSeparator(narrow), c.lastSeparator) << c.path;
        EXPECT_EQ(LastSeparatorW(wide), c.lastSeparator) << c.path;
        EXPECT_EQ(StdNarrow(DirectoryPart(narrow)), c.directory) << c.path;
        EXPECT_EQ(Std(DirectoryPartW(wide)), Widened(c.directory)) << c.path;
        EXPECT_EQ(StdNarrow(FileNamePart(narrow)), c.fileName) << c.path;
        EXPECT_EQ(Std(FileNamePartW(wide)), Widened(c.fileName)) << c.path;
        EXPECT_EQ(ExtensionPos(narrow), c.extension) << c.path;
        EXPECT_EQ(ExtensionPosW(wide), c.extension) << c.path;
    }
}

TEST(PathsTest, SplitExtension)
{
    String base;
    String ext;
    SplitExtension(String("C:\\a.b\\name.tar.gz"), base, ext);
    EXPECT_EQ(StdNarrow(base), "C:\\a.b\\name.tar");
    EXPECT_EQ(StdNarrow(ext), "gz");
    // ext still holds "gz" from the call above, so this also shows that a path without an
    // extension empties it. The dot in the folder "a.b" must not be taken for one.
    SplitExtensionW(Wide(L"C:\\a.b\\name"), base, ext);
    EXPECT_EQ(Std(base), L"C:\\a.b\\name");
    EXPECT_TRUE(ext.IsEmpty());
}

TEST(PathsTest, CombineUsesExactlyOneSeparator)
{
    // One separator is added, kept or dropped as needed, but none when either part is empty: ""
    // and "file" must not become a path from the root.
    const char* const cases[][3] = {
        {"C:\\dir", "file", "C:\\dir\\file"},
        {"C:\\dir\\", "file", "C:\\dir\\file"},
        {"C:\\dir\\", "\\file", "C:\\dir\\file"},
        {"C:\\", "file", "C:\\file"},
        {"", "file", "file"},
        {"C:\\dir", "", "C:\\dir"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StdNarrow(Combine(String(c[0]), String(c[1]))), c[2]) << c[0] << " + " << c[1];
        EXPECT_EQ(StdNarrow(NarrowPath(CombineW(WidePath(String(c[0])), WidePath(String(c[1]))))), c[2]);
    }
}

TEST(PathsTest, TrailingSeparators)
{
    String path("C:\\dir");
    EnsureTrailingSeparator(path);
    // The second call must find the separator already there and add nothing.
    EnsureTrailingSeparator(path);
    EXPECT_EQ(StdNarrow(path), "C:\\dir\\");
    StripTrailingSeparator(path);
    EXPECT_EQ(StdNarrow(path), "C:\\dir");
    String wide(L"x\\");
    StripTrailingSeparatorW(wide);
    EXPECT_EQ(Std(wide), L"x");
    EnsureTrailingSeparatorW(wide);
    EXPECT_EQ(Std(wide), L"x\\");
}

TEST(PathsTest, NumberedName)
{
    // The number goes before the extension, or at the end if there is none. NumberReplaceExisting
    // replaces a trailing number in brackets, so "report(17)" with 18 becomes "report(18)"; empty
    // brackets hold no number and stay, giving "report()(4)".
    struct {
        const char* path;
        int n;
        int flags;
        const char* expected;
    } const cases[] = {
        {"C:\\d\\report.txt", 2, 0, "C:\\d\\report(2).txt"},
        {"C:\\d\\report", 3, 0, "C:\\d\\report(3)"},
        {"C:\\d.x\\report", 1, 0, "C:\\d.x\\report(1)"},
        {"C:\\d\\report(1).txt", 2, 0, "C:\\d\\report(1)(2).txt"},
        {"C:\\d\\report(1).txt", 2, NumberReplaceExisting, "C:\\d\\report(2).txt"},
        {"C:\\d\\report(17)", 18, NumberReplaceExisting, "C:\\d\\report(18)"},
        {"C:\\d\\report().txt", 4, NumberReplaceExisting, "C:\\d\\report()(4).txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StdNarrow(NumberedName(String(c.path), c.n, c.flags)), c.expected) << c.path;
        EXPECT_EQ(StdNarrow(NarrowPath(NumberedNameW(WidePath(String(c.path)), c.n, c.flags))), c.expected);
    }
}

TEST(PathsTest, MarkerConventionConvertsBothWays)
{
    String wide(L"C:\\\u00fcber\\\u4e2d");
    String narrow = NarrowPath(wide);
    EXPECT_EQ(narrow.At(0), '|');
    EXPECT_EQ(Std(WidePath(narrow)), Std(wide));
    EXPECT_EQ(StdNarrow(NarrowPath(Wide(L"C:\\plain"))), "C:\\plain");
}

TEST(PathsTest, SamePathIgnoresCase)
{
    EXPECT_TRUE(SamePathW(Wide(L"C:\\Program Files\\App"), Wide(L"c:\\PROGRAM FILES\\app")));
    EXPECT_TRUE(SamePath(String("C:\\X"), String("c:\\x")));
    // Only the text is compared, so a trailing separator makes two paths differ.
    EXPECT_FALSE(SamePathW(Wide(L"C:\\X"), Wide(L"C:\\X\\")));
}

class PathsOnDiskTest : public TestFolder {};

TEST_F(PathsOnDiskTest, SameFileSeesThroughDifferentNames)
{
    String path = In(L"A Long File Name.txt");
    WriteFixture(path, "x");
    WriteFixture(In(L"other.txt"), "x");
    // The detour goes up from the test folder and back into it by name, with the file name in
    // other case. The text differs from path, yet it leads to the same file. other.txt has the
    // same content, so comparing contents would not be enough.
    String detour = CombineW(CombineW(Folder(), Wide(L"..")),
                             CombineW(FileNamePartW(Folder()), Wide(L"a long file name.TXT")));
    EXPECT_TRUE(SameFileW(path, detour));
    EXPECT_TRUE(SameFileW(path, ShortPathNameW(path)));
    EXPECT_FALSE(SameFileW(path, In(L"other.txt")));
    EXPECT_FALSE(SameFileW(path, In(L"missing.txt")));
    EXPECT_TRUE(SameFile(NarrowPath(path), NarrowPath(detour)));
}

TEST_F(PathsOnDiskTest, ShortAndLongNames)
{
    String path = In(L"A Long File Name.text");
    WriteFixture(path, "x");
    String shortName = ShortPathNameW(path);
    // A short name has at most eight characters, a dot and three more, 12 in all. The long name
    // has 21, so the volume must provide short names for this to hold.
    EXPECT_LE(Std(FileNamePartW(shortName)).size(), 12u);
    EXPECT_EQ(Std(LongPathNameW(shortName)), Std(path));
    EXPECT_EQ(StdNarrow(LongPathName(NarrowPath(shortName))), StdNarrow(NarrowPath(path)));
    String missing = In(L"Not There At All.text");
    EXPECT_EQ(Std(ShortPathNameW(missing)), Std(missing));
    EXPECT_EQ(Std(LongPathNameW(missing)), Std(missing));
}

TEST_F(PathsOnDiskTest, CurrentDirectory)
{
    String before = CurrentDirectoryW();
    ASSERT_TRUE(SetCurrentDirectoryW(Folder()));
    EXPECT_TRUE(SamePathW(CurrentDirectoryW(), Folder()));
    EXPECT_TRUE(SamePath(CurrentDirectory(), NarrowPath(Folder())));
    // A failed change must leave the current directory alone, as the next check resolves a
    // relative path against the test folder.
    EXPECT_FALSE(SetCurrentDirectoryW(In(L"missing")));
    EXPECT_TRUE(SamePathW(FullPathNameW(Wide(L"sub\\..\\f.txt")), In(L"f.txt")));
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_TRUE(SetCurrentDirectoryW(before));
}

}  // namespace
