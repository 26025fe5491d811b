// The run's message boxes as the uninstaller shows them: centred on the
// work area, buttons relabelled from the restored
// string table, with images and widened to fit their captions.
#include "tests/gui/WizardProduct.h"

#include "tests/support/ProgramRun.h"

#include <filesystem>

namespace {

// Adds no set-up of its own: each test writes its project text, installs with /a and starts the
// uninstaller with the command found in the registry.
class UninstallerBoxes : public WizardProduct {};

TEST_F(UninstallerBoxes, ConfirmationAndCompletionFollowTheProduct)
{
    // String 79 is made long and string 80 short, so that the widths of the two buttons can be
    // told apart below.
    project = "[install]\nask_directory = false\nask_start_menu = false\n"
              "[uninstall]\ncompletion_message = true\n"
              "[ui]\ngreeting = false\nbutton_images = true\nwindow_icons = true\n"
              "[ui.strings.English]\n79 = \"Yes, remove every file of it\"\n80 = \"Keep\"\n";
    Build();
    const ProgramResult install = RunProgram(InstallerCommand(L"/a"), {}, 120000);
    ASSERT_EQ(install.exitCode, 1u);
    const std::wstring command = ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"UninstallString");
    ASSERT_FALSE(command.empty());
    // Read while the product is still installed; the path is needed again after the
    // uninstallation.
    const std::wstring folder = ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"InstallLocation");

    InstallerProcess uninstaller(command);
    const PageView box = Next(uninstaller, PageKind::MessageBox);
    ASSERT_EQ(box.kind, PageKind::MessageBox);
    Picture(box, "confirmation");
    EXPECT_EQ(box.caption, Str(55));
    EXPECT_EQ(box.Text(0xFFFF), Str(53));
    // With button_images set, a space precedes each caption. The other test leaves that setting
    // out and expects the bare string.
    EXPECT_EQ(box.Text(IDYES), L" " + Str(79));
    EXPECT_EQ(box.Text(IDNO), L" " + Str(80));
    // BM_GETIMAGE returns the bitmap's handle, or 0 when the button has none.
    for (int id : {IDYES, IDNO})
        EXPECT_NE(SendMessageW(GetDlgItem(box.window, id), BM_GETIMAGE, IMAGE_BITMAP, 0), 0) << id;
    // Text extents and icons are checked in the uninstaller's own process
    // (tests/unit/ui); here the long caption makes its button the wider one.
    const RECT& yesRect = box.Find(IDYES)->rect;
    // Both rectangles are relative to the box's client area, because CollectControl converts them,
    // and so can be compared with client.right.
    const RECT& noRect = box.Find(IDNO)->rect;
    EXPECT_GT(yesRect.right - yesRect.left, 2 * (noRect.right - noRect.left)) << "widened";
    EXPECT_LT(yesRect.right, noRect.left);
    EXPECT_LE(noRect.right, box.client.right) << "the box grew with it";

    RECT work = {}, window = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(box.window, &window);
    // Halving whole pixels may lose one: a window from 909 to 1010 has its middle at 959, in a
    // work area of 1920 with its middle at 960. Hence the tolerance of 1.
    EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);

    Press(box.window, IDYES);
    FinishAtTheCompletionBox(uninstaller);
    EXPECT_FALSE(std::filesystem::exists(folder + L"\\readme.txt"));
}

// Answers the confirmation with No and expects the files to remain. The product is still installed
// then, so the test ends by removing it.
TEST_F(UninstallerBoxes, NoToTheConfirmationKeepsTheProduct)
{
    project = "[install]\nask_directory = false\nask_start_menu = false\n[ui]\ngreeting = false\n";
    Build();
    ASSERT_EQ(RunProgram(InstallerCommand(L"/a"), {}, 120000).exitCode, 1u);
    const std::wstring folder = ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"InstallLocation");
    InstallerProcess uninstaller(ReadRegistry(HKEY_LOCAL_MACHINE, UninstallKey(), L"UninstallString"));
    const PageView box = Next(uninstaller, PageKind::MessageBox);
    EXPECT_EQ(box.Text(IDNO), Str(80));
    Press(box.window, IDNO);
    // Declining ends with exit code 1 too, so the code alone does not tell whether anything was
    // removed; the file check below does.
    EXPECT_EQ(uninstaller.WaitForExit(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder + L"\\readme.txt"));
    UninstallQuietly();
}

}  // namespace
