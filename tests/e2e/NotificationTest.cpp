// The notification requests of a builder-made product, received by a
// scripted server on 127.0.0.1: the address for the kind of installation
// with the version percent-encoded, the uninstall address after a removal,
// and the exit routine waiting for the answer.
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/support/RegistryValue.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A version from the publisher with what breaks URLs and code pages, and
// the form it takes in the address.
const char kVersion[] = "2.0 \xC4\xB2\xE6\x9D\xB1 & % ^ ( ) ! ' ;";
// Digits and the dot stay, and each other byte becomes % and two hex digits: the bytes C4 B2 give
// %C4%B2, a space gives %20, and ! ' ( ) are escaped too.
const char kEncodedVersion[] = "2.0%20%C4%B2%E6%9D%B1%20%26%20%25%20%5E%20%28%20%29%20%21%20%27%20%3B";
// One whose letters the ANSI code page holds: encoded as UTF-8 all the same.
const char kAnsiVersion[] = "2.0 Caf\xC3\xA9 & % ^ ( ) ! ' ;";
// The accented letter is the two bytes C3 A9 in UTF-8 but the single byte E9 in a code page such
// as 1252, so %C3%A9 here tells the two encodings apart.
const char kEncodedAnsiVersion[] = "2.0%20Caf%C3%A9%20%26%20%25%20%5E%20%28%20%29%20%21%20%27%20%3B";

std::string FirstLine(const ReceivedRequest& request)
{
    return request.text.substr(0, request.text.find("\r\n"));
}

// The line must match from end to end, with a line break on both sides, so the request line itself
// is not found by it.
bool HasLine(const ReceivedRequest& request, const std::string& line)
{
    return request.text.find("\r\n" + line + "\r\n") != std::string::npos;
}

// An environment variable of the test process, and so of the programs it
// starts, for the lifetime of the object.
class EnvironmentSetting {
public:
    // The name is kept as a pointer and read again in the destructor, so it must outlive the
    // object; a literal does. A return of 0 means unset or empty, and 1024 or more that the buffer
    // was too small, when old holds nothing usable.
    EnvironmentSetting(const wchar_t* name, const wchar_t* value) : name_(name)
    {
        wchar_t old[1024];
        const DWORD length = GetEnvironmentVariableW(name, old, 1024);
        hadValue_ = length > 0 && length < 1024;
        if (hadValue_)
            old_ = old;
        SetEnvironmentVariableW(name, value);
    }
    ~EnvironmentSetting() { SetEnvironmentVariableW(name_, hadValue_ ? old_.c_str() : nullptr); }

private:
    const wchar_t* name_;
    bool hadValue_ = false;
    std::wstring old_;
};

class Notification : public ProductInstallation {
protected:
    // The base class goes first because name_ and Path() get their values there. The test's name
    // at the end keeps the product's Uninstall key apart from those of other tests, and the
    // letters outside Western code pages take the whole route through builder, engine and
    // registry.
    void SetUp() override
    {
        ProductInstallation::SetUp();
        product_ = L"Notify \u0132ssel Caf\u00e9 \u6771\u4eac & % ^ ( ) ! ' ; " + name_;
        app_ = Path(L"app \u0132\u6771");
    }
    void TearDown() override
    {
        // The base class deletes the key named after name_, but this product registers under
        // product_, so its key has to be removed here.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstallRoot + product_).c_str());
        ProductInstallation::TearDown();
    }

    // Builds the product with palisade-build; notify holds the lines of the
    // [notify] section, install those of [install] (or none).
    std::wstring Build(const char* version, const std::string& notify, const std::string& install = "",
                       const wchar_t* output = L"setup.exe")
    {
        const std::wstring project = Path(L"project\\project.toml");
        std::filesystem::create_directories(Path(L"project\\dist"));
        const format::Bytes readme{'r', 'e', 'a', 'd'};
        EXPECT_TRUE(WriteWholeFile(Path(L"project\\dist\\readme.txt"), readme));
        // The install lines come last in the [install] table, so they may open a subtable such as
        // [install.previous]: the [notify] header after them ends it.
        const std::string text = "[product]\nname = \"" + Utf8(product_) + "\"\nversion = \"" + version +
                                 "\"\npublisher = \"Palisade Tests\"\n\n[ui]\ngreeting = false\n\n"
                                 "[install]\nclosing_message = false\n" +
                                 install + "\n[notify]\n" + notify + "\n[[files]]\nsource = \"dist/**\"\n";
        EXPECT_TRUE(WriteWholeFile(project, format::Bytes(text.begin(), text.end())));
        const std::wstring installer = Path(output);
        const ProgramResult build =
            RunProgram(L"\"" + WindowsPath(PALISADE_BUILDER) + L"\" \"" + project + L"\" -o \"" + installer +
                       L"\" --stub \"" + WindowsPath(PALISADE_ENGINE) + L"\" --quiet");
        EXPECT_TRUE(build.started);
        EXPECT_EQ(build.exitCode, 0u);
        return installer;
    }

    // The expected exit code of 1 is that of an installer; the uninstaller runs below expect 0 and
    // therefore call RunProgram directly.
    ProgramResult Install(const std::wstring& installer, const std::wstring& switches,
                          const DialogAnswer& answer = {})
    {
        const ProgramResult run = RunProgram(L"\"" + installer + L"\" " + switches, answer);
        EXPECT_TRUE(run.started);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 1u);
        return run;
    }

    std::wstring Automatic() const { return L"/a /d:\"" + app_ + L"\""; }

    // Yields the value and line end of one [notify] entry, so that entries can be chained. The
    // path goes into a TOML basic string as it is and must hold no quote or backslash.
    std::string Address(const ScriptedServer& server, const char* path) const
    {
        std::string address(1, '"');
        address += server.Url(path);
        address += "\"\n";
        return address;
    }

    std::wstring product_;
    std::wstring app_;
};

TEST_F(Notification, AnAutomaticInstallationCallsTheInstallAddressWithTheEncodedVersion)
{
    ScriptedServer server({Reply("200 OK", "", "thanks")});
    // The three addresses differ in their path, so the request line shows which one was chosen.
    // The &n=1 after the placeholder must arrive as written: the encoding applies to the inserted
    // version, not to the address around it.
    const std::wstring installer =
        Build(kVersion, "install = " + Address(server, "/installed?v=%Version%&n=1") + "reinstall = " +
                            Address(server, "/reinstalled") + "upgrade = " + Address(server, "/upgraded"));
    Install(installer, Automatic());
    EXPECT_TRUE(Exists(app_ + L"\\readme.txt"));
    const std::vector<ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(FirstLine(requests[0]), std::string("GET /installed?v=") + kEncodedVersion + "&n=1 HTTP/1.1");
    EXPECT_TRUE(HasLine(requests[0], "User-Agent: Palisade Setup")) << requests[0].text;
    EXPECT_TRUE(HasLine(requests[0], "Accept: */*")) << requests[0].text;
}

// WinInet goes through the proxy of the environment, which is not there;
// the engine's own client connects directly.
TEST_F(Notification, WhenWinInetFailsTheEnginesOwnClientSendsTheRequest)
{
    ScriptedServer server({Reply("200 OK", "", "")});
    const std::wstring installer = Build(kVersion, "install = " + Address(server, "/installed?v=%version%"));
    int deadPort;
    {
        // The server goes out of scope at the end of the block and gives up its port, so the proxy
        // address built from it has no listener of this test.
        ScriptedServer closed({});
        deadPort = closed.Port();
    }
    {
        EnvironmentSetting proxy(L"http_proxy", (L"http://127.0.0.1:" + std::to_wstring(deadPort)).c_str());
        Install(installer, Automatic());
    }
    const std::vector<ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The whole text is compared because it identifies the sender: this User-Agent differs from
    // the one the previous test expects of the usual route. The count of one shows that the failed
    // attempt did not reach the server.
    EXPECT_EQ(requests[0].text, std::string("GET /installed?v=") + kEncodedVersion +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Marrow 14.0\r\n\r\n");
}

TEST_F(Notification, ASecondAutomaticInstallationCallsTheReinstallAddress)
{
    ScriptedServer server({Reply("200 OK", "", ""), Reply("200 OK", "", "")});
    const std::string notify = "install = " + Address(server, "/installed?v=%version%") +
                               "reinstall = " + Address(server, "/reinstalled?v=%version%") +
                               "upgrade = " + Address(server, "/upgraded?v=%version%");
    Install(Build("2.0", notify), Automatic());
    // The second run names no folder. Both installers carry the name product_ and thus share one
    // Uninstall key, which is what makes this run a reinstallation.
    Install(Build("3.0", notify, "", L"setup-3.exe"), L"/a");
    const std::vector<ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(FirstLine(requests[0]), "GET /installed?v=2.0 HTTP/1.1");
    // Automatic mode compares no versions: over a previous installation it
    // is a reinstallation.
    EXPECT_EQ(FirstLine(requests[1]), "GET /reinstalled?v=3.0 HTTP/1.1");
}

TEST_F(Notification, ANewerVersionOverTheInstalledOneCallsTheUpgradeAddress)
{
    ScriptedServer server({Reply("200 OK", "", ""), Reply("200 OK", "", "")});
    const std::string notify = "install = " + Address(server, "/installed?v=%version%") +
                               "reinstall = " + Address(server, "/reinstalled?v=%version%") +
                               "upgrade = " + Address(server, "/upgraded?v=%version%") +
                               "downgrade = " + Address(server, "/downgraded?v=%version%");
    const std::string compare = "\n[install.previous]\ncompare_versions = true\n";
    Install(Build("2.0", notify, compare), Automatic());
    std::vector<SeenDialog> questions;
    // Without /a the version question is asked, and the handler notes it before it answers Yes.
    // The project turns the greeting and the closing message off, so one dialog is all that may
    // appear.
    Install(Build("3.0", notify, compare, L"setup-3.exe"), L"", [&](const SeenDialog& dialog) {
        questions.push_back(dialog);
        return IDYES;
    });
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].text.find(app_), std::wstring::npos) << Widen(Utf8(questions[0].text));
    const std::vector<ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(FirstLine(requests[1]), "GET /upgraded?v=3.0 HTTP/1.1");
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"DisplayVersion").Text(),
              L"3.0");
}

struct UninstallCase {
    const char* version;
    const char* encoded;
};

void PrintTo(const UninstallCase& c, std::ostream* os)
{
    *os << c.encoded;
}

class UninstallNotification : public Notification, public ::testing::WithParamInterface<UninstallCase> {};

TEST_P(UninstallNotification, CallsTheNotifyUrlWithTheRecordedVersion)
{
    ScriptedServer server({Reply("200 OK", "", ""), Reply("200 OK", "", "")});
    // The placeholder is written in a different case in each address, as %version% and %VERSION%,
    // and both must be replaced.
    Install(Build(GetParam().version, "install = " + Address(server, "/installed?v=%version%") +
                                          "uninstall = " + Address(server, "/removed?v=%VERSION%")),
            Automatic());
    const std::wstring quiet =
        ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"QuietUninstallString").Text();
    ASSERT_FALSE(quiet.empty());
    const ProgramResult uninstall = RunProgram(quiet);
    ASSERT_TRUE(uninstall.started);
    EXPECT_EQ(uninstall.exitCode, 0u);
    const std::vector<ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(FirstLine(requests[0]), std::string("GET /installed?v=") + GetParam().encoded + " HTTP/1.1");
    EXPECT_EQ(FirstLine(requests[1]), std::string("GET /removed?v=") + GetParam().encoded + " HTTP/1.1");
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"DisplayName").type,
              static_cast<DWORD>(REG_NONE));
}

// The installer and the uninstaller send the same text, whether or not the
// ANSI code page holds the version's letters.
INSTANTIATE_TEST_SUITE_P(Versions, UninstallNotification,
                         ::testing::Values(UninstallCase{kVersion, kEncodedVersion},
                                           UninstallCase{kAnsiVersion, kEncodedAnsiVersion}));

TEST_F(Notification, AnUninstallationThatDoesNotCompleteCallsNothing)
{
    ScriptedServer server({Reply("200 OK", "", "")});
    // No install address is given, so the installation sends nothing and a request could come from
    // the removal alone.
    Install(Build("2.0", "uninstall = " + Address(server, "/removed")), Automatic());
    const std::wstring quiet =
        ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"QuietUninstallString").Text();
    // A file held open cannot be removed, so the removal is not complete.
    const HANDLE held =
        CreateFileW((app_ + L"\\readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProgramResult uninstall = RunProgram(quiet);
    // The handle is closed before the next ASSERT, which could leave the test and keep the file
    // locked against TearDown.
    CloseHandle(held);
    ASSERT_TRUE(uninstall.started);
    // The exit code is 0 here as after a full removal, so the record that stays in the registry is
    // what shows the incomplete one.
    EXPECT_EQ(uninstall.exitCode, 0u);
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product_, L"DisplayName").type,
              static_cast<DWORD>(REG_SZ));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Notification, TheExitRoutineWaitsForTheAnswer)
{
    ScriptedReply late = Reply("200 OK", "", "late but welcome");
    late.delayMs = 2000;
    ScriptedServer server({late});
    const std::wstring installer = Build("2.0", "install = " + Address(server, "/slow"));
    Install(installer, Automatic());
    // The time is taken as soon as the installer has ended, before Requests() can add any delay of
    // its own.
    const DWORD endTick = GetTickCount();
    const std::vector<ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_NE(requests[0].replyTick, 0u);
    EXPECT_FALSE(requests[0].clientGoneBeforeReply);
    // The answer is held back for 2000 ms, so an installer that ended without waiting would give a
    // much smaller difference.
    EXPECT_GE(endTick - requests[0].arrivalTick, 2000u);
}

// A first installation looks for the install address; the project sets just the upgrade one, so
// there is nothing to call.
TEST_F(Notification, AnEmptyAddressCallsNothing)
{
    ScriptedServer server({Reply("200 OK", "", "")});
    Install(Build("2.0", "upgrade = " + Address(server, "/upgraded")), Automatic());
    EXPECT_TRUE(Exists(app_ + L"\\readme.txt"));
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
