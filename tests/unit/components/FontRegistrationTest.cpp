// A real TrueType font registered in the fonts folder and removed again;
// the family is one that only this registration makes visible.
#include "components/FontRegistration.h"
#include "core/RegistryKey.h"
#include "session/SpecialFolders.h"
#include "tests/unit/components/RegistrationTest.h"

#include <shlobj.h>

namespace {

// Registers a real font file from the fonts folder, looks at the outcome in the Fonts key and in
// the visible families, and removes it through a product record. The fixture places the file and
// builds that record; the tests call RegisterFont first and then RemoveProductFonts with a
// callback whose answer decides whether the font goes. Fonts folder and registry are shared by the
// whole machine, so TearDown undoes the steps itself, whatever the test reached.
constexpr const wchar_t* kFontsKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
// The font name is the label, UTF-8 in the record; outside code page 1252.
constexpr char kFontNameUtf8[] = "PalTst Sans \xE6\x9D\xB1\xE4\xBA\xAC (TrueType)";
constexpr wchar_t kFontName[] = L"PalTst Sans \u6771\u4eac (TrueType)";

std::wstring FontsValue(const wchar_t* name)
{
    RegistryKey fonts;
    if (fonts.Open(HKEY_LOCAL_MACHINE, kFontsKey, RegistryOpenOnly, KEY_READ) == RegistryFailed)
        return L"<no key>";
    return Std(fonts.ReadStringW(name, L"<none>"));
}

bool Keep(const String&)
{
    return false;
}
bool Remove(const String&)
{
    return true;
}

class FontRegistrationTest : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        // The process id keeps test programs that run at the same time from using the same file in
        // the shared fonts folder.
        fileName_ = L"palisade-test-font-" + std::to_wstring(GetCurrentProcessId()) + L".ttf";
        target_ = CombineW(ShellFolderByCsidl(CSIDL_FONTS), String(fileName_.c_str()));
        ASSERT_TRUE(CopyFileW(ComponentFixture(L"PalTstSans.ttf").c_str(), target_.DataW(), FALSE));
    }

    void TearDown() override
    {
        // The font resource is released before its file is deleted, since a loaded font can hold
        // the file. Results are ignored: after a test that removed the font there is nothing left
        // to undo.
        RemoveFontResourceW(fileName_.c_str());
        DeleteFileW(target_.DataW());
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kFontsKey, kFontName);
        RegistrationTest::TearDown();
    }

    // The record as removal expects it: quoted font name, quoted bare file name, and a space after
    // each pair. The nullptr ends the argument list of AppendAll.
    String ProductFonts() const
    {
        String text;
        text.AppendAll("\"", kFontNameUtf8, "\" \"", StdNarrow(NarrowPath(String(fileName_.c_str()))).c_str(),
                       "\" ", nullptr);
        return text;
    }

    std::wstring fileName_;
    String target_;
};

TEST_F(FontRegistrationTest, RegistersTheBareFileNameAndMakesTheFamilyVisible)
{
    // Without this the later check could pass on a family that was visible before the
    // registration.
    ASSERT_FALSE(FontFamilyVisible(kTestFontFamily));
    RegisterFont(target_, kFontNameUtf8);
    EXPECT_EQ(FontsValue(kFontName), fileName_);
    EXPECT_TRUE(FontFamilyVisible(kTestFontFamily));
    EXPECT_TRUE(InstallationLists().fontsChanged);

    EXPECT_TRUE(RemoveProductFonts(ProductFonts(), Remove));
    EXPECT_EQ(FontsValue(kFontName), L"<none>");
    EXPECT_FALSE(FontFamilyVisible(kTestFontFamily));
    EXPECT_FALSE(Exists(target_));
}

TEST_F(FontRegistrationTest, AFontTheUserKeepsStaysInstalled)
{
    RegisterFont(target_, kFontNameUtf8);
    EXPECT_FALSE(RemoveProductFonts(ProductFonts(), Keep));
    EXPECT_EQ(FontsValue(kFontName), fileName_);
    EXPECT_TRUE(FontFamilyVisible(kTestFontFamily));
    EXPECT_TRUE(Exists(target_));
}

TEST_F(FontRegistrationTest, PairsWithoutAFileNameAreSkipped)
{
    RegisterFont(target_, kFontNameUtf8);
    // The callback would agree to a removal, so the false result and the remaining file come from
    // the empty file name.
    EXPECT_FALSE(RemoveProductFonts(String("\"PalTst Sans (TrueType)\" \"\" "), Remove));
    EXPECT_TRUE(Exists(target_));
}

}  // namespace
