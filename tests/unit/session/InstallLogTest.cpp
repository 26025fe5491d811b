// The installation log through its interface, with real files: the
// temporary log in the temporary folder, Install.LOG in a test folder.
#include "session/ClosingMessage.h"
#include "session/ExitRoutine.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "tests/unit/core/FatalCapture.h"
#include "tests/unit/core/TestFolder.h"

#include "core/BlockFile.h"
#include "core/FileErrors.h"
#include "core/OsDescription.h"
#include "format/ProductFlags.h"
#include "session/StringTable.h"

#include <regex>
#include <set>
#include <string>

namespace {

// These two texts must match strings 31 and 43 that PrepareProduct puts into the string table.
const char kCompletion[] = "Installation Complete";
const char kNotWritten[] = "Could not write:";

// Stands between two logs in one file. The log before it already ends its last line, so the two
// line ends here make two blank lines above the row of 46 asterisks.
std::string Separator()
{
    return "\r\n\r\n" + std::string(46, '*') + "\r\n";
}

// The "Install date: " values replaced by "<date>", each checked against
// the mask "d-M-yy h:ii:ssap".
std::string WithoutDates(const std::string& log)
{
    // The value runs up to the carriage return, so the match cannot spill into the next line of
    // the header.
    static const std::regex dateLine("Install date: ([^\r]*)\r\n");
    // Accepts, for example, "5-Mar-2024 9:05:07p": day and hour may have one digit, while the year
    // needs four and minutes and seconds need two.
    static const std::regex date("[0-9]{1,2}-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-[0-9]{4} "
                                 "[0-9]{1,2}:[0-9]{2}:[0-9]{2}[ap]");
    // A date of the wrong form is reported but replaced all the same, so the comparison of the
    // rest of the log still gives a useful result.
    for (auto it = std::sregex_iterator(log.begin(), log.end(), dateLine); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(std::regex_match((*it)[1].str(), date)) << "date " << (*it)[1].str();
    return std::regex_replace(log, dateLine, "Install date: <date>\r\n");
}

// Removes the first occurrence only. A missing part is reported as a failure and the text comes
// back unchanged.
std::string Erased(std::string text, const std::string& part)
{
    const size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos)
        text.erase(at, part.size());
    return text;
}

// A product with a string table, in automatic mode, logging always.
void PrepareProduct()
{
    ResetStringTable(1, 50);
    SetLanguageName(0, String(L"English"));
    SetLocalisedString(31, 0, String(L"Could not write:"));
    SetLocalisedString(43, 0, String(L"Installation Complete"));
    FinishStringTable();
    ClearFailureSummary();

    InstallSettings& settings = Installation();
    // Starts from default settings, since the object is shared by all tests of the process and a
    // test may have changed flags, version or subfolder.
    settings = InstallSettings();
    settings.automaticMode = true;
    settings.productNameW = String(L"Palisade Demo");
    settings.versionW = String(L"2.1");
    settings.script.uninstallSubdir = "Uninstall";
    settings.script.productFlags = format::product_flag::AlwaysWriteInstallLog;
    Sequence() = SequenceState();
}

class InstallLogTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        PrepareProduct();
        // Has to follow PrepareProduct, which replaces the whole sequence state and would wipe the
        // folder again.
        Sequence().installDir = In(L"Product");
        ASSERT_TRUE(CreateDirectoryW(In(L"Product").DataW(), nullptr));
        // The log's folder is created here because finishing does not create it: when it is
        // missing, Install.LOG is skipped.
        ASSERT_TRUE(CreateDirectoryW(In(L"Product\\Uninstall").DataW(), nullptr));
    }

    void TearDown() override
    {
        DiscardTemporaryLog();
        ClearFailureSummary();
        Sequence() = SequenceState();
        TestFolder::TearDown();
    }

    String LogPath() const { return In(L"Product\\Uninstall\\Install.LOG"); }
    std::string InstallLog() const { return ReadFixture(LogPath()); }

    // One installation: the temporary log with the given lines, then the
    // finishing step without messages.
    void Install(const std::string& lines, bool previousInstallationFound = false)
    {
        // A failed assertion leaves only this helper, not the test that called it; the test then
        // fails at its own checks as well.
        ASSERT_TRUE(OpenTemporaryLog());
        // LogText adds no line end, so callers put "\r\n" into the lines they pass.
        LogText(lines.c_str());
        FinishLog(previousInstallationFound, false, nullptr);
    }

    // The expected header with the date already masked, for comparison with the result of
    // WithoutDates. The argument is a complete line with its own line end, such as "Install type:
    // New\r\n", or empty for none.
    std::string Header(const std::string& insertAfterDate = "") const
    {
        return "Installation log for: Palisade Demo\r\n"
               "Install date: <date>\r\n" +
               insertAfterDate + "Install location: " + StdNarrow(NarrowPath(In(L"Product"))) +
               "\r\n"
               "Installer version: 31.0.5\r\n"
               "Product version: 2.1\r\n"
               "Operating system: " +
               StdNarrow(OsDescription()) + "\r\n\r\n";
    }
};

TEST_F(InstallLogTest, FirstLogIsHeaderBodyAndOutcome)
{
    ASSERT_TRUE(OpenTemporaryLog());
    // LogText leaves the line open and LogLine closes it, so these two calls make the single line
    // "Creating folders... OK".
    LogText("Creating folders... ");
    LogLine("OK");
    // The word FAILED in a line has no effect on the outcome. Only entries made with AddFailure or
    // AddFailureText count, so the log still ends with the completion text.
    LogLine("Copying files... FAILED (kept the old one)");
    FinishLog(false, false, nullptr);

    EXPECT_EQ(WithoutDates(InstallLog()), Header() +
                                              "Creating folders... OK\r\n"
                                              "Copying files... FAILED (kept the old one)\r\n"
                                              "\r\n" +
                                              kCompletion + "\r\n");
}

TEST_F(InstallLogTest, SecondInstallationAppendsAfterTheSeparator)
{
    Install("first run\r\n");
    const std::string first = InstallLog();
    Install("second run\r\n");

    const std::string both = InstallLog();
    // Compares the start of the file byte by byte with the first log, dates included. Only the
    // rest is then masked and checked as the second log.
    ASSERT_EQ(both.compare(0, first.size(), first), 0) << "the first log must stay as it was";
    EXPECT_EQ(WithoutDates(both.substr(first.size())),
              Separator() + Header() + "second run\r\n\r\n" + kCompletion + "\r\n");
}

TEST_F(InstallLogTest, BlankProductVersionLeavesOnlyThatLineOut)
{
    Install("body\r\n");
    const std::string withVersion = WithoutDates(InstallLog());
    // A version of nothing but spaces and tabs counts as blank, just like an empty one.
    for (const wchar_t* blank : {L"", L" \t"}) {
        // Without this the next installation would append after a separator, and the comparison
        // with a single log would fail.
        ASSERT_TRUE(DeleteFileW(LogPath().DataW()));
        Installation().versionW = String(blank);
        Install("body\r\n");
        EXPECT_EQ(WithoutDates(InstallLog()), Erased(withVersion, "Product version: 2.1\r\n"));
    }
}

TEST_F(InstallLogTest, ReplacedVersionFollowsTheProductVersion)
{
    // The other tests leave the old version empty, and their expected header has no such line. The
    // search text spans three lines to fix the position between product version and operating
    // system.
    Sequence().oldVersion = String("1.9");
    Install("");
    EXPECT_NE(InstallLog().find("Product version: 2.1\r\nOverwriting version: 1.9\r\nOperating system: "),
              std::string::npos);
}

// The version read back from the Uninstall key is a marked text; the log
// line is ANSI like the others, without the marker.
TEST_F(InstallLogTest, ReplacedVersionInUtf8IsWrittenInTheCodePage)
{
    // The bar at the start marks UTF-8 text. The bytes C3 A9 stand for é, which becomes the single
    // byte E9 in the log, so the check expects an ANSI code page such as Windows-1252.
    Sequence().oldVersion = String("|1.9 b\xC3\xA9ta");
    Install("");
    EXPECT_NE(InstallLog().find("Overwriting version: 1.9 b\xE9ta\r\n"), std::string::npos) << InstallLog();
}

struct InstallTypeCase {
    bool uninstallRecord;
    bool previousInstallationFound;
    const char* line;  // empty: no line
};

TEST_F(InstallLogTest, InstallTypeOnlyForProductsWithAnUninstallRecord)
{
    // Without an uninstall record the line is missing whether or not a previous installation was
    // found. With one, that argument chooses between "New" and "Reinstall".
    const InstallTypeCase cases[] = {
        {false, false, ""},
        {false, true, ""},
        {true, false, "Install type: New\r\n"},
        {true, true, "Install type: Reinstall\r\n"},
    };
    for (const InstallTypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.uninstallRecord ? "record" : "no record") +
                     (c.previousInstallationFound ? ", previous" : ", new"));
        // Each case needs a fresh file, as a second log would be appended to the first. In the
        // first case there is nothing to delete.
        DeleteFileW(LogPath().DataW());
        // The log flag stays set in all cases, because a successful installation without it writes
        // no file to compare.
        Installation().script.productFlags =
            format::product_flag::AlwaysWriteInstallLog |
            (c.uninstallRecord ? format::product_flag::KeepsUninstallRecord : 0);
        Install("", c.previousInstallationFound);
        EXPECT_EQ(WithoutDates(InstallLog()), Header(c.line) + "\r\n" + kCompletion + "\r\n");
    }
}

TEST_F(InstallLogTest, SuccessWithoutAlwaysWrittenFlagWritesNothing)
{
    // Clears the flag set by PrepareProduct. With no failure recorded either, nothing asks for a
    // log.
    Installation().script.productFlags = 0;
    Install("body\r\n");
    EXPECT_FALSE(Exists(LogPath()));
}

TEST_F(InstallLogTest, FailureWritesTheLogWithoutTheFlagAndEndsInTheSummary)
{
    // With the flag cleared, the recorded failures alone must cause the log to be written.
    Installation().script.productFlags = 0;
    ASSERT_TRUE(OpenTemporaryLog());
    LogLine("Copying files...");
    SetLastError(ERROR_ACCESS_DENIED);
    AddFailure("C:\\Product\\locked.dll");
    // This text goes into the summary as it is, without the "Could not write:" label or a system
    // error, unlike the entry made by AddFailure.
    AddFailureText("\r\n\r\nINSTALLER CRASHED!\r\nreport\r\n");
    FinishLog(false, false, nullptr);

    // The summary takes the place of the completion text. The entry from AddFailure is the item
    // line, the system's error text and a blank line; the raw text follows directly.
    EXPECT_EQ(WithoutDates(InstallLog()), Header() +
                                              "Copying files...\r\n"
                                              "\r\n"
                                              "*** FAILURE SUMMARY ***\r\n"
                                              "Could not write: C:\\Product\\locked.dll\r\n" +
                                              StdNarrow(SystemErrorText(ERROR_ACCESS_DENIED)) +
                                              "\r\n\r\n"
                                              "\r\n\r\nINSTALLER CRASHED!\r\nreport\r\n");
}

TEST_F(InstallLogTest, FailureEntryHoldsTheItemAndTheCurrentSystemError)
{
    EXPECT_FALSE(HasFailures());
    // Set after the HasFailures check, so that nothing runs between it and AddFailure that could
    // change the error.
    SetLastError(ERROR_PATH_NOT_FOUND);
    AddFailure("C:\\Missing\\file.txt");
    // AddFailure must leave the last error as it found it, although it looks up the error's text
    // on the way.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    const std::string errorText = StdNarrow(SystemErrorText(ERROR_PATH_NOT_FOUND));
    // An empty error text would let the comparison below pass without showing that the system's
    // message was recorded.
    ASSERT_FALSE(errorText.empty());
    EXPECT_TRUE(HasFailures());
    EXPECT_EQ(StdNarrow(FailureSummary()),
              std::string(kNotWritten) + " C:\\Missing\\file.txt\r\n" + errorText + "\r\n\r\n");
}

// The summary branch shows the page it is handed before Install.LOG is
// written, returns the page's choices and goes on like the other branches.
TEST_F(InstallLogTest, SummaryBranchShowsThePageThenWritesTheLog)
{
    // Static variables can be used in the lambda without a capture. They keep their values if the
    // test is repeated, so they are set again by hand below.
    static int shown;
    static bool logThereWhenShown;
    shown = 0;
    // Starts as true, so the check for false passes only if the page really ran and found no log.
    logThereWhenShown = true;
    const SummaryDisplay page = [] {
        ++shown;
        logThereWhenShown = GetFileAttributesW(InstallLogPathW().DataW()) != INVALID_FILE_ATTRIBUTES;
        SummaryChoices choices;
        choices.startProgram = true;
        choices.viewLog = true;
        return choices;
    };
    // PrepareProduct turns automatic mode on, in which no page is shown. An exit program is then
    // enough to choose the summary page.
    Installation().automaticMode = false;
    Installation().script.exitProgram = "tool.exe";
    Installation().script.productFlags |= format::product_flag::AlwaysWriteInstallLog;
    ASSERT_TRUE(OpenTemporaryLog());
    LogLine("Copying files... OK");
    // Confirms the branch first: with another choice FinishLog would not show the page, and the
    // checks below would fail for a less obvious reason.
    ASSERT_EQ(ChooseClosingMessage(false, true, Installation()), ClosingMessage::SummaryPage);
    const SummaryChoices choices = FinishLog(false, true, page);

    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(logThereWhenShown);
    EXPECT_TRUE(choices.startProgram);
    EXPECT_TRUE(choices.viewLog);
    EXPECT_FALSE(choices.openDocument);
    EXPECT_FALSE(choices.openSecondDocument);
    EXPECT_EQ(WithoutDates(InstallLog()), Header() + "Copying files... OK\r\n\r\n" + kCompletion + "\r\n");
    // Once the log is finished, a further line must land in Install.LOG itself, as after the other
    // branches.
    LogLine("after the end");
    EXPECT_NE(InstallLog().find("after the end\r\n"), std::string::npos);
}

TEST_F(InstallLogTest, LinesAfterFinishingGoStraightToInstallLog)
{
    Install("body\r\n");
    const std::string finished = InstallLog();
    // Two calls again form one line. It follows the finished log directly, with no separator or
    // new header.
    LogText("Failed to launch command: ");
    LogLine("tool.exe");
    EXPECT_EQ(InstallLog(), finished + "Failed to launch command: tool.exe\r\n");
}

TEST_F(InstallLogTest, UnopenableInstallLogIsSkippedSilently)
{
    // The subfolder is never created, so Install.LOG cannot be opened. The failure added below
    // makes sure that FinishLog has a reason to write it.
    Installation().script.uninstallSubdir = "Not Created";
    SetLastError(ERROR_ACCESS_DENIED);
    AddFailure("item");
    Install("body\r\n");
    EXPECT_FALSE(Exists(In(L"Product\\Not Created")));
}

TEST_F(InstallLogTest, NoInstallationDirectoryMeansNoInstallLog)
{
    Sequence().installDir = String();
    EXPECT_TRUE(InstallLogPathW().IsEmpty());
    // If the missing folder were treated as an empty prefix, the path would shrink to the relative
    // name "Install.LOG". The current directory and the empty subfolder are chosen so that such a
    // file would appear exactly where the last check looks.
    SetCurrentDirectoryW(In(L"Product\\Uninstall").DataW());
    Installation().script.uninstallSubdir = "";
    Install("body\r\n");
    EXPECT_FALSE(Exists(In(L"Product\\Uninstall\\Install.LOG")));
}

// Opening ".LOG" files runs a command that copies the file, for as long as
// the object lives. The prefix has no association of its own, and Wine reads
// associations from the machine's classes only.
class LogAssociation {
public:
    explicit LogAssociation(const std::wstring& copyTarget)
    {
        const std::wstring command = L"cmd.exe /c copy \"%1\" \"" + copyTarget + L"\"";
        // The extension's default value names the program class, and the class holds the open
        // command. In that command %1 becomes the path of the opened file.
        SetDefault(L".LOG", kProgId);
        SetDefault(std::wstring(kProgId) + L"\\shell\\open\\command", command.c_str());
    }

    ~LogAssociation()
    {
        // Deletes the whole .LOG key, not only the value written here, so the object may be
        // created only where no such key existed before.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".LOG");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
    }

private:
    static constexpr const wchar_t* kProgId = L"PalisadeTest.LogCopy";

    static void SetDefault(const std::wstring& key, const wchar_t* value)
    {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                                  nullptr),
                  ERROR_SUCCESS);
        // The registry wants the size in bytes with the closing zero counted: two characters take
        // (2 + 1) * 2 = 6 bytes.
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
};

TEST_F(InstallLogTest, ViewLogOpensInstallLogWithItsAssociatedProgram)
{
    HKEY existing = nullptr;
    // Any existing key, even one without a program, skips the test, because the association would
    // overwrite it and then delete it.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L".LOG", 0, KEY_READ, &existing) == ERROR_SUCCESS) {
        RegCloseKey(existing);
        GTEST_SKIP() << "the system has an association for .LOG of its own";
    }
    Install("body\r\n");
    const String copy = In(L"viewed.txt");
    {
        LogAssociation association(Std(copy));
        ViewLog();
        // The copy is made by a separate process, so the test polls for up to 400 * 50 ms = 20 s.
        // It compares the full content, as the file may exist before it is complete. The
        // association has to live until then, hence the block.
        for (int tries = 0; tries < 400 && ReadFixture(copy) != InstallLog(); ++tries)
            Sleep(50);
    }
    EXPECT_EQ(ReadFixture(copy), InstallLog());
}

// The temporary log stays open for writing while it exists.
std::string ReadOpenFile(const std::wstring& path)
{
    // Opens the file for reading only. If that fails the result is empty, so a file that cannot be
    // opened merely does not match the text searched for.
    BlockFile file;
    String bytes;
    const unsigned flags =
        BlockFile::OpenExisting | BlockFile::NoWrite | BlockFile::ShareRead | BlockFile::WideName;
    if (file.Open(String(path.c_str()), flags) == FileOk)
        file.ReadAll(bytes);
    return StdNarrow(bytes);
}

// The files in the temporary folder that hold exactly text.
std::set<std::wstring> TemporaryFilesHolding(const std::string& text)
{
    std::set<std::wstring> found;
    wchar_t temp[MAX_PATH];
    // The path returned ends with a backslash, so the pattern and the file names are appended
    // without one.
    GetTempPathW(MAX_PATH, temp);
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((std::wstring(temp) + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        const std::wstring path = std::wstring(temp) + entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ReadOpenFile(path) == text)
            found.insert(path);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

// One way for a temporary log to end. The lambdas in the table capture nothing and so convert to
// plain function pointers.
struct TemporaryLogEnd {
    const char* name;
    void (*end)();
};

const TemporaryLogEnd kTemporaryLogEnds[] = {
    {"discarded", [] { DiscardTemporaryLog(); }},
    {"finished", [] { FinishLog(false, false, nullptr); }},
    {"replaced by a new one", [] { OpenTemporaryLog(); }},
};

TEST_F(InstallLogTest, TemporaryLogIsAFileInTheTemporaryFolderUntilItEnds)
{
    for (const TemporaryLogEnd& c : kTemporaryLogEnds) {
        SCOPED_TRACE(c.name);
        // The case name and the process id make the text unique, so files left by other cases or
        // by test processes running at the same time do not match.
        const std::string line = std::string("temporary log ") + c.name + " in process " +
                                 std::to_string(GetCurrentProcessId()) + "\r\n";
        ASSERT_TRUE(OpenTemporaryLog());
        LogText(line.c_str());
        const std::set<std::wstring> files = TemporaryFilesHolding(line);
        // One exact match means that the text has reached the file while the log is still open,
        // and that the temporary log holds no header of its own.
        ASSERT_EQ(files.size(), 1u);
        c.end();
        // For the log replaced by a new one this also means that the new file does not take over
        // the old name.
        EXPECT_FALSE(Exists(String(files.begin()->c_str())));
    }
}

// Death tests: the child runs the test again and ends without tearing down,
// so these leave no folders behind.
class InstallLogExitTest : public testing::Test {
protected:
    void SetUp() override { PrepareProduct(); }
};

// The child sees the same line (no process id in it) and ends with another
// code when it cannot find its temporary log.
TEST_F(InstallLogExitTest, ExitRoutineDeletesTheTemporaryLog)
{
    const std::string line = "temporary log that the exit routine deletes\r\n";
    // The statement runs in a child process. Code 7 means the log was not found there, so a search
    // that finds nothing cannot pass as a deleted file; code 1 must come from ExitEngine.
    EXPECT_EXIT(
        {
            OpenTemporaryLog();
            LogText(line.c_str());
            if (TemporaryFilesHolding(line).size() != 1)
                ExitProcess(7);
            ExitEngine(1);
        },
        testing::ExitedWithCode(1), "");
    // The parent opened no log itself, so a match here could only be a file that a child left
    // behind.
    EXPECT_TRUE(TemporaryFilesHolding(line).empty());
}

struct ClosingCase {
    const char* name;
    bool automaticMode;
    bool messagesAllowed;
    bool failed;
    std::uint64_t flags;
    bool exitProgram;
    ClosingMessage expected;
    // The state of the OfferLog flag after the choice, since ChooseClosingMessage can clear it in
    // the settings it is given.
    bool offerLogAfterwards;
};

constexpr std::uint64_t kLog = format::product_flag::AlwaysWriteInstallLog;
constexpr std::uint64_t kOffer = format::product_flag::OfferLog;
constexpr std::uint64_t kRestart = format::product_flag::RestartNeeded;
constexpr std::uint64_t kQuiet = format::product_flag::NoClosingMessage;

// The cases fix an order of precedence. Automatic mode or forbidden messages give None, even after
// a failure. A failure otherwise asks about the log, even with kQuiet. On success kQuiet gives
// None despite an exit program, and kRestart gives Completion where the summary page would be
// chosen. OfferLog is dropped when a completion message is chosen but no log will be written:
// kOffer alone ends cleared, kLog | kOffer keeps it.
const ClosingCase kClosingCases[] = {
    {"automatic mode, success", true, true, false, kLog | kOffer, true, ClosingMessage::None, true},
    {"automatic mode, failure", true, true, true, kLog | kOffer, true, ClosingMessage::None, true},
    {"crash handler, failure", false, false, true, 0, false, ClosingMessage::None, false},
    {"crash handler, success", false, false, false, kOffer, false, ClosingMessage::None, true},
    {"failure asks about the log", false, true, true, kQuiet, false, ClosingMessage::ViewLogQuestion, false},
    {"success without closing message", false, true, false, kQuiet | kOffer, true, ClosingMessage::None,
     true},
    {"success, nothing to offer", false, true, false, 0, false, ClosingMessage::Completion, false},
    {"success, log offered without being written", false, true, false, kOffer, false,
     ClosingMessage::Completion, false},
    {"success, log offered", false, true, false, kLog | kOffer, false, ClosingMessage::SummaryPage, true},
    {"success, exit program", false, true, false, 0, true, ClosingMessage::SummaryPage, false},
    {"success, restart needed", false, true, false, kLog | kOffer | kRestart, true,
     ClosingMessage::Completion, true},
};

TEST(ClosingMessageTest, ChoiceFollowsModeOutcomeAndFlags)
{
    for (const ClosingCase& c : kClosingCases) {
        SCOPED_TRACE(c.name);
        InstallSettings settings;
        settings.automaticMode = c.automaticMode;
        settings.script.productFlags = c.flags;
        if (c.exitProgram)
            settings.script.exitProgram = "tool.exe";
        // The choice has to come before the flag is read, because the call itself may change the
        // flag.
        EXPECT_EQ(ChooseClosingMessage(c.failed, c.messagesAllowed, settings), c.expected);
        EXPECT_EQ((settings.script.productFlags & format::product_flag::OfferLog) != 0, c.offerLogAfterwards);
    }
}

TEST(ClosingMessageTest, EachExitDocumentLeadsToTheSummaryPage)
{
    // Walks over pointers to members so that each field is set alone in otherwise default
    // settings. With none of them set, the result would be the plain completion message, as in the
    // case with nothing to offer.
    for (std::string format::Script::*field :
         {&format::Script::exitDocument, &format::Script::exitProgram, &format::Script::exitSecondDocument}) {
        InstallSettings settings;
        settings.script.*field = "readme.txt";
        EXPECT_EQ(ChooseClosingMessage(false, true, settings), ClosingMessage::SummaryPage);
    }
}

}  // namespace
