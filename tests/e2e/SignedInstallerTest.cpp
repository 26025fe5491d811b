// A code signature added after the build changes the stub (its certificate
// table entry and the bytes after the archive). With the stub checksum
// switched on (ProductFlags bit 32) the signed installer is corrupt (40);
// without it, it still reads its archive.
#include "tests/support/CraftedInstaller.h"
#include "tests/support/CraftedPaths.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/UnixCommand.h"

#include "format/Codes.h"
#include "session/Archive.h"
#include "session/ScriptSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Signs with the native tools through the Unix side of Wine; the signed
// file is awaited (it appears complete).
std::wstring SignedInstaller(format::ArchiveContents contents)
{
    const std::wstring unsignedName = FileNameForCurrentTest(L"-unsigned.exe");
    const std::wstring signedName = FileNameForCurrentTest(L"-signed.exe");
    const std::wstring signedPath = CraftedPath(signedName);
    DeleteFileW(signedPath.c_str());
    EXPECT_EQ(
        CraftInstaller(WindowsPath(PALISADE_ENGINE), contents, SmallBlocks(), CraftedPath(unsignedName)), "");

    const std::string command = std::string("/bin/sh \"") + PALISADE_SOURCE_DIR +
                                "/tests/e2e/sign-installer.sh\" \"" + UnixCraftedPath(unsignedName) +
                                "\" \"" + UnixCraftedPath(signedName) + "\"";
    EXPECT_TRUE(StartUnixCommand(command));
    for (int wait = 0; wait < 600 && !FileExists(signedPath); ++wait)
        Sleep(100);
    EXPECT_TRUE(FileExists(signedPath)) << "osslsigncode did not sign the installer";
    EXPECT_NE(ReadWholeFile(signedPath), ReadWholeFile(CraftedPath(unsignedName)));
    return signedPath;
}

// Cancel ends a run at its first box (for a well-formed installer the
// greeting).
SeenDialog OnlyDialogOf(const std::wstring& installer)
{
    ProgramResult run = RunProgram(L"\"" + installer + L"\"", [](const SeenDialog&) { return IDCANCEL; });
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.dialogs.size(), 1u);
    return run.dialogs.empty() ? SeenDialog{} : run.dialogs[0];
}

TEST(SignedInstaller, WithStubChecksumIsCorrupt)
{
    format::ArchiveContents contents = SampleProduct();
    contents.script.productFlags |= format::product_flag::CheckStubChecksum;
    const SeenDialog box = OnlyDialogOf(SignedInstaller(contents));
    EXPECT_EQ(box.caption, L"Sample Setup");
    EXPECT_EQ(box.text, L"Sample Sample is damaged (code 40, 100%)");
}

TEST(SignedInstaller, WithoutStubChecksumReadsItsArchive)
{
    const format::ArchiveContents contents = SampleProduct();
    const std::wstring installer = SignedInstaller(contents);
    const SeenDialog box = OnlyDialogOf(installer);
    EXPECT_EQ(box.caption, L"");
    EXPECT_EQ(box.text, L"Welcome to Sample.");

    // The data area too, which only the installation sequence reads.
    MappedModule module(installer);
    SetupArchive archive;
    archive.Open(String(installer.c_str()), module.Image());
    InstallSettings settings;
    ReadScript(archive, StartupSettings(), settings);
    archive.OpenDataArea(false, true);
    for (const format::FileRecord& expected : contents.files) {
        format::FileRecordFields record;
        format::RecordContent content;
        archive.NextFileRecord(record, content, true);
        EXPECT_EQ(record, static_cast<const format::FileRecordFields&>(expected));
        EXPECT_TRUE(std::equal(content.bytes().begin(), content.bytes().end(), expected.content.begin(),
                               expected.content.end()));
    }
    archive.FinishDataArea();
}

}  // namespace
