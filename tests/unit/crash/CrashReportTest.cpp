// The report's lines, built from records as the filter fills them.
#include "core/Allocator.h"
#include "core/OsDescription.h"
#include "core/ThreadRegistry.h"
#include "crash/CallStack.h"
#include "crash/CrashReport.h"
#include "crash/SystemFacts.h"
#include "session/StartupSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies by length rather than up to a terminator, so a comparison sees each character the sink
// holds.
std::string Text(const String& text)
{
    return std::string(text.Data(), static_cast<size_t>(text.Length()));
}

// Eight upper-case digits padded with zeros, as the report writes its addresses: 0x10 gives
// 00000010.
std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Its address lies inside the test executable, which is what makes a report carry a "Module:"
// line.
__attribute__((noinline)) void AFunctionOfThisProgram() {}

std::uint32_t AddressInThisProgram()
{
    // CONTEXT has Eax here, so the target is 32-bit x86, where ULONG_PTR is 32 bits wide and the
    // cast loses nothing.
    return static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(&AFunctionOfThisProgram));
}

class CrashReportTest : public ::testing::Test {
protected:
    // The product line comes from the startup settings and not from the record, so the title has
    // to be set before a report is built.
    void SetUp() override { Startup().engineTitle.Assign("Palisade Setup"); }

    static std::string Report(const CrashRecord& record)
    {
        String sink;
        BuildCrashReport(record, sink);
        return Text(sink);
    }

    // A write to address 0. The report must still print "Memory address: 00000000", because the
    // code decides whether the access lines appear, not the address.
    static CrashRecord AccessViolation()
    {
        CrashRecord record;
        record.code = 0xC0000005;
        record.address = AddressInThisProgram();
        record.write = true;
        record.dataAddress = 0;
        return record;
    }
};

}  // namespace

TEST_F(CrashReportTest, StartsWithTheFaultTheProductAndTheAccess)
{
    const std::string report = Report(AccessViolation());
    // rfind with position 0 can match only at the very start, so the result is 0 for a matching
    // prefix and npos for anything else. What follows the prefix, such as thread and times, is
    // left to other tests.
    EXPECT_EQ(
        report.rfind("Exception: Illegal memory access.\r\n\r\nProduct: Palisade Setup \r\nException code: "
                     "C0000005\r\nAddress: " +
                         Hex(AddressInThisProgram()) +
                         "\r\nModule: crash_tests.exe\r\n"
                         "Read/write: write\r\nMemory address: 00000000\r\n",
                     0),
        0u)
        << report;
}

// Only 0xC0000005 brings the two access lines; for the other codes "Thread ID:" follows the
// address directly. 0x12345678 has no text, and the blank line before "Product:" then goes too.
TEST_F(CrashReportTest, ReadsAndOtherCodesShowAsTheyAre)
{
    const struct {
        std::uint32_t code;
        bool write;
        std::uint32_t dataAddress;
        const char* start;
    } cases[] = {
        {0xC0000005, false, 0x00ABCDEF,
         "Exception: Illegal memory access.\r\n\r\nProduct: Palisade Setup \r\nException code: C0000005\r\n"
         "Address: 00000010\r\nRead/write: read\r\nMemory address: 00ABCDEF\r\nThread ID: "},
        {0xC0000094, false, 0,
         "Exception: Integer divide by zero.\r\n\r\nProduct: Palisade Setup \r\nException code: C0000094\r\n"
         "Address: 00000010\r\nThread ID: "},
        {0x12345678, false, 0,
         "Exception: \r\nProduct: Palisade Setup \r\nException code: 12345678\r\nAddress: 00000010\r\n"
         "Thread ID: "},
    };
    for (const auto& entry : cases) {
        CrashRecord record;
        record.code = entry.code;
        // An address in no module, so the expected texts have no "Module:" line after "Address:
        // 00000010".
        record.address = 0x10;
        record.write = entry.write;
        record.dataAddress = entry.dataAddress;
        const std::string report = Report(record);
        EXPECT_EQ(report.rfind(entry.start, 0), 0u) << report;
    }
}

TEST_F(CrashReportTest, NamesTheThreadAndTheMainThread)
{
    // The report is built on the calling thread, so GetCurrentThreadId gives the same id here as
    // in the report.
    const std::string report = Report(AccessViolation());
    const std::string line = "\r\nThread ID: " + std::to_string(GetCurrentThreadId()) +
                             "  Main Thread: " + std::to_string(MainThreadId()) + "\r\n";
    EXPECT_NE(report.find(line), std::string::npos) << report;
}

TEST_F(CrashReportTest, DescribesTheSystemInOrder)
{
    const std::string report = Report(AccessViolation());
    char locale[64];
    std::snprintf(locale, sizeof locale, "\r\nLocale: 0x%X  Codepage: %u\r\n",
                  static_cast<unsigned>(GetUserDefaultLCID()), GetACP());
    // Zeroed so that a failed call leaves an empty string rather than stray bytes in the expected
    // line.
    char language[1024] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLANGUAGE, language, sizeof language);
    const std::string lines[] = {
        "\r\nThread ID: ",
        "\r\nProcess/kernel/user time: ",
        "\r\nOS: " + Text(OsDescription()) + "\r\nIE: ",
        "\r\nLanguage: " + std::string(language) + "\r\n",
        locale,
        "\r\n\r\nCPU Registers:\r\nFlags: ",
        "\r\n\r\nModules:\r\n",
        "\r\nCall Stack:\r\n",
    };
    size_t position = 0;
    for (const std::string& line : lines) {
        const size_t found = report.find(line, position);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << report;
        // Goes on one character after the match, not after its end, because neighbouring entries
        // share a line break: the language entry ends with the "\r\n" that the locale entry starts
        // with. Skipping the whole match would lose it. Starting later each time is also what
        // enforces the order.
        position = found + 1;
    }
    // Needs a process in which no allocation has failed yet. The test that forces a failure is
    // declared after this one, and gtest runs a suite in declaration order unless told to shuffle.
    EXPECT_EQ(report.find("A previous out-of-memory condition occurred."), std::string::npos);
}

TEST_F(CrashReportTest, TellsOfAnEarlierOutOfMemoryCondition)
{
    // Just under 2 GiB in one piece, more than the default address space of a 32-bit process can
    // give. The call has to return null and leave the condition on record for the report, without
    // ending the run.
    EXPECT_EQ(CoreTryRealloc(nullptr, 0x7FFFFFF0), nullptr);
    ASSERT_TRUE(HadOutOfMemory());
    const std::string report = Report(AccessViolation());
    EXPECT_NE(report.find("\r\nA previous out-of-memory condition occurred.\r\n\r\nCPU Registers:\r\n"),
              std::string::npos)
        << report;
}

TEST_F(CrashReportTest, ListsTheRegistersInTheirOrder)
{
    CrashRecord record = AccessViolation();
    CONTEXT& context = record.context;
    // Each register gets a value of its own, so two that change places show up, and the small
    // values show the padding to eight digits. Segment registers are padded the same way: 0x23
    // appears as 00000023.
    context.EFlags = 0x246;
    context.Eax = 0xA;
    context.Ebx = 0xB;
    context.Ecx = 0xC;
    context.Edx = 0xD;
    context.Edi = 0xD1;
    context.Esi = 0x51;
    context.Eip = 0x1F;
    context.Ebp = 0xB9;
    context.Esp = 0x59;
    context.SegCs = 0x23;
    context.SegDs = 0x2B;
    context.SegEs = 0x2C;
    context.SegFs = 0x53;
    context.SegGs = 0x2D;
    context.SegSs = 0x2E;
    const std::string report = Report(record);
    EXPECT_NE(report.find("\r\nCPU Registers:\r\nFlags: 00000246\r\n  EAX: 0000000A\r\n  EBX: 0000000B\r\n"
                          "  ECX: 0000000C\r\n  EDX: 0000000D\r\n  EDI: 000000D1\r\n  ESI: 00000051\r\n"
                          "  EIP: 0000001F\r\n  EBP: 000000B9\r\n  ESP: 00000059\r\n   CS: 00000023\r\n"
                          "   DS: 0000002B\r\n   ES: 0000002C\r\n   FS: 00000053\r\n   GS: 0000002D\r\n"
                          "   SS: 0000002E\r\n\r\nModules:\r\n"),
              std::string::npos)
        << report;
}

// The executable and kernel32.dll, both loaded in this process, stand for the list. The expected
// lines are worked out from the mapped headers, since load addresses can differ between runs.
TEST_F(CrashReportTest, ListsEveryModuleWithItsRangeAndPath)
{
    const std::string report = Report(AccessViolation());
    const HMODULE modules[] = {GetModuleHandleW(nullptr), GetModuleHandleW(L"kernel32.dll")};
    for (HMODULE module : modules) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(module, path, MAX_PATH);
        MEMORY_BASIC_INFORMATION memory = {};
        VirtualQuery(module, &memory, sizeof memory);
        const auto base = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(module));
        // A module handle is the address where the image is mapped, so the DOS header lies there
        // and e_lfanew leads from it to the PE headers.
        const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
            reinterpret_cast<const char*>(module) +
            reinterpret_cast<const IMAGE_DOS_HEADER*>(module)->e_lfanew);
        // The second number is the last address inside the module, hence the minus one: a base of
        // 00400000 with a size of 0x5000 gives "00400000 00404FFF".
        const std::string line =
            Hex(base) + " " + Hex(base + headers->OptionalHeader.SizeOfImage - 1) + " " + path + "\r\n";
        // The leading line break ties the match to the start of a line.
        EXPECT_NE(report.find("\r\n" + line), std::string::npos) << line << "\n" << report;
    }
}

TEST_F(CrashReportTest, WalksTheCallStackOfACapturedContext)
{
    CONTEXT context = {};
    // Live registers of this very function give the walk real frames to follow, unlike the made-up
    // values in the register test.
    RtlCaptureContext(&context);
    String sink;
    WriteCallStack(context, sink);
    const std::string stack = Text(sink);
    ASSERT_FALSE(stack.empty());
    // Each line: frame pointer, program counter, module in upper case.
    const std::string first = stack.substr(0, stack.find("\r\n"));
    // Eight digits, a space, eight digits and a space make 18 characters, so a longer line also
    // has a module name. The size is tested first, which keeps the indexes 8 and 17 in range.
    EXPECT_EQ(first.size() > 18 && first[8] == ' ' && first[17] == ' ', true) << stack;
    EXPECT_NE(stack.find(" CRASH_TESTS.EXE"), std::string::npos) << stack;
    int lines = 0;
    // Counts line ends, stepping over both characters of each; the walk may write at most 100
    // lines.
    for (size_t at = stack.find("\r\n"); at != std::string::npos; at = stack.find("\r\n", at + 2))
        ++lines;
    EXPECT_LE(lines, 100);
    EXPECT_EQ(stack.substr(stack.size() - 2), "\r\n");
}

// The number after the last dot picks the release. Numbers without a known release, 13 and 17,
// keep their line with empty parentheses, while an empty version gives no line at all.
TEST(OfficeLine, NamesTheReleaseOfTheMajorVersion)
{
    const struct {
        const char* currentVersion;
        const char* line;
    } cases[] = {
        {"Word.Application.7", "Office: 7 (97)\r\n"},     {"Word.Application.8", "Office: 8 (98)\r\n"},
        {"Word.Application.9", "Office: 9 (2000)\r\n"},   {"Word.Application.10", "Office: 10 (XP)\r\n"},
        {"Word.Application.11", "Office: 11 (2003)\r\n"}, {"Word.Application.12", "Office: 12 (2007)\r\n"},
        {"Word.Application.14", "Office: 14 (2010)\r\n"}, {"Word.Application.15", "Office: 15 (2013)\r\n"},
        {"Word.Application.16", "Office: 16 (2016)\r\n"}, {"Word.Application.13", "Office: 13 ()\r\n"},
        {"Word.Application.17", "Office: 17 ()\r\n"},     {"", ""},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Text(OfficeLine(String(entry.currentVersion))), entry.line) << entry.currentVersion;
}
