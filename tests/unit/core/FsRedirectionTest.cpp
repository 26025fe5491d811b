/*
 * Reads the machine type of kernel32.dll through one system32 path before, during and after
 * redirection is switched off, so the PE header tells which system folder the path led to.
 */
#include "core/FsRedirection.h"

#include <gtest/gtest.h>

#include "core/OsVersion.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"

namespace {

// The machine field of a PE file's header; 0 when it cannot be read.
WORD ImageMachine(const String& path)
{
    const HANDLE file =
        CreateFileW(path.DataW(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    unsigned char header[4096];
    DWORD read = 0;
    ReadFile(file, header, sizeof(header), &read, nullptr);
    CloseHandle(file);
    // The DOS header takes 0x40 bytes and holds the offset of the PE header at 0x3C.
    if (read < 0x40)
        return 0;
    const DWORD peOffset = *reinterpret_cast<const DWORD*>(header + 0x3C);
    // Six bytes cover the 4-byte signature and the 2-byte machine field.
    if (peOffset + 6 > read)
        return 0;
    return *reinterpret_cast<const WORD*>(header + peOffset + 4);
}

TEST(FsRedirection, SwitchesBetweenTheTwoSystemFolders)
{
    if (!Is64BitWindows())
        GTEST_SKIP() << "32-bit Windows has no redirection";
    String kernel32 = WindowsFolderW();
    kernel32.AppendW(L"\\system32\\kernel32.dll");
    EXPECT_EQ(IMAGE_FILE_MACHINE_I386, ImageMachine(kernel32));

    void* state = nullptr;
    ASSERT_TRUE(DisableFsRedirection(&state));
    // Only the reading happens while redirection is off; the value is checked after it is
    // restored.
    const WORD unredirected = ImageMachine(kernel32);
    ASSERT_TRUE(RevertFsRedirection(state));

    EXPECT_EQ(IMAGE_FILE_MACHINE_AMD64, unredirected);
    EXPECT_EQ(IMAGE_FILE_MACHINE_I386, ImageMachine(kernel32));
}

}  // namespace
