/*
 * Runs CopyDocuments against a temporary installation folder and compares the files on disk, the
 * uninstall list, the status line and the progress with what the script asks for. The fixture
 * points the program-wide installation and sequence state at a folder made for the test. A test
 * then fills in flags and texts, calls CopyDocuments once and reads the results back. Because that
 * state outlives a test, it has to be reset before the next one begins.
 */
#include "integration/DocumentCopies.h"

#include "core/BlockFile.h"
#include "core/Win32.h"
#include "format/ProductFlags.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The length comes from strlen, so the terminating zero is left out and "" gives an empty block,
// which is how a test makes an empty text.
format::Bytes Bytes(const char* text)
{
    return format::Bytes(text, text + std::strlen(text));
}

// Cuts each wide character to one char, which is right for ASCII text only. The temporary path
// therefore has to be ASCII for the path comparisons to hold.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Each test has a folder of its own: CTest runs them side by side.
class DocumentCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"palisade-documents-" + std::wstring(name, name + std::strlen(name));
        // The result is ignored, so a folder left behind by an earlier run is simply used again.
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"\\uninstall").c_str(), nullptr);
        Installation().script = format::Script{};
        Sequence().installDir.AssignW(folder_.c_str());
        Sequence().uninstallDir.AssignW((folder_ + L"\\uninstall").c_str());
        ClearUninstallFileList();
        // Starting from 0 makes the 98 expected later a value that CopyDocuments must have set
        // itself.
        SetProgress(0);
    }
    void TearDown() override
    {
        WIN32_FIND_DATAW found;
        // The inner folder comes first, because RemoveDirectoryW removes only an empty directory.
        for (const std::wstring& dir : {folder_ + L"\\uninstall", folder_}) {
            HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                // The search also returns ".", ".." and possibly subfolders. DeleteFileW fails on
                // directories, and that failure is ignored.
                do
                    DeleteFileW((dir + L"\\" + found.cFileName).c_str());
                while (FindNextFileW(search, &found));
                // An open search handle keeps the directory in use, so it is closed before the
                // folder is removed.
                FindClose(search);
            }
            RemoveDirectoryW(dir.c_str());
        }
        ClearUninstallFileList();
    }

    std::string Read(const wchar_t* name) const
    {
        // A file that cannot be opened gives "<missing>", which keeps it apart from an existing
        // empty file, whose result is "".
        BlockFile file;
        String text;
        if (file.Open(String((folder_ + L"\\" + name).c_str()),
                      BlockFile::OpenExisting | BlockFile::WideName) != 0)
            return "<missing>";
        file.ReadAll(text);
        return std::string(text.Data(), text.Length());
    }
    // The list holds one full path per line, ended by CR LF, so tests join several of these in the
    // order the files are expected to be written.
    std::string Listed(const wchar_t* name) const { return Narrow(folder_ + L"\\" + name) + "\r\n"; }

    std::wstring folder_;
};

// A single text gets the name without a number. The path of the written file stays on the status
// line, since NoPathsOnStatusLine is not set.
TEST_F(DocumentCopiesTest, OneReadmeIsReadmeTxt)
{
    Installation().script.productFlags = format::product_flag::CopyReadmes;
    Installation().script.readmeTexts = {Bytes("Read me.")};
    CopyDocuments();
    EXPECT_EQ(Read(L"readme.txt"), "Read me.");
    EXPECT_EQ(Read(L"readme1.txt"), "<missing>");
    EXPECT_EQ(std::string(UninstallFileList().Data()), Listed(L"readme.txt"));
    EXPECT_EQ(Narrow(CurrentStatusText().DataW()), Narrow(folder_ + L"\\readme.txt"));
    EXPECT_EQ(CurrentProgress(), 98);
}

TEST_F(DocumentCopiesTest, ThreeReadmesAreNumberedFromOne)
{
    Installation().script.productFlags = format::product_flag::CopyReadmes;
    Installation().script.readmeTexts = {Bytes("one"), Bytes("two"), Bytes("three")};
    CopyDocuments();
    EXPECT_EQ(Read(L"readme1.txt"), "one");
    EXPECT_EQ(Read(L"readme2.txt"), "two");
    EXPECT_EQ(Read(L"readme3.txt"), "three");
    // With more than one text the first is numbered too, so the plain name must not appear.
    EXPECT_EQ(Read(L"readme.txt"), "<missing>");
    EXPECT_EQ(std::string(UninstallFileList().Data()),
              Listed(L"readme1.txt") + Listed(L"readme2.txt") + Listed(L"readme3.txt"));
}

// The number of entries, not of non-empty texts, decides the naming: two entries, one of them
// empty, still give eula1.txt rather than eula.txt, and no eula2.txt is made.
TEST_F(DocumentCopiesTest, EmptyTextsAreSkippedButKeepTheNumbering)
{
    Installation().script.productFlags = format::product_flag::CopyLicences;
    Installation().script.licenceTexts = {Bytes("licence"), Bytes("")};
    CopyDocuments();
    EXPECT_EQ(Read(L"eula1.txt"), "licence");
    EXPECT_EQ(Read(L"eula.txt"), "<missing>");
    EXPECT_EQ(Read(L"eula2.txt"), "<missing>");
}

TEST_F(DocumentCopiesTest, NothingIsWrittenWithoutTheFlags)
{
    Installation().script.readmeTexts = {Bytes("Read me.")};
    Installation().script.licenceTexts = {Bytes("licence")};
    Installation().script.backgroundBitmap = Bytes("BM....");
    CopyDocuments();
    EXPECT_EQ(Read(L"readme.txt"), "<missing>");
    EXPECT_EQ(Read(L"eula.txt"), "<missing>");
    EXPECT_EQ(Read(L"uninstall\\Installer Background.BMP"), "<missing>");
    EXPECT_TRUE(UninstallFileList().IsEmpty());
    // The progress reaches 98 even when there was nothing to copy.
    EXPECT_EQ(CurrentProgress(), 98);
}

TEST_F(DocumentCopiesTest, BackgroundGoesToTheUninstallFolder)
{
    Installation().script.productFlags = format::product_flag::SaveBackgroundBitmap |
                                         format::product_flag::CopyLicences |
                                         format::product_flag::NoPathsOnStatusLine;
    Installation().script.backgroundBitmap = Bytes("BM bitmap bytes");
    Installation().script.licenceTexts = {Bytes("licence")};
    // NoPathsOnStatusLine is set above, so this status must survive the copying; a path shown on
    // the way would replace it.
    SetStatus(26);
    CopyDocuments();
    EXPECT_EQ(Read(L"uninstall\\Installer Background.BMP"), "BM bitmap bytes");
    EXPECT_EQ(Read(L"eula.txt"), "licence");
    // The order matters here: the bitmap is listed before the licence.
    EXPECT_EQ(std::string(UninstallFileList().Data()),
              Listed(L"uninstall\\Installer Background.BMP") + Listed(L"eula.txt"));
    EXPECT_EQ(CurrentStatus(), 26);
}

TEST_F(DocumentCopiesTest, TextThatCannotBeWrittenIsSkipped)
{
    // The parent folder does not exist, so creating the file fails. The path must then stay out of
    // the uninstall list, and the step still finishes.
    Sequence().installDir.AssignW((folder_ + L"\\missing folder").c_str());
    Installation().script.productFlags = format::product_flag::CopyReadmes;
    Installation().script.readmeTexts = {Bytes("Read me.")};
    CopyDocuments();
    EXPECT_TRUE(UninstallFileList().IsEmpty());
    EXPECT_EQ(CurrentProgress(), 98);
}

}  // namespace
