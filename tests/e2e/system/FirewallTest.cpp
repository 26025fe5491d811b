// The firewall step of a crafted installer under Wine: each line's outcome
// in the log, and only the lines whose exception was added (and that are
// not marked to stay) in the record's "[Firewall]" section. Without the
// firewall's COM objects (FirewallWithoutComponents, run with the library switched
// off) the step says so and records nothing.
#include "tests/e2e/system/SystemState.h"

#include <gtest/gtest.h>

namespace {

class FirewallExceptions : public SystemState {
protected:
    void SetUp() override
    {
        SystemState::SetUp();
        contents_.script.firewallExceptions =
            "8080;Acme web;3;0\r\nbin\\missing.exe;Missing;0;0\r\n%InstallDir%\\readme.txt;Acme "
            "readme;0;0\r\n"
            "9090;Kept;1;1";
    }
    std::string App() const { return std::string(app_.begin(), app_.end()); }
};

TEST_F(FirewallExceptions, AddedLinesAreLoggedAndRecorded)
{
    Install();
    const std::string log = Log();
    const std::string app = Ansi(app_);
    for (const std::string& line :
         {std::string(
              "Added firewall exception: TCP port 8080\r\nAdded firewall exception: UDP port 8080\r\n"),
          "Failed to add firewall exception for \"" + app + "\\bin\\missing.exe\": file does not exist\r\n",
          "Added firewall exception: " + app + "\\readme.txt\r\n",
          std::string("Added firewall exception: TCP port 9090\r\n")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    const std::string record = Record();
    EXPECT_NE(record.find(
                  "\r\n\r\n[Firewall]\r\n8080;Acme web;3;0\r\n%InstallDir%\\readme.txt;Acme readme;0;0\r\n"),
              std::string::npos)
        << record;
    EXPECT_EQ(record.find("missing.exe"), std::string::npos);
    EXPECT_EQ(record.find("9090"), std::string::npos);
    Uninstall();
}

// Run with the firewall's library switched off (WINEDLLOVERRIDES hnetcfg=).
using FirewallWithoutComponents = FirewallExceptions;

TEST_F(FirewallWithoutComponents, WithoutTheFirewallNothingIsAddedOrRecorded)
{
    ASSERT_EQ(LoadLibraryW(L"hnetcfg.dll"), nullptr) << "run with the firewall library switched off";
    Install();
    EXPECT_NE(Log().find("Failed to connect to the firewall service: code 2\r\n"), std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("Added firewall exception"), std::string::npos);
    EXPECT_EQ(Record().find("[Firewall]"), std::string::npos);
}

TEST_F(FirewallExceptions, ALineWithThreeFieldsIsCorruptData)
{
    contents_.script.firewallExceptions = "8080;Acme web;3;0\r\n\r\n9090;Other;1";
    Install();
    EXPECT_FALSE(Exists(app_ + L"\\Uninstall.DAT"));
    EXPECT_FALSE(Exists(app_ + L"\\Install.LOG"));
}

}  // namespace
