// The uninstaller's icon written into a real program's resources and read
// back with the resource functions; ICO files that do not hold what their
// directory says leave the program unchanged.
#include "components/UninstallerIcon.h"
#include "tests/unit/components/RegistrationTest.h"

#include <vector>

namespace {

using format::Bytes;

// Writes icon files into a copy of the running test program and compares the resulting resources,
// or the whole file, with what went in. Program() supplies a fresh copy in the test's folder,
// TestIconFile the valid icon bytes, and the damaged cases change a few of those bytes.
// ReplaceUninstallerIcon gives no result that the tests use; its failures are read from the log,
// which is finished by the first Log() call.
class UninstallerIconTest : public RegistrationTest {
protected:
    // A copy of this test program stands in for the uninstaller.
    String Program()
    {
        wchar_t own[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, own, MAX_PATH);
        const String copy = In(L"uninstall \u6771\u4eac.exe");
        EXPECT_TRUE(CopyFileW(own, copy.DataW(), FALSE));
        return copy;
    }
};

TEST_F(UninstallerIconTest, EveryImageBecomesAnIconOfGroupOne)
{
    const String program = Program();
    const Bytes ico = TestIconFile({16, 32});
    ReplaceUninstallerIcon(program, ico);
    EXPECT_EQ(Log().find("Failed"), std::string::npos);

    // Type 14 is RT_GROUP_ICON and type 3, used below, is RT_ICON. The group has a 6-byte header
    // and 14 bytes per image, so two images make 34 bytes.
    const Bytes group = ProgramResource(Std(program), 14, 1);
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    // Three little-endian words: reserved 0, type 1 for icons, count 2.
    EXPECT_EQ(Bytes(group.begin(), group.begin() + 6), (Bytes{0, 0, 1, 0, 2, 0}));
    for (int n = 1; n <= 2; ++n) {
        const uint8_t* entry = ico.data() + 6 + 16 * (n - 1);
        const uint8_t* grouped = group.data() + 6 + 14 * (n - 1);
        // An ICO entry has 16 bytes and a group entry 14. The first 12 agree; then the file has a
        // 4-byte offset where the group has the 2-byte id of the icon resource.
        EXPECT_EQ(Bytes(grouped, grouped + 12), Bytes(entry, entry + 12));
        EXPECT_EQ(grouped[12] | (grouped[13] << 8), n);
        // Size and offset are put together from their lower three bytes, which is enough while
        // both stay below 16 MB.
        const std::uint32_t size = entry[8] | (entry[9] << 8) | (entry[10] << 16);
        const std::uint32_t offset = entry[12] | (entry[13] << 8) | (entry[14] << 16);
        EXPECT_EQ(ProgramResource(Std(program), 3, n),
                  Bytes(ico.begin() + offset, ico.begin() + offset + size));
    }
}

struct DamagedIcon {
    const char* what;
    Bytes ico;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class DamagedIconTest : public UninstallerIconTest, public ::testing::WithParamInterface<DamagedIcon> {};

TEST_P(DamagedIconTest, LeavesTheProgramUnchanged)
{
    const String program = Program();
    const std::string before = ReadFixture(program);
    std::vector<IconImage> images;
    EXPECT_FALSE(ReadIconImages(GetParam().ico, images)) << GetParam().what;
    ReplaceUninstallerIcon(program, GetParam().ico);
    EXPECT_NE(Log().find("\r\nFailed to replace uninstaller icon.\r\n"), std::string::npos);
    // Compared inside EXPECT_TRUE so that a mismatch prints the case name and not two whole
    // programs.
    EXPECT_TRUE(ReadFixture(program) == before) << GetParam().what;
}

Bytes Cut(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

Bytes WithByte(Bytes bytes, size_t at, uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

// Offsets count from the 6-byte header. Two entries need 6 + 2 * 16 = 38 bytes, so 30 cuts the
// second one. Bytes 11 and 15 of an entry are the top bytes of size and offset; 0x7F there gives
// values near 2 GB. Zeroing bytes 8 and 9 makes the size 0, as the image is smaller than 64 KB.
INSTANTIATE_TEST_SUITE_P(
    Icons, DamagedIconTest,
    ::testing::Values(DamagedIcon{"empty", {}},
                      DamagedIcon{"cursor type", WithByte(TestIconFile({16}), 2, 2)},
                      DamagedIcon{"no image", Bytes{0, 0, 1, 0, 0, 0}},
                      DamagedIcon{"directory cut short", Cut(TestIconFile({16, 32}), 30)},
                      DamagedIcon{"image beyond the end", WithByte(TestIconFile({16}), 6 + 11, 0x7F)},
                      DamagedIcon{"offset beyond the end", WithByte(TestIconFile({16}), 6 + 15, 0x7F)},
                      DamagedIcon{"empty image",
                                  WithByte(WithByte(TestIconFile({16}), 6 + 8, 0), 6 + 9, 0)}));

TEST_F(UninstallerIconTest, AProgramThatCannotBeOpenedIsLogged)
{
    ReplaceUninstallerIcon(In(L"missing.exe"), TestIconFile({16}));
    const std::string log = Log();
    EXPECT_NE(log.find("\r\nFailed to open uninstaller for icon replacement.\r\n"), std::string::npos) << log;
    // Opening and replacing have messages of their own; a failed open must not be followed by the
    // second one.
    EXPECT_EQ(log.find("Failed to replace"), std::string::npos);
}

}  // namespace
