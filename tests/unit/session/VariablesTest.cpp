/*
 * Checks how %Name% variables are replaced in wide and narrow texts, and how a version is put into
 * an address. A test writes its input into the process-wide state behind Sequence() and
 * Installation(), expands a text and compares the result. SetUp resets that state before each
 * test. Several expected paths rest on the folders and registry of the 64-bit test prefix.
 */
#include "core/RegistryKey.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/Variables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Wide(const String& s)
{
    return std::wstring(s.DataW(), s.LengthW());
}

// Expansion works in place, so the literal is copied into a String first.
std::wstring Expanded(const wchar_t* text)
{
    String s(text);
    ExpandVariablesW(s);
    return Wide(s);
}

class VariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sequence() = SequenceState();
        // Of the script settings only bitness is reset, so a test that depends on another one,
        // such as shortcutMode, has to set it itself.
        Installation().script.bitness = 0;
    }
};

TEST_F(VariablesTest, NamesMatchWithoutCaseExceptTheOldVersionParts)
{
    Sequence().installDir.AssignW(L"D:\\Apps\\Notes");
    Sequence().oldVersion.Assign("2.14.7");
    EXPECT_EQ(Expanded(L"%InstallDir%\\a|%installdir%|%INSTALLDIR%"),
              L"D:\\Apps\\Notes\\a|D:\\Apps\\Notes|D:\\Apps\\Notes");
    // The version parts are matched with their exact case, and a name that matches nothing stays
    // in the text with its percent signs.
    EXPECT_EQ(Expanded(L"%OldVersionMajor%.%OldVersionMinor% %oldversionmajor%"), L"2.14 %oldversionmajor%");
    EXPECT_EQ(Expanded(L"%OldVersion%"), L"2.14.7");
}

// A version without a dot gives its whole text as the major part; the minor name is still
// recognised and becomes empty.
TEST_F(VariablesTest, OneNumberVersionHasNoMinorPart)
{
    Sequence().oldVersion.Assign("7");
    EXPECT_EQ(Expanded(L"[%OldVersionMajor%][%OldVersionMinor%]"), L"[7][]");
}

TEST_F(VariablesTest, ValuesNotYetKnownAreEmpty)
{
    EXPECT_EQ(Expanded(L"[%InstallDir%][%InstallDrive%][%UninstallDir%]"), L"[][][]");
}

TEST_F(VariablesTest, ProgramFoldersOnSixtyFourBitWindows)
{
    // The test prefix is a 64-bit Windows with 32-bit support.
    EXPECT_EQ(Expanded(L"%ProgramsDir32%"), L"C:\\Program Files (x86)");
    EXPECT_EQ(Expanded(L"%ProgramsDir%"), L"C:\\Program Files (x86)");
    EXPECT_EQ(Expanded(L"%ProgramsDir64%"), L"C:\\Program Files");
    EXPECT_EQ(Expanded(L"%CommonDir64%"), L"C:\\Program Files\\Common Files");
    Installation().script.bitness = 1;
    EXPECT_EQ(Expanded(L"%ProgramsDir%|%CommonDir%"), L"C:\\Program Files|C:\\Program Files\\Common Files");
    // The folder number passed in decides here, not the bitness: 4 and 3 give different folders
    // while bitness stays 1.
    EXPECT_EQ(Wide(ProgramFilesFolder(4)), L"C:\\Program Files");
    EXPECT_EQ(Wide(ProgramFilesFolder(3)), L"C:\\Program Files (x86)");
}

TEST_F(VariablesTest, DrivesTempAndInstaller)
{
    Sequence().installDir.AssignW(L"E:\\Product");
    EXPECT_EQ(Expanded(L"%InstallDrive%"), L"E:");
    std::wstring installerDrive = Expanded(L"%InstallerDrive%");
    // %InstallerDrive% is the bare letter, whereas %InstallDrive% above includes the colon; the
    // path check below therefore adds the colon itself.
    ASSERT_EQ(installerDrive.size(), 1u);
    EXPECT_TRUE(iswalpha(installerDrive[0]));
    std::wstring installerPath = Expanded(L"%InstallerFilepath%");
    EXPECT_EQ(installerPath, Expanded(L"%InstallerDir%\\%InstallerFilename%"));
    EXPECT_EQ(installerPath.rfind(installerDrive + L":\\", 0), 0u);
    std::wstring temp = Expanded(L"%Temp%");
    ASSERT_FALSE(temp.empty());
    EXPECT_NE(temp.back(), L'\\');
    EXPECT_EQ(Expanded(L"%BootDrive%").size(), 2u);
}

// The install folder's value brings in %ProgramsDir%, which must be replaced too: %InstallDir%\bin
// becomes %ProgramsDir%\Notes\bin and then the full path.
TEST_F(VariablesTest, LaterNamesInsideEarlierValuesExpandAgain)
{
    Sequence().installDir.AssignW(L"%ProgramsDir%\\Notes");
    EXPECT_EQ(Expanded(L"%InstallDir%\\bin"), L"C:\\Program Files (x86)\\Notes\\bin");
}

TEST_F(VariablesTest, EnvironmentVariablesExpandAfterwards)
{
    EXPECT_EQ(Expanded(L"%WinDir%|%SystemRoot%"), L"C:\\windows|C:\\windows");
}

// The test changes a machine-wide registry value, so it needs write access to HKEY_LOCAL_MACHINE
// and puts the earlier value back.
TEST_F(VariablesTest, DevicePathIsCutAtTheFirstSemicolon)
{
    RegistryKey key;
    ASSERT_NE(key.Open(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion"), RegistryFailed);
    String saved = key.ReadStringW(L"DevicePath");
    ASSERT_TRUE(key.WriteStringW(L"DevicePath", L"%systemroot%\\inf;D:\\Drivers",
                                 RegistryWideData | RegistryExpandable));
    // Expanded before the value is restored and compared only afterwards. The part after the
    // semicolon is dropped and %systemroot% inside the value is expanded.
    std::wstring device = Expanded(L"%DeviceDir%");
    if (saved.IsEmpty())
        key.DeleteValue(L"DevicePath");
    else
        key.WriteStringW(L"DevicePath", saved.DataW(), RegistryWideData | RegistryExpandable);
    EXPECT_EQ(device, L"C:\\windows\\inf");
}

TEST_F(VariablesTest, StartMenuChosenFollowsTheShortcutMode)
{
    Sequence().startMenuFolderW.AssignW(L"Acme Notes");
    Installation().script.shortcutMode = 1;
    EXPECT_EQ(Expanded(L"%StartMenuChosen%"), Expanded(L"%SMProgramsAllDir%\\Acme Notes"));
    Installation().script.shortcutMode = 0;
    EXPECT_EQ(Expanded(L"%StartMenuChosen%"), Expanded(L"%SMProgramsDir%\\Acme Notes"));
    EXPECT_NE(Expanded(L"%SMProgramsDir%"), L"");
}

// A leading | marks a narrow text as UTF-8. The Chinese folder name forces a marked result, while
// the marked é-%Bits% comes back unmarked as the byte E9, which presumes an ANSI code page that
// has é there.
TEST_F(VariablesTest, NarrowTextsFollowTheMarkerConvention)
{
    Sequence().installDir.AssignW(L"C:\\\u4e2d\u6587");
    String ansi("%WinDir%\\x");
    ExpandVariables(ansi);
    EXPECT_STREQ(ansi.Data(), "C:\\windows\\x");
    String marked("%InstallDir%\\a");
    ExpandVariables(marked);
    EXPECT_STREQ(marked.Data(), "|C:\\\xe4\xb8\xad\xe6\x96\x87\\a");
    String markedInput("|\xc3\xa9-%Bits%");
    ExpandVariables(markedInput);
    EXPECT_STREQ(markedInput.Data(), "\xe9-64");
}

// Only the inserted version is encoded: space, / and + become %20, %2F and %2B, while the address
// keeps its own bytes and marker. The version's marker is not inserted, and an unmarked E9 is
// turned into UTF-8 first, giving %C3%A9 either way.
TEST_F(VariablesTest, NotificationAddressCarriesThePercentEncodedVersion)
{
    String address("http://example.test/notify?v=%VERSION%&again=%version%");
    ReplaceVersionInAddress(address, String("2.1 beta/+x"));
    EXPECT_STREQ(address.Data(), "http://example.test/notify?v=2.1%20beta%2F%2Bx&again=2.1%20beta%2F%2Bx");
    String marked("|http://example.test/\xC4\xB2?v=%version%");
    ReplaceVersionInAddress(marked, String("|2.\xC3\xA9"));
    EXPECT_STREQ(marked.Data(), "|http://example.test/\xC4\xB2?v=2.%C3%A9");
    String ansi("http://example.test/?v=%version%");
    ReplaceVersionInAddress(ansi, String("2.\xE9"));
    EXPECT_STREQ(ansi.Data(), "http://example.test/?v=2.%C3%A9");
}

// Names are passed without percent signs; an unknown one gives an empty value here, whereas
// expansion leaves it in the text.
TEST_F(VariablesTest, ValueByName)
{
    Sequence().sharedDir.AssignW(L"C:\\Shared");
    EXPECT_EQ(Wide(VariableValue(L"SharedDir")), L"C:\\Shared");
    EXPECT_EQ(Wide(VariableValue(L"Bits")), L"64");
    EXPECT_EQ(Wide(VariableValue(L"NoSuchName")), L"");
}

}  // namespace
