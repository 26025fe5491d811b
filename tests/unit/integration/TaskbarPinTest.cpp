/*
 * Runs PinToTaskbar against script settings placed in the shared installation state and judges it
 * by its traces: the log, the status text, the files left behind and the lines recorded for the
 * uninstaller. The settings must be in place before the call, since it takes no arguments. Tests
 * that expect a pin attempt are skipped where Windows has no pinning verb.
 */
#include "integration/TaskbarPin.h"

#include "core/OsVersion.h"
#include "core/SystemFolders.h"
#include "tests/unit/integration/ShortcutTestSupport.h"
#include "ui/StatusLine.h"

namespace {

using TaskbarPinTest = ShortcutTest;

// Accepts NT versions from 6.1 up to, but not including, 10: 6.0 gives 600 and fails, 6.1 gives
// 601 and passes, and 10.0 gives 1000 but is stopped by the last condition.
bool PinningWindows()
{
    const OsVersionRecord& os = OsVersion();
    return os.platformId == kPlatformNt && os.major * 100 + os.minor >= 601 && os.major < 10;
}

std::u16string U16(const wchar_t* text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

std::string PinnedLinkLine(const String& name)
{
    return Narrow(VariableValue(L"AppDataDir")) +
           "\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar\\" + Narrow(name) + ".lnk\r\n";
}

// Wine's shell has no "taskbarpin" verb: the failure path runs, and the pin
// is recorded all the same for the uninstaller's unpinning.
TEST_F(TaskbarPinTest, FailedVerbIsLoggedAndThePinRecorded)
{
    if (!PinningWindows())
        GTEST_SKIP() << "this Windows version has no pinning verb to try";
    const String program = In(L"install\\app.exe");
    WriteFixture(program, "MZ");
    // The quotes and the argument must not reach the log, which is expected to show the bare
    // program path.
    std::wstring command = L"\"" + Std(program) + L"\" /pinned";
    Installation().script.taskbarPinCommand = U16(command.c_str());
    Installation().script.taskbarPinName = U16(L"<product> pin");
    SetPlaceholderValues(uniqueName_, String(), String());
    String name = uniqueName_;
    name.AppendW(L" pin");

    PinToTaskbar();

    const std::string log = Log();
    const std::string first = "Pin to taskbar(" + Narrow(program) + "): FAIL\r\n";
    ASSERT_EQ(log.rfind(first, 0), 0u) << log;
    // More than two extra characters means that some text, not just a line end, follows the FAIL
    // line.
    EXPECT_GT(log.size(), first.size() + 2);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    EXPECT_EQ(Std(CurrentStatusText()), L"Pin to taskbar");
    String temporary = CombineW(TempFolderW(), name);
    temporary.AppendW(L".LNK");
    EXPECT_FALSE(Exists(temporary));
    EXPECT_EQ(RecordedLines(), PinnedLinkLine(name));
    EXPECT_EQ(Failures(), "");
}

TEST_F(TaskbarPinTest, EmptyNameIsTheProductName)
{
    if (!PinningWindows())
        GTEST_SKIP() << "this Windows version has no pinning verb to try";
    // The pin name stays unset. The log is compared only up to the colon, so either outcome of the
    // verb will do.
    Installation().script.taskbarPinCommand = U16(L"C:\\windows\\notepad.exe");

    PinToTaskbar();

    EXPECT_EQ(Log().rfind("Pin to taskbar(C:\\windows\\notepad.exe): ", 0), 0u);
    EXPECT_EQ(RecordedLines(), PinnedLinkLine(uniqueName_));
}

TEST_F(TaskbarPinTest, NoCommandNoPin)
{
    PinToTaskbar();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(RecordedLines(), "");
}

}  // namespace
