// Control-panel applets under "Control Panel\Cpls": never a key of our
// own making, and the "[Registry]" line the uninstaller deletes by.
#include "components/Applet.h"
#include "core/RegistryKey.h"
#include "tests/unit/components/RegistrationTest.h"

namespace {

constexpr const wchar_t* kAppletsKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cpls";
// The label of kind 12 is a narrow text under the marker convention.
constexpr char kMarkedName[] = "|Applet \xE6\x9D\xB1\xE4\xBA\xAC";
// The same label as kMarkedName without its marker, as UTF-16: the bytes E6 9D B1 are U+6771 and
// E4 BA AC are U+4EAC.
constexpr wchar_t kName[] = L"Applet \u6771\u4eac";

bool AppletsKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppletsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class AppletTest : public RegistrationTest {};

// One test for both states of the key, which is the system's and shared.
TEST_F(AppletTest, FailsWithoutTheKeyAndRegistersUnderIt)
{
    const String applet = In(L"probe.cpl");
    const bool keyWasThere = AppletsKeyExists();
    // The state found at the start decides at the end whether the key stays, because it belongs to
    // the system and not to the test.
    if (keyWasThere) {
        ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, kAppletsKey), ERROR_SUCCESS) << "the key is not empty";
    }

    RegisterApplet(applet, kMarkedName);
    // Registering must fail here rather than create the missing parent key.
    EXPECT_FALSE(AppletsKeyExists());
    // The marker is gone from the label, and its two East Asian characters appear as one question
    // mark each.
    const std::string failure = "Registering control panel applet \"Applet ??\"...FAILED!\r\n";
    EXPECT_EQ(Summary().rfind(failure, 0), 0u) << Summary();
    // More than four further characters must follow the line, so the summary says more than that
    // it failed.
    EXPECT_GT(Summary().size(), failure.size() + 4);
    EXPECT_EQ(InstallationLists().registryLines.Count(), 0);

    // Empties the summary so that the later check for "" judges only the two registrations that
    // should succeed.
    ClearFailureSummary();
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAppletsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegCloseKey(key);
    RegisterApplet(applet, kMarkedName);
    // With an empty label the value is named after the file, probe.cpl.
    RegisterApplet(applet, "");
    RegistryKey applets;
    ASSERT_NE(applets.Open(HKEY_LOCAL_MACHINE, kAppletsKey, RegistryOpenOnly, KEY_READ), RegistryFailed);
    EXPECT_EQ(Std(applets.ReadStringW(kName)), Std(applet));
    EXPECT_EQ(Std(applets.ReadStringW(L"probe.cpl")), Std(applet));
    // Closes the key before the cleanup below deletes it.
    applets.CloseAll();
    EXPECT_EQ(Summary(), "");
    // Two lines for two successes: the failed attempt left nothing for the uninstaller to delete.
    ASSERT_EQ(InstallationLists().registryLines.Count(), 2);
    // The line holds the label as UTF-8 without the marker, following the key's path as its last
    // part.
    EXPECT_EQ(StdNarrow(InstallationLists().registryLines.At(0)),
              "\\HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cpls\\Applet "
              "\xE6\x9D\xB1\xE4\xBA\xAC");

    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAppletsKey, kName);
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAppletsKey, L"probe.cpl");
    if (!keyWasThere)
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kAppletsKey);
    const std::string log = Log();
    // The log still has the failure that was cleared from the summary, ahead of both successes.
    EXPECT_TRUE(HasInOrder(log, {failure, "Registering control panel applet \"Applet ??\"...OK\r\n",
                                 "Registering control panel applet \"probe.cpl\"...OK\r\n"}))
        << log;
}

}  // namespace
