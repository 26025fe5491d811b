// Windows Installer packages that cannot be installed or removed: the
// installer's code and text reach the log, the failure summary or the
// uninstaller's error list, and the record keeps what failed. The package
// that installs is shown end to end by the installer tests.
#include "components/MsiPackage.h"
#include "components/WindowsInstaller.h"
#include "tests/unit/components/RegistrationTest.h"

#include <cstdlib>

namespace {

// A file of that name that is no package; the installer refuses it with a
// code of its own choosing (Wine: 1627, Windows: 1620).
String DamagedPackage(const String& path)
{
    WriteFixture(path, std::string(4096, '\x5A'));
    return path;
}

// "<code>: <system text of code>\r\n" at the start of the text, code not 0.
::testing::AssertionResult CodeAndItsText(const std::string& text)
{
    char* end = nullptr;
    const unsigned long code = std::strtoul(text.c_str(), &end, 10);
    if (code == 0)
        return ::testing::AssertionFailure() << "no code in: " << text;
    char message[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, message,
                   sizeof message, nullptr);
    std::string expected = message;
    while (!expected.empty() &&
           (expected.back() == '\n' || expected.back() == '\r' || expected.back() == ' '))
        expected.pop_back();
    if (std::string(end) != ": " + expected + "\r\n")
        return ::testing::AssertionFailure() << "code " << code << " with: " << end;
    return ::testing::AssertionSuccess();
}

class MsiPackageTest : public RegistrationTest {};

TEST_F(MsiPackageTest, ADamagedPackageFailsWithTheInstallersCodeAndText)
{
    const String package = DamagedPackage(In(L"damaged.msi"));
    InstallMsiPackage(package, 2, true);
    const std::string text = "Installing MSI package \"" + Logged(package) + "\"...FAILED code ";
    ASSERT_EQ(Summary().rfind(text, 0), 0u) << Summary();
    EXPECT_TRUE(CodeAndItsText(Summary().substr(text.size())));
    EXPECT_EQ(InstallationLists().packageLines.Count(), 0);
    EXPECT_NE(Log().find(Summary()), std::string::npos);
}

TEST_F(MsiPackageTest, FailedRemovalsKeepTheirLinesAndMalformedLinesGo)
{
    const String damaged = DamagedPackage(In(L"damaged \u6771\u4eac.msi"));
    Array<String> lines;
    const String kept = String::Formatted("\"%s\",2", StdNarrow(NarrowPath(damaged)).c_str());
    lines.AddCopy(kept);
    lines.AddCopy(String("\"C:\\a.msi\",2,extra"));
    String errors;
    RemoveRecordedPackages(lines, errors);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(StdNarrow(lines.At(0)), StdNarrow(kept));
    const std::wstring prefix = L"Failed to uninstall damaged \u6771\u4eac.msi, code ";
    ASSERT_EQ(Std(errors).rfind(prefix, 0), 0u) << Std(errors);
    const String rest = String(Std(errors).substr(prefix.size()).c_str());
    EXPECT_TRUE(CodeAndItsText(StdNarrow(NarrowPath(rest))));
}

TEST(MsiRemoval, AppendsRemoveAllToTheCommandLine)
{
    EXPECT_EQ(Std(RemovalCommandLine(String(L"REBOOT=R"))), L"REBOOT=R REMOVE=ALL");
    EXPECT_EQ(Std(RemovalCommandLine(String())), L"REMOVE=ALL");
}

TEST_F(MsiPackageTest, InstallAndUninstallReturnTheInstallersCode)
{
    const String damaged = DamagedPackage(In(L"damaged.msi"));
    const unsigned refused = MsiInstall(damaged, String(L"REBOOT=R"), 2, nullptr);
    EXPECT_NE(refused, 0u);
    EXPECT_NE(refused, kWindowsInstallerUnavailable);
    EXPECT_EQ(MsiUninstall(damaged, String(L"REBOOT=R"), 2, nullptr), refused);
}

}  // namespace
