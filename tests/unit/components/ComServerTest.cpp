// COM servers registered and unregistered for real: regsvr32 first, the
// server's own exports in this process when that fails.
#include "components/ComServer.h"
#include "components/ComponentRegistration.h"
#include "tests/unit/components/RegistrationTest.h"

namespace {

constexpr unsigned kNoEntryPoint = 4;  // regsvr32: the library lacks the export

class ComServerTest : public RegistrationTest {
protected:
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + PALISADE_TEST_CLSID).c_str());
        RegistrationTest::TearDown();
    }
};

TEST_F(ComServerTest, RegistersAndUnregistersAServerWithAHostileName)
{
    const String server = Copy(L"test-com-server.dll", std::wstring(kHostileName) + L".dll");
    unsigned code = 1;
    ASSERT_TRUE(RegisterComServer(server, code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(TestClassRegistered());
    UnregisterComServer(server);
    EXPECT_FALSE(TestClassRegistered());
}

struct Refusal {
    const wchar_t* fixture;  // null: no file at all
    const char* why;
};

class RefusedServer : public ComServerTest, public ::testing::WithParamInterface<Refusal> {};

// A library without the export, a server whose export reports an error and
// a missing file all fail; none of them counts as registered.
TEST_P(RefusedServer, IsReportedAsFailedInLogAndSummary)
{
    const String server = GetParam().fixture ? Copy(GetParam().fixture, L"server.dll") : In(L"missing.dll");
    InstallationLists().comServers.AddCopy(server);
    RegisterComponentsAfterFiles();
    EXPECT_FALSE(TestClassRegistered());
    const std::string announcement = "Registering COM File \"" + Logged(server) + "\"...FAILED, code ";
    EXPECT_NE(Summary().find(announcement), std::string::npos) << GetParam().why << "\n" << Summary();
    EXPECT_NE(Log().find(announcement), std::string::npos) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(Servers, RefusedServer,
                         ::testing::Values(Refusal{L"test-plain-library.dll", "no DllRegisterServer"},
                                           Refusal{L"test-failing-server.dll", "DllRegisterServer fails"},
                                           Refusal{nullptr, "no file"}));

TEST_F(ComServerTest, ALibraryWithoutTheExportFailsWithRegsvr32sCode)
{
    const String server = Copy(L"test-plain-library.dll", L"plain.dll");
    unsigned code = 0;
    EXPECT_FALSE(RegisterComServer(server, code));
    EXPECT_EQ(code, kNoEntryPoint);
}

TEST_F(ComServerTest, ARegisteredServerIsLoggedOkAndLeavesNoFailure)
{
    const String server = Copy(L"test-com-server.dll", L"server.dll");
    InstallationLists().comServers.AddCopy(server);
    RegisterComponentsAfterFiles();
    EXPECT_TRUE(TestClassRegistered());
    EXPECT_EQ(Summary(), "");
    EXPECT_NE(Log().find("Registering COM File \"" + Logged(server) + "\"...OK\r\n"), std::string::npos);
}

// The fault inside DllRegisterServer (regsvr32 fails first, then the
// server is called in this process) is caught; the next server follows.
TEST_F(ComServerTest, AFaultInsideTheServerIsCaughtAndTheNextOneRegistered)
{
    const String faulting = Copy(L"test-faulting-server.dll", L"faulting.dll");
    const String server = Copy(L"test-com-server.dll", L"server.dll");
    InstallationLists().comServers.AddCopy(faulting);
    InstallationLists().comServers.AddCopy(server);
    RegisterComponentsAfterFiles();
    EXPECT_TRUE(TestClassRegistered());
    EXPECT_EQ(Summary(), "Crashed while registering COM file faulting.dll\r\n");
    const std::string log = Log();
    EXPECT_TRUE(HasInOrder(log, {"Registering COM File \"" + Logged(faulting) + "\"...CRASHED!\r\n",
                                 "Registering COM File \"" + Logged(server) + "\"...OK\r\n"}))
        << log;
    // The fault left the server loaded.
    FreeLibrary(GetModuleHandleW(faulting.DataW()));
}

}  // namespace
