// Steps that run foreign code fault there and the installation goes on: the
// shell's link object is replaced by a server that faults.
// Run by CTest in a prefix of its own (the replacement is machine state).
#include "integration/ShellLink.h"
#include "integration/ShortcutList.h"
#include "session/InstallLog.h"
#include "session/InstallationLists.h"
#include "tests/unit/integration/ShortcutTestSupport.h"

namespace {

const wchar_t kShellLinkServer[] =
    L"Software\\Classes\\CLSID\\{00021401-0000-0000-C000-000000000046}\\InprocServer32";

std::wstring ServerOfShellLink()
{
    wchar_t server[MAX_PATH] = {};
    DWORD size = sizeof server;
    RegGetValueW(HKEY_LOCAL_MACHINE, kShellLinkServer, nullptr, RRF_RT_REG_SZ, nullptr, server, &size);
    return server;
}

void SetServerOfShellLink(const std::wstring& server)
{
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kShellLinkServer, nullptr, REG_SZ, server.c_str(),
                              static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

class ForeignCodeFault : public ShortcutTest {
protected:
    void SetUp() override
    {
        ShortcutTest::SetUp();
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const String server = CombineW(DirectoryPartW(String(self)), String(L"faulting_com_server.dll"));
        original_ = ServerOfShellLink();
        ASSERT_FALSE(original_.empty());
        // A run that ended without its tear-down left its server in place.
        if (original_ == Std(server)) {
            wchar_t windows[MAX_PATH] = {};
            GetWindowsDirectoryW(windows, MAX_PATH);
            original_ = std::wstring(windows) + L"\\system32\\shell32.dll";
        }
        SetServerOfShellLink(Std(server));
        ClearFailureSummary();
    }

    void TearDown() override
    {
        if (!original_.empty())
            SetServerOfShellLink(original_);
        ClearFailureSummary();
        ShortcutTest::TearDown();
    }

    std::wstring original_;
};

TEST_F(ForeignCodeFault, FaultInTheLinkObjectFailsThatLinkOnly)
{
    String written;
    EXPECT_FALSE(CreateLink(In(L"App"), In(L"app.exe"), String(), String(), String(), 0, written));
    EXPECT_FALSE(Exists(In(L"App.LNK")));
    EXPECT_NE(StdNarrow(FailureSummary()).find("Crash while creating a shortcut.\r\n"), std::string::npos);

    // Still alive, and the next link gets its own try.
    EXPECT_FALSE(CreateLink(In(L"Second"), In(L"app.exe"), String(), String(), String(), 0, written));
}

}  // namespace
