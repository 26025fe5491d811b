// Support for the shortcut tests: links read back through the shell, and a
// fixture with an installation of its own (folders, string table, log,
// lists) that removes what it put into the shell's folders.
#pragma once

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/FileOperations.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/InstallationLists.h"
#include "session/SequenceState.h"
#include "session/StringTable.h"
#include "session/TemporaryLog.h"
#include "session/UninstallList.h"
#include "session/Variables.h"
#include "tests/unit/core/TestFolder.h"

#include <objidl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

// The fields of a link as loaded from its file. The icon index starts at -1 so that a 0 read from
// the link differs from a value that was never filled in.
struct LinkContent {
    std::wstring target;
    std::wstring arguments;
    std::wstring workingDir;
    std::wstring icon;
    int iconIndex = -1;
    int showCommand = 0;
};

// Position of the show command in the link file's header. The fields before it take 4 + 16 + 4 + 4
// + 24 + 4 + 4 = 60 bytes, which is 0x3C.
constexpr size_t kShowCommandOffset = 0x3C;

// Loads the file into a shell link object and asks it for each field except the show command,
// which is taken from the bytes on disk. The file must exist. Both interfaces are released before
// CoUninitialize, which pairs with the CoInitialize above.
inline LinkContent ReadLink(const String& path)
{
    LinkContent content;
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    IPersistFile* file = nullptr;
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    EXPECT_EQ(file->Load(path.DataW(), STGM_READ), S_OK);
    wchar_t text[MAX_PATH * 2] = {};
    // SLGP_RAWPATH asks for the path as stored, with environment variables left unexpanded.
    link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    content.target = text;
    // The buffer is shared by all the getters. Emptying it first keeps a getter that writes
    // nothing from passing on the previous field's text.
    text[0] = 0;
    link->GetArguments(text, MAX_PATH * 2);
    content.arguments = text;
    text[0] = 0;
    link->GetWorkingDirectory(text, MAX_PATH * 2);
    content.workingDir = text;
    text[0] = 0;
    link->GetIconLocation(text, MAX_PATH * 2, &content.iconIndex);
    content.icon = text;
    // Wine's shell link keeps the show command it saves but does not hand
    // it back after loading: it is read from the file's header instead.
    const std::string bytes = ReadFixture(path);
    // A file too short to hold the four bytes leaves showCommand at 0, which none of the expected
    // show commands equals.
    if (bytes.size() >= kShowCommandOffset + 4)
        std::memcpy(&content.showCommand, bytes.data() + kShowCommandOffset, 4);
    file->Release();
    link->Release();
    CoUninitialize();
    return content;
}

inline std::string Narrow(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow, -1, "?");
    return StdNarrow(narrow);
}

// For comparing paths whose case may change on the way through the shell. Each unit is lowered on
// its own, so the length stays the same.
inline std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towlower(c));
    return text;
}

class ShortcutTest : public TestFolder {
protected:
    static constexpr const wchar_t* kFailureText = L"Not created:";

    // The base SetUp must run first, since In() builds paths in its folder. Settings and sequence
    // are then replaced whole, because they are shared by the process and would carry over values
    // from an earlier test. The lists, the failure summary and the log are emptied for the same
    // reason.
    void SetUp() override
    {
        TestFolder::SetUp();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string unique =
            std::string("Palisade ") + test->name() + " " + std::to_string(GetCurrentProcessId());
        // Test name and process id together keep the links on the real desktop and start menu
        // apart from the user's own and from those of a parallel run. For example: "Palisade
        // WithoutIconTheTargetGivesIt 1234".
        uniqueName_ = String(std::wstring(unique.begin(), unique.end()).c_str());

        Installation() = InstallSettings();
        Installation().productNameW = uniqueName_;
        Installation().startMenuFolderW = uniqueName_;
        Sequence() = SequenceState();
        Sequence().installDir = In(L"install");
        Sequence().uninstallDir = In(L"install\\uninstall");
        ASSERT_TRUE(CreateDirectoryTreeW(Sequence().uninstallDir));

        // The table is reset, filled and then finished, in that order. Just the four strings that
        // the shortcut code is tested with are set, and the tests expect these very texts in names
        // and in the failure summary.
        ResetStringTable(1, 100);
        SetLocalisedString(31, 0, String(kFailureText));
        SetLocalisedString(33, 0, String(L"Uninstall"));
        SetLocalisedString(38, 0, String(L"Shortcut to %s"));
        SetLocalisedString(86, 0, String(L"Installation log"));
        FinishStringTable();

        InstallationLists().shortcuts.Clear();
        ClearUninstallFileList();
        ClearFailureSummary();
        ASSERT_TRUE(OpenTemporaryLog());
    }

    void TearDown() override
    {
        DiscardTemporaryLog();
        // A registered path may be a link or a whole folder, and a test that stopped early may not
        // have created it, so existence and kind are checked first. A failed deletion fails the
        // test, so leftovers in the shell do not go unnoticed.
        for (const String& path : shellPaths_) {
            if (Exists(path)) {
                EXPECT_TRUE(DirectoryExistsW(path) ? DeleteTreeW(path) : DeleteFileW(path))
                    << "left in the shell";
            }
        }
        TestFolder::TearDown();
    }

    // A path in one of the shell's folders that the test will create; removed afterwards.
    String InShellFolder(const wchar_t* variable, const String& name)
    {
        const String path = CombineW(VariableValue(variable), name);
        // Registered at once, before anything exists there, so TearDown knows the path however the
        // test ends.
        shellPaths_.push_back(path);
        return path;
    }

    std::string Log()
    {
        const String path = In(L"log.txt");
        {
            // The inner scope ends the copy's lifetime before the file is read back below.
            // CreateOrTruncate lets a test call Log() more than once and get the current log each
            // time.
            BlockFile copy;
            EXPECT_EQ(copy.Open(path, BlockFile::WideName | BlockFile::CreateOrTruncate), FileOk);
            CopyTemporaryLogTo(copy);
        }
        return ReadFixture(path);
    }

    static std::string RecordedLines() { return StdNarrow(UninstallFileList()); }
    static std::string Failures() { return StdNarrow(FailureSummary()); }

    String uniqueName_;

private:
    // Paths outside the test folder, which TestFolder::TearDown does not remove.
    std::vector<String> shellPaths_;
};
