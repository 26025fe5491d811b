// The uninstaller image of an installer with ProductFlags2 bit 5: the
// section is cut out and the headers are fixed, which gives back the stub
// exactly; written to a file it runs as the plain engine, which holds no
// installation data.
#include "tests/support/CraftedInstaller.h"
#include "tests/support/CraftedPaths.h"
#include "tests/support/ProgramRun.h"

#include "format/Codes.h"
#include "session/Archive.h"
#include "session/ScriptSettings.h"

#include <gtest/gtest.h>

namespace {

// Crafts an installer around the built engine, reads it back and checks which uninstaller image
// the archive offers: the engine's own bytes when the strip flag is set, the whole installer file
// when it is not. The script has to be read before the image is asked for, since the flag travels
// in the installer's contents. The image comes out of the archive passed in, so each test declares
// the archive itself and keeps it alive while it looks at the image. The installer is mapped only
// during the call.
const UninstallerImage& UninstallerOf(const std::wstring& installer, SetupArchive& archive)
{
    MappedModule module(installer);
    archive.Open(String(installer.c_str()), module.Image());
    InstallSettings settings;
    ReadScript(archive, StartupSettings(), settings);
    return archive.Uninstaller();
}

TEST(UninstallerImage, WithoutTheSectionRunsAsThePlainEngine)
{
    format::ArchiveContents contents = SampleProduct();
    // Without this bit the image is the whole installer, as the second test shows.
    contents.productFlags2 |= format::product_flag2::StripSetupSection;
    const std::wstring installer = CraftedPath(FileNameForCurrentTest());
    ASSERT_EQ(CraftInstaller(WindowsPath(PALISADE_ENGINE), contents, SmallBlocks(), installer), "");

    SetupArchive archive;
    const UninstallerImage& image = UninstallerOf(installer, archive);
    ASSERT_FALSE(image.wholeOwnFile);
    EXPECT_EQ(image.size, image.strippedBytes.size());
    // Equality byte for byte shows that the headers were restored as well as the section removed;
    // the size alone would not tell.
    EXPECT_EQ(image.strippedBytes, ReadWholeFile(WindowsPath(PALISADE_ENGINE)));

    // The suffix keeps this file apart from the installer, whose name comes from the same test.
    const std::wstring uninstaller = CraftedPath(FileNameForCurrentTest(L"-uninstaller.exe"));
    ASSERT_TRUE(WriteWholeFile(uninstaller, image.strippedBytes));
    ProgramResult run = RunProgram(L"\"" + uninstaller + L"\"");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    // A search backwards from position 0 can match only at the start, so this checks the beginning
    // and leaves the rest of the message free.
    EXPECT_EQ(run.dialogs[0].text.rfind(L"This program performs installations and uninstallations.\r\n"
                                        L"There is no installation data present.",
                                        0),
              0u);
}

TEST(UninstallerImage, WithTheSectionIsTheWholeOwnFile)
{
    const std::wstring installer = CraftedPath(FileNameForCurrentTest());
    ASSERT_EQ(CraftInstaller(WindowsPath(PALISADE_ENGINE), SampleProduct(), SmallBlocks(), installer), "");
    SetupArchive archive;
    const UninstallerImage& image = UninstallerOf(installer, archive);
    EXPECT_TRUE(image.wholeOwnFile);
    EXPECT_EQ(image.size, ReadWholeFile(installer).size());
}

}  // namespace
