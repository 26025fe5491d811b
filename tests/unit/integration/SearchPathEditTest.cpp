/*
 * Checks the text editing behind adding a folder to a search path and removing it, without
 * touching any real setting. Edited() wraps EditSearchPathText, which changes the text in place
 * and reports whether it did; the tests compare both results. A table covers single edits, and two
 * further tests check that removing undoes adding, also for a text of 5000 characters.
 */
#include "integration/SearchPathEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EditCase {
    const wchar_t* before;
    bool add;
    const wchar_t* after;
};

std::wstring Edited(const std::wstring& before, const std::wstring& folder, bool add, bool& changed)
{
    String path(before.c_str());
    changed = EditSearchPathText(path, String(folder.c_str()), add);
    return std::wstring(path.DataW(), static_cast<size_t>(path.LengthW()));
}

class SearchPathEdits : public ::testing::TestWithParam<EditCase> {};

// The folder's name itself ends in ";", so the separator after it makes two in a row. Splitting
// the path at each ";" would never find this folder.
TEST_P(SearchPathEdits, ChangeOnlyWhatTheFolderNeeds)
{
    const EditCase& c = GetParam();
    bool changed = false;
    EXPECT_EQ(Edited(c.before, L"C:\\Ĳssel Café 東京 & %^()!';", c.add, changed), c.after);
    // The reported change has to agree with the text: an edit that leaves it as it was must return
    // false.
    EXPECT_EQ(changed, std::wstring(c.before) != c.after);
}

// In "A;F;;B", F already includes its own ";", so removing F and one separator leaves "A;B". The
// entry without the final ";" is a different folder and stays. The spellings with another case
// also differ in Ĳ and É, so the comparison has to fold letters beyond ASCII.
INSTANTIATE_TEST_SUITE_P(Table, SearchPathEdits,
                         ::testing::Values(
                             // adding: appended after one ";"; a trailing ";" is kept after it
                             EditCase{L"C:\\Windows", true, L"C:\\Windows;C:\\Ĳssel Café 東京 & %^()!';"},
                             EditCase{L"C:\\Windows;", true, L"C:\\Windows;C:\\Ĳssel Café 東京 & %^()!';;"},
                             // already there, in any case, inside or at the end
                             EditCase{L"c:\\ĳssel café 東京 & %^()!';;C:\\Windows", true,
                                      L"c:\\ĳssel café 東京 & %^()!';;C:\\Windows"},
                             EditCase{L"C:\\Other;C:\\Ĳssel Café 東京 & %^()!';", true,
                                      L"C:\\Other;C:\\Ĳssel Café 東京 & %^()!';"},
                             // removing: "F;" where it stands, else a trailing F and its ";"
                             EditCase{L"A;C:\\Ĳssel Café 東京 & %^()!';;B", false, L"A;B"},
                             EditCase{L"C:\\Other;C:\\Ĳssel Café 東京 & %^()!';", false, L"C:\\Other"},
                             EditCase{L"C:\\Other;C:\\ĲSSEL CAFÉ 東京 & %^()!';", false, L"C:\\Other"},
                             EditCase{L"C:\\Other;C:\\Ĳssel Café 東京 & %^()!'", false,
                                      L"C:\\Other;C:\\Ĳssel Café 東京 & %^()!'"},
                             EditCase{L"C:\\Windows", false, L"C:\\Windows"}));

// The three texts end without a separator, end with one, and hold an empty element. "C:\Windows;"
// becomes "C:\Windows;D:\Tools;", and removing "D:\Tools;" leaves the original with its trailing
// ";".
TEST(SearchPathEdit, AddingAndRemovingGivesBackTheSameText)
{
    for (const wchar_t* before : {L"C:\\Windows", L"C:\\Windows;", L"A;;B"}) {
        bool changed = false;
        const std::wstring added = Edited(before, L"D:\\Tools", true, changed);
        EXPECT_TRUE(changed);
        EXPECT_EQ(Edited(added, L"D:\\Tools", false, changed), before);
        EXPECT_TRUE(changed);
    }
}

TEST(SearchPathEdit, ALongPathIsEditedWhole)
{
    std::wstring before;
    for (int i = 0; before.size() < 5000; ++i)
        before += L"C:\\Folder" + std::to_wstring(i) + L";";
    before.resize(5000);
    // Makes sure that the text does not end in ";", which would put the added folder before that
    // separator. The cut at 5000 falls just after the first letter of an entry, so the text ends
    // in ";x".
    before.back() = L'x';
    bool changed = false;
    const std::wstring added = Edited(before, L"D:\\Tools", true, changed);
    EXPECT_EQ(added, before + L";D:\\Tools");
    EXPECT_EQ(Edited(added, L"D:\\Tools", false, changed), before);
}

}  // namespace
