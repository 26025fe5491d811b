/*
 * Checks how a Windows version record is turned into a readable name and into a family bit. Small
 * builders fill in records by hand, so systems from Windows 3.10 to made-up later versions can be
 * described on whatever machine runs the tests. Parameterized tables feed these records, together
 * with metrics and option bits, to DescribeOs and OsFamilyBitOf. Only the last test reads the
 * running system, and compares it with what the Windows API says directly.
 */
#include "core/OsDescription.h"

#include <cstring>

#include <ostream>

#include <gtest/gtest.h>

#include "core/Win32.h"

namespace {

// The product type Windows itself uses for a server that is not a domain controller
// (VER_NT_SERVER).
constexpr std::uint8_t kServer = 3;

// Builds a record with only the basic fields. The rest, among them size, product type and suite
// mask, stay zero, which is how the Windows 9x and Win32s rows are made.
OsVersionRecord Platform(std::uint32_t platform, std::uint32_t major, std::uint32_t minor,
                         std::uint32_t build = 0, const char* servicePack = "")
{
    OsVersionRecord v = {};
    v.platformId = platform;
    v.major = major;
    v.minor = minor;
    v.build = build;
    // The copy has no length check, so the text and its terminating zero must fit the record's
    // buffer.
    std::strcpy(v.servicePack, servicePack);
    return v;
}

// Builds an NT record on top of Platform and adds the extended fields. The build number is fixed
// at 0, so the names expected for NT rows cannot depend on it. The defaults describe a 32-bit
// workstation with no suites, no product number and no service pack.
OsVersionRecord Nt(std::uint32_t major, std::uint32_t minor, std::uint8_t productType = kProductWorkstation,
                   std::uint16_t suite = 0, std::uint32_t productNumber = 0, bool is64Bit = false,
                   const char* servicePack = "")
{
    OsVersionRecord v = Platform(kPlatformNt, major, minor, 0, servicePack);
    // 156 bytes is the size of OSVERSIONINFOEXA, the structure that carries suite mask and product
    // type; the last test expects the same size from the running system.
    v.size = 156;
    v.productType = productType;
    v.suiteMask = suite;
    v.productNumber = productNumber;
    v.is64Bit = is64Bit;
    return v;
}

// With these metrics a name depends on the record and options alone. In the table below, the
// fourth flag turns Windows Server 2003 into "R2", and the first three together add "Media Center
// Starter Tablet PC" to Windows XP.
const OsEditionMetrics kNoMetrics = {false, false, false, false};

// One call of DescribeOs and its result. In options, bit 0x1 leaves out the service pack, and bit
// 0x2 leaves out the edition together with "x64"; 0x3 does both, so Windows 7 Ultimate N x64
// Service Pack 1 shrinks to "Windows 7".
struct DescriptionCase {
    OsVersionRecord version;
    OsEditionMetrics metrics;
    int options;
    const char* expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of DescriptionCase. It makes a failing case show its expected name instead of the raw bytes of
// the struct.
void PrintTo(const DescriptionCase& c, std::ostream* out)
{
    *out << '"' << c.expected << '"';
}

class OsDescriptionTable : public testing::TestWithParam<DescriptionCase> {};

TEST_P(OsDescriptionTable, DescribesTheRecord)
{
    const DescriptionCase& c = GetParam();
    EXPECT_STREQ(c.expected, DescribeOs(c.version, c.metrics, c.options).Data());
}

// The rows run from newer to older systems. A version without a name of its own falls back to its
// numbers, as 10.1 gives "Windows NT 10.1" and 9x 5.2 gives "Windows 9x 5.2". When several suite
// bits are set, Datacenter wins over Enterprise. The 0x04000000 in the Windows 95 row sits above
// the low 16 bits, so the build counts as 1111 and gives "OSR2". Blanks around a service pack text
// do not double up: " A " ends the name as "SE A".
INSTANTIATE_TEST_SUITE_P(
    Names, OsDescriptionTable,
    testing::Values(
        DescriptionCase{Nt(10, 0, kProductWorkstation, 0, 48, true), kNoMetrics, 0,
                        "Windows 10 Professional x64"},
        DescriptionCase{Nt(10, 0, kProductWorkstation, 0, 48, true), kNoMetrics, 0x2, "Windows 10"},
        DescriptionCase{Nt(10, 0, kServer, 0, 7), kNoMetrics, 0, "Windows Server 2016 Server Standard"},
        DescriptionCase{Nt(10, 1), kNoMetrics, 0, "Windows NT 10.1"},
        DescriptionCase{Nt(11, 0), kNoMetrics, 0, "Windows NT 11.0"},
        DescriptionCase{Nt(6, 4, kServer), kNoMetrics, 0, "Windows 10 alpha"},
        DescriptionCase{Nt(6, 5), kNoMetrics, 0, "Windows NT 6.5"},
        DescriptionCase{Nt(6, 3), kNoMetrics, 0, "Windows 8.1"},
        DescriptionCase{Nt(6, 3, kServer), kNoMetrics, 0, "Windows Server 2012 R2"},
        DescriptionCase{Nt(6, 2), kNoMetrics, 0, "Windows 8"},
        DescriptionCase{Nt(6, 2, kServer), kNoMetrics, 0, "Windows Server 2012"},
        DescriptionCase{Nt(6, 1, kProductWorkstation, 0, 28, true, "Service Pack 1"), kNoMetrics, 0,
                        "Windows 7 Ultimate N x64 Service Pack 1"},
        DescriptionCase{Nt(6, 1, kProductWorkstation, 0, 28, true, "Service Pack 1"), kNoMetrics, 0x1,
                        "Windows 7 Ultimate N x64"},
        DescriptionCase{Nt(6, 1, kProductWorkstation, 0, 28, true, "Service Pack 1"), kNoMetrics, 0x2,
                        "Windows 7 Service Pack 1"},
        DescriptionCase{Nt(6, 1, kProductWorkstation, 0, 28, true, "Service Pack 1"), kNoMetrics, 0x3,
                        "Windows 7"},
        DescriptionCase{Nt(6, 1, kServer, VER_SUITE_ENTERPRISE), kNoMetrics, 0,
                        "Windows Server 2008 R2 Enterprise"},
        DescriptionCase{Nt(6, 1, kServer, VER_SUITE_ENTERPRISE), kNoMetrics, 0x2, "Windows Server 2008 R2"},
        DescriptionCase{Nt(6, 0, kServer, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE), kNoMetrics, 0,
                        "Windows Server 2008 Datacenter"},
        // A known product number replaces the suite-based edition.
        DescriptionCase{Nt(6, 0, kServer, VER_SUITE_DATACENTER, 8), kNoMetrics, 0,
                        "Windows Server 2008 Datacenter"},
        DescriptionCase{Nt(6, 0, kServer, VER_SUITE_ENTERPRISE, 7), kNoMetrics, 0,
                        "Windows Server 2008 Server Standard"},
        DescriptionCase{Nt(6, 0, kProductWorkstation, VER_SUITE_PERSONAL), kNoMetrics, 0,
                        "Windows Vista Home"},
        DescriptionCase{Nt(6, 0, kProductWorkstation, VER_SUITE_PERSONAL, 3), kNoMetrics, 0,
                        "Windows Vista Home Premium"},
        DescriptionCase{Nt(5, 2, kProductWorkstation, 0, 0, true, "Service Pack 2"), kNoMetrics, 0,
                        "Windows XP Professional x64 Service Pack 2"},
        DescriptionCase{Nt(5, 2, kProductWorkstation, 0, 0, true, "Service Pack 2"), kNoMetrics, 0x2,
                        "Windows XP Service Pack 2"},
        DescriptionCase{Nt(5, 2, kServer, VER_SUITE_ENTERPRISE),
                        {false, false, false, true},
                        0,
                        "Windows Server 2003 R2 Enterprise"},
        DescriptionCase{Nt(5, 2, kServer, VER_SUITE_DATACENTER), kNoMetrics, 0,
                        "Windows Server 2003 Datacenter"},
        DescriptionCase{Nt(5, 2, kServer, VER_SUITE_BLADE), kNoMetrics, 0, "Windows Server 2003 Web"},
        DescriptionCase{Nt(5, 2, kServer, VER_SUITE_COMPUTE_SERVER), kNoMetrics, 0,
                        "Windows Server 2003 Compute Cluster"},
        DescriptionCase{Nt(5, 2, kServer, VER_SUITE_STORAGE_SERVER), kNoMetrics, 0,
                        "Windows Storage Server 2003"},
        DescriptionCase{Nt(5, 2, kServer, 0, 0, true), kNoMetrics, 0, "Windows Server 2003 x64"},
        DescriptionCase{Nt(5, 1, kProductWorkstation, VER_SUITE_PERSONAL, 0, false, "Service Pack 3"),
                        kNoMetrics, 0, "Windows XP Home Service Pack 3"},
        DescriptionCase{Nt(5, 1, kProductWorkstation, VER_SUITE_EMBEDDEDNT),
                        {true, true, true, false},
                        0,
                        "Windows XP Professional Embedded Media Center Starter Tablet PC"},
        DescriptionCase{Nt(5, 1, kProductWorkstation, VER_SUITE_EMBEDDEDNT),
                        {true, true, true, false},
                        0x2,
                        "Windows XP"},
        DescriptionCase{Nt(5, 0), kNoMetrics, 0, "Windows 2000 Professional"},
        DescriptionCase{Nt(5, 0, kServer), kNoMetrics, 0, "Windows 2000 Server"},
        DescriptionCase{Nt(5, 0, kServer, VER_SUITE_ENTERPRISE), kNoMetrics, 0,
                        "Windows 2000 Advanced Server"},
        DescriptionCase{Nt(5, 0, kServer, VER_SUITE_DATACENTER), kNoMetrics, 0,
                        "Windows 2000 Datacenter Server"},
        DescriptionCase{Nt(5, 0, kServer, VER_SUITE_DATACENTER), kNoMetrics, 0x2, "Windows 2000"},
        DescriptionCase{Nt(5, 3), kNoMetrics, 0, "Windows NT 5.3"},
        DescriptionCase{Nt(4, 0, kProductWorkstation, 0, 0, false, "Service Pack 6"), kNoMetrics, 0,
                        "Windows NT 4.0 Service Pack 6"},
        DescriptionCase{Platform(kPlatformWindows9x, 4, 0, 950), kNoMetrics, 0, "Windows 95"},
        DescriptionCase{Platform(kPlatformWindows9x, 4, 0, 0x04000000u | 1111, " B"), kNoMetrics, 0,
                        "Windows 95 OSR2 B"},
        DescriptionCase{Platform(kPlatformWindows9x, 4, 10, 1998), kNoMetrics, 0, "Windows 98"},
        DescriptionCase{Platform(kPlatformWindows9x, 4, 10, 2222, " A "), kNoMetrics, 0, "Windows 98 SE A"},
        DescriptionCase{Platform(kPlatformWindows9x, 4, 89), kNoMetrics, 0, "Windows 98"},
        DescriptionCase{Platform(kPlatformWindows9x, 4, 90, 3000), kNoMetrics, 0, "Windows ME"},
        DescriptionCase{Platform(kPlatformWindows9x, 5, 2), kNoMetrics, 0, "Windows 9x 5.2"},
        DescriptionCase{Platform(kPlatformWin32s, 3, 10), kNoMetrics, 0, "Windows 3.10"}));

// A product number and the whole name expected for it on Windows 7.
struct EditionCase {
    std::uint32_t productNumber;
    const char* expected;
};

void PrintTo(const EditionCase& c, std::ostream* out)
{
    *out << "product " << c.productNumber;
}

class OsEditionTable : public testing::TestWithParam<EditionCase> {};

// The record is a 6.1 workstation in every row, so the product number alone decides what follows
// "Windows 7". That also holds for server products: 56 gives "MultiPoint Server" although the
// product type says workstation.
TEST_P(OsEditionTable, AddsTheProductNumbersText)
{
    const EditionCase& c = GetParam();
    EXPECT_STREQ(c.expected,
                 DescribeOs(Nt(6, 1, kProductWorkstation, 0, c.productNumber), kNoMetrics, 0).Data());
}

// Numbers without a text of their own, such as 19, 34, 50 and 58, leave the bare name. They sit
// beside numbers that have one, so a text table shifted by one entry would fail here. 65 follows
// the last number listed with a text, and 0x80000000 shows that a huge value must not be used as
// an index unchecked. Different numbers may share a text, as 4 and 10 do.
INSTANTIATE_TEST_SUITE_P(
    Editions, OsEditionTable,
    testing::Values(EditionCase{0, "Windows 7"}, EditionCase{1, "Windows 7 Ultimate"},
                    EditionCase{4, "Windows 7 Enterprise"}, EditionCase{10, "Windows 7 Enterprise"},
                    EditionCase{18, "Windows 7 Cluster Server"}, EditionCase{19, "Windows 7"},
                    EditionCase{20, "Windows 7 Storage Server Express"},
                    EditionCase{33, "Windows 7 Server Foundation"}, EditionCase{34, "Windows 7"},
                    EditionCase{35, "Windows 7 for Windows Essential Server Solutions (without Hyper-V)"},
                    EditionCase{47, "Windows 7 Starter N"}, EditionCase{48, "Windows 7 Professional"},
                    EditionCase{49, "Windows 7 Professional N"}, EditionCase{50, "Windows 7"},
                    EditionCase{56, "Windows 7 MultiPoint Server"},
                    EditionCase{57, "Windows 7 MultiPoint Server (core)"}, EditionCase{58, "Windows 7"},
                    EditionCase{63, "Windows 7 Small Business Server Premium (core)"},
                    EditionCase{64, "Windows 7 Cluster Server (without Hyper-V)"},
                    EditionCase{65, "Windows 7"}, EditionCase{0x80000000u, "Windows 7"}));

// The expected text is the one the first table has for 5.0 without a product number, so 48 adds
// nothing to it.
TEST(OsDescription, EditionsNeedAMajorVersionAboveFive)
{
    EXPECT_STREQ("Windows 2000 Professional",
                 DescribeOs(Nt(5, 0, kProductWorkstation, 0, 48), kNoMetrics, 0).Data());
}

// A record and the single bit that OsFamilyBitOf must give for it.
struct FamilyCase {
    OsVersionRecord version;
    std::uint32_t bit;
};

// The product type is an 8-bit integer, which a stream would print as a character; the cast to int
// prints its number.
void PrintTo(const FamilyCase& c, std::ostream* out)
{
    *out << "platform " << c.version.platformId << " " << c.version.major << "." << c.version.minor
         << " type " << int(c.version.productType);
}

class OsFamilyTable : public testing::TestWithParam<FamilyCase> {};

TEST_P(OsFamilyTable, GivesTheFamilyBit)
{
    EXPECT_EQ(GetParam().bit, OsFamilyBitOf(GetParam().version));
}

INSTANTIATE_TEST_SUITE_P(Families, OsFamilyTable,
                         testing::Values(FamilyCase{Platform(kPlatformWin32s, 3, 10), 0x2},
                                         FamilyCase{Platform(kPlatformWindows9x, 4, 0), 0x4},
                                         FamilyCase{Platform(kPlatformWindows9x, 4, 10), 0x8},
                                         FamilyCase{Platform(kPlatformWindows9x, 4, 90), 0x10},
                                         FamilyCase{Platform(kPlatformWindows9x, 5, 0), 0x1},
                                         FamilyCase{Platform(7, 1, 0), 0x1}, FamilyCase{Nt(3, 51), 0x20},
                                         FamilyCase{Nt(4, 0), 0x40}, FamilyCase{Nt(5, 0, kServer), 0x80},
                                         FamilyCase{Nt(5, 1), 0x100}, FamilyCase{Nt(5, 2), 0x100},
                                         FamilyCase{Nt(5, 2, kServer), 0x200}, FamilyCase{Nt(5, 3), 0x1},
                                         FamilyCase{Nt(6, 0), 0x400}, FamilyCase{Nt(6, 0, kServer), 0x800},
                                         FamilyCase{Nt(6, 1, kServer), 0x800}, FamilyCase{Nt(6, 1), 0x1000},
                                         FamilyCase{Nt(6, 2), 0x2000}, FamilyCase{Nt(6, 3), 0x2000},
                                         FamilyCase{Nt(6, 2, kServer), 0x4000},
                                         FamilyCase{Nt(6, 3, kServer), 0x4000}, FamilyCase{Nt(6, 4), 0x8000},
                                         FamilyCase{Nt(6, 5), 0x1}, FamilyCase{Nt(10, 0), 0x8000},
                                         FamilyCase{Nt(10, 0, kServer), 0x10000}, FamilyCase{Nt(10, 1), 0x1},
                                         FamilyCase{Nt(11, 0), 0x1}));

TEST(OsVersion, RunningSystemIsReadOnceWithTheExtendedRecord)
{
    const OsVersionRecord& version = OsVersion();
    // Equal addresses show that both calls refer to one stored record, not to a fresh one per
    // call.
    EXPECT_EQ(&version, &OsVersion());
    EXPECT_EQ(156u, version.size);
    EXPECT_EQ(kPlatformNt, version.platformId);
    EXPECT_TRUE(IsNtFamily());
    // Zero is the number that gives no edition in the table above, so the running system has to
    // supply a real one. This and the NT check tie the test to the systems it can run on.
    EXPECT_NE(0u, version.productNumber);

    SYSTEM_INFO native;
    GetNativeSystemInfo(&native);
    // GetNativeSystemInfo reports the real processor even to a 32-bit process on 64-bit Windows,
    // where GetSystemInfo would report x86. The expected value thus does not depend on how the
    // test was built.
    const bool is64Bit = native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    EXPECT_EQ(is64Bit, Is64BitWindows());
    EXPECT_STREQ(is64Bit ? "64" : "32", BitsText());
    EXPECT_STREQ(is64Bit ? L"64" : L"32", BitsTextW());
}

}  // namespace
