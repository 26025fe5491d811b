/*
 * Runs ExpandFileSpecification over a small folder tree and checks the files found, their total
 * size and the message texts. The fixture builds the tree for each test, and its Expand helper
 * clears the earlier output before it calls the function, so one test can make several calls.
 * Found then strips the test folder from the paths. The last test calls the function directly with
 * a progress object that stops it.
 */
#include "core/FileListExpansion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Win32.h"
#include "tests/unit/core/TestFolder.h"

namespace {

// The four files have different sizes, 4, 2, 1 and 6 bytes, so a total shows which were counted:
// the three text files give 4 + 1 + 6 = 11.
class FileListExpansionTest : public TestFolder {
protected:
    void SetUp() override
    {
        // Comes first because the paths from In lie in the folder that the base class provides.
        TestFolder::SetUp();
        ASSERT_TRUE(CreateDirectoryTreeW(In(L"data\\sub\\deeper")));
        WriteFixture(In(L"data\\a.txt"), "aaaa");
        WriteFixture(In(L"data\\b.log"), "bb");
        WriteFixture(In(L"data\\sub\\c.txt"), "c");
        WriteFixture(In(L"data\\sub\\deeper\\d.txt"), "dddddd");
    }

    // Expands with the test folder's "data" as default folder.
    int Expand(const std::wstring& text, int flags, const wchar_t* defaultFolder = L"data")
    {
        results_ = Array<String>();
        messages_.Free();
        total_ = 0;
        String folder = defaultFolder != nullptr ? In(defaultFolder) : String();
        return ExpandFileSpecification(String(text.c_str()), folder, flags, results_, messages_, total_);
    }

    // Returns paths below the test folder, in result order, so the expectations do not depend on
    // where that folder is.
    std::vector<std::wstring> Found() const
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < results_.Count(); ++i) {
            std::wstring path = Std(const_cast<Array<String>&>(results_).At(i));
            // The extra 1 skips the backslash after the folder.
            names.push_back(path.substr(Std(Folder()).size() + 1));
        }
        return names;
    }

    // Appends plain text, so a wildcard or a switch such as "/s" can follow the folder.
    std::wstring Data(const wchar_t* rest) const { return Std(In(L"data\\")) + rest; }

    Array<String> results_;
    String messages_;
    std::int64_t total_ = 0;
};

// A relative pattern is looked up in the default folder alone; "/s" adds the folders below. A
// trailing backslash means the files directly in that folder, so deeper\d.txt is not among them.
TEST_F(FileListExpansionTest, ExpandsWildcardsFoldersAndSubFolders)
{
    EXPECT_EQ(Expand(L"*.txt", ExpandSortByPath), 1);
    EXPECT_EQ(Found(), (std::vector<std::wstring>{L"data\\a.txt"}));
    EXPECT_EQ(total_, 4);
    EXPECT_TRUE(messages_.IsEmpty()) << Std(messages_).c_str();

    EXPECT_EQ(Expand(Data(L"*.txt /s"), ExpandSortByPath), 3);
    EXPECT_EQ(Found(),
              (std::vector<std::wstring>{L"data\\a.txt", L"data\\sub\\c.txt", L"data\\sub\\deeper\\d.txt"}));
    EXPECT_EQ(total_, 11);

    EXPECT_EQ(Expand(Data(L"sub\\"), 0), 1);
    EXPECT_EQ(Found(), (std::vector<std::wstring>{L"data\\sub\\c.txt"}));
}

// Later items on a line start from the folder of the first: after data\sub\c.txt, "deeper\d.txt"
// is found under data\sub even without a default folder. A semicolon separates items, but at the
// start of a line it opens a comment when ExpandComments is given. Quotes and blank lines are
// passed over.
TEST_F(FileListExpansionTest, ItemsOfALineShareItsFolder)
{
    EXPECT_EQ(Expand(Data(L"sub\\c.txt; deeper\\d.txt"), 0, nullptr), 2);
    EXPECT_EQ(Found(), (std::vector<std::wstring>{L"data\\sub\\c.txt", L"data\\sub\\deeper\\d.txt"}));
    EXPECT_EQ(Expand(L"\"" + Data(L"a.txt") + L"\";b.log\r\n; a comment\r\n\r\nsub\\c.txt", ExpandComments),
              3);
    EXPECT_EQ(Found(), (std::vector<std::wstring>{L"data\\a.txt", L"data\\b.log", L"data\\sub\\c.txt"}));
}

// The same file in different case counts as a duplicate. It is listed once, adds its 4 bytes once
// and is reported, while ExpandAllowDuplicates keeps both entries and gives no message.
TEST_F(FileListExpansionTest, SortsAndKeepsDuplicatesOnRequest)
{
    const std::wstring all = Data(L"*.* /s");
    EXPECT_EQ(Expand(all, ExpandSortByName | ExpandSortDescending), 4);
    EXPECT_EQ(Found(), (std::vector<std::wstring>{L"data\\sub\\deeper\\d.txt", L"data\\sub\\c.txt",
                                                  L"data\\b.log", L"data\\a.txt"}));
    EXPECT_EQ(Expand(Data(L"a.txt\r\n") + Data(L"A.TXT"), 0), 1);
    // The message names the file as found.
    EXPECT_EQ(Std(messages_), L"The file \"" + Data(L"a.txt") + L"\" occurs more than once.\r\n");
    EXPECT_EQ(total_, 4);
    EXPECT_EQ(Expand(Data(L"a.txt\r\n") + Data(L"A.TXT"), ExpandAllowDuplicates), 2);
    EXPECT_TRUE(messages_.IsEmpty());
}

// Rows without a default folder show what happens to relative items; the flag is turned into a
// null folder name in the loop.
struct MessageCase {
    const wchar_t* text;
    int flags;
    bool withDefaultFolder;
    const wchar_t* expected;  // "<data>" stands for the data folder with its '\'
};

const MessageCase kMessageCases[] = {
    {L"", ExpandRequireFiles, true, L"No files were specified.\r\n"},
    {L"  \r\n", 0, true, L""},
    {L"x.txt", 0, false,
     L"The file specification \"x.txt\" is not an absolute path.  Please include the drive and "
     L"directory.\r\n"},
    {L"<data>a.txt\r\nx.txt", 0, false,
     L"The file specification \"x.txt\" on line 2 is not an absolute path.  Please include the drive and "
     L"directory.\r\n"},
    {L"<data>a.txt\r\nx.txt", ExpandNoLineNumbers, false,
     L"The file specification \"x.txt\" is not an absolute path.  Please include the drive and "
     L"directory.\r\n"},
    {L"missing.txt", 0, true, L"The file \"missing.txt\" does not exist.\r\n"},
    {L"a.txt\r\nmissing.txt", 0, true, L"The file \"missing.txt\" on line 2 does not exist.\r\n"},
    {L"<data>*.none", 0, true, L"The file specification \"<data>*.none\" does not match any files.\r\n"},
    {L"<data>nofolder\\", 0, true, L"The folder \"<data>nofolder\\\" does not exist.\r\n"},
    {L"<data>no?.txt\r\n", 0, true,
     L"The file specification \"<data>no?.txt\" does not match any files.\r\n"},
    {L"missing.txt", ExpandQuietNoMatch, true, L""},
};

TEST_F(FileListExpansionTest, MessageTexts)
{
    // Replaces the six characters of the placeholder until none is left. It is applied to the
    // input and to the expected text, as the real folder is known only at run time.
    auto expand = [&](std::wstring text) {
        for (size_t at; (at = text.find(L"<data>")) != std::wstring::npos;)
            text.replace(at, 6, Data(L""));
        return text;
    };
    for (const MessageCase& c : kMessageCases) {
        Expand(expand(c.text), c.flags, c.withDefaultFolder ? L"data" : nullptr);
        EXPECT_EQ(Std(messages_), expand(c.expected))
            << std::string(Std(String(c.text)).begin(), Std(String(c.text)).end());
    }
    // A default folder that does not exist gives two messages: one for the folder itself, then one
    // for the item, which is treated as if no default had been given.
    Expand(L"a.txt", 0, L"nowhere");
    EXPECT_EQ(Std(messages_), L"The default path \"" + Std(In(L"nowhere")) +
                                  L"\" does not exist.\r\n"
                                  L"The file specification \"a.txt\" is not an absolute path.  Please "
                                  L"include the drive and directory.\r\n");
}

TEST_F(FileListExpansionTest, NormalisesToLongOrShortNames)
{
    String folder = In(L"data\\Long Folder Name");
    ASSERT_TRUE(CreateDirectoryTreeW(folder));
    String file = CombineW(folder, Wide(L"A Long File Name.text"));
    WriteFixture(file, "x");
    std::wstring shortFolder = Std(ShortPathNameW(folder));
    // On a volume that keeps no short names both paths would be equal and the checks below would
    // prove nothing, so the test stops here.
    ASSERT_NE(shortFolder, Std(folder));
    // Without a flag the folder stays as typed and the file has its long name, so the path is a
    // mix of both. The two flags convert the whole path, one to long names and the other to short
    // ones.
    EXPECT_EQ(Expand(shortFolder + L"\\*.text", 0), 1);
    EXPECT_EQ(Std(results_.At(0)), shortFolder + L"\\A Long File Name.text");
    EXPECT_EQ(Expand(shortFolder + L"\\*.text", ExpandLongNames), 1);
    EXPECT_EQ(Std(results_.At(0)), Std(file));
    EXPECT_EQ(Expand(Std(file), ExpandShortNames), 1);
    EXPECT_EQ(Std(results_.At(0)), Std(ShortPathNameW(file)));
}

// Returns false for the first file found, which asks the expansion to stop, and records the calls
// so that the test can see whether any came later.
class AbortAfterFirst final : public ExpansionProgress {
public:
    bool LineStarted(int lineNumber, int lineCount) override
    {
        lines.push_back(lineNumber * 10 + lineCount);
        return true;
    }
    // The count is raised before the comparison, so the first call already yields 1 < 1, false.
    bool FileFound(const String&, const FileInfo&) override { return ++files < 1; }
    std::vector<int> lines;
    int files = 0;
};

TEST_F(FileListExpansionTest, ProgressCanAbort)
{
    AbortAfterFirst progress;
    Array<String> results;
    String messages;
    std::int64_t total = 0;
    String text((Data(L"*.txt /s\r\n") + Data(L"b.log")).c_str());
    // Cleared first, so that the code checked below must come from this call.
    SetLastError(0);
    EXPECT_EQ(ExpandFileSpecification(text, String(), 0, results, messages, total, &progress), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
    EXPECT_EQ(progress.files, 1);
    EXPECT_EQ(progress.lines, (std::vector<int>{12}));
}

}  // namespace
