// The product's Uninstall key in the real registry: every value with its
// type after a write, the values deleted when empty, the conditions of the
// version numbers and the size, the product-defined values, the read-back
// failure, what the reader makes of the key, and Wine's own list of
// installed programs. Each test uses a key name of its own.
#include "uninstall/RecordReader.h"
#include "uninstall/UninstallKeyWriter.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/DateTime.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "session/UninstallList.h"
#include "tests/unit/core/TestFolder.h"

namespace {

// Ends in a backslash so that a key name can be appended directly. The tests open the resulting
// path under HKEY_LOCAL_MACHINE, so they need write access there.
constexpr wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// One registry value as a test compares it. REG_DWORD data lands in number, data of any other type
// in text, and the member not used keeps its default.
struct StoredValue {
    DWORD type = REG_NONE;  // REG_NONE: absent
    std::wstring text;
    DWORD number = 0;
};

// Reads one value into a fixed buffer. Text must be stored with its terminator, because the length
// is the byte count halved minus one: "on" takes 6 bytes, and 6 / 2 - 1 gives 2 characters.
StoredValue Query(HKEY key, const wchar_t* name)
{
    StoredValue value;
    BYTE data[8192];
    DWORD size = sizeof data;
    // A fresh StoredValue is returned because the failed call may already have set value.type.
    // Data of more than 8192 bytes fails here too and would therefore look absent.
    if (RegQueryValueExW(key, name, nullptr, &value.type, data, &size) != ERROR_SUCCESS)
        return StoredValue();
    if (value.type == REG_DWORD)
        value.number = *reinterpret_cast<DWORD*>(data);
    else
        value.text.assign(reinterpret_cast<wchar_t*>(data), size / sizeof(wchar_t) - 1);
    return value;
}

// Converts with the default code page of WideToMulti, so that a wide path can be compared with the
// narrow text of the uninstall file list.
std::string Narrow(const String& wide)
{
    String narrow;
    String::WideToMulti(wide.DataW(), wide.LengthW(), narrow);
    return StdNarrow(narrow);
}

std::u16string U16(const wchar_t* text)
{
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

// Gives each test a filled record_ and a registry key to write it to. Installation(), the failure
// summary and the uninstall file list are shared by the whole process, so SetUp resets them before
// a test fills in what it needs. The usual order in a test is to seed stale values, call
// WriteUninstallKey, then read back through Value or the record reader.
class UninstallKeyTest : public TestFolder {
protected:
    void SetUp() override
    {
        // The base goes first, because In() and Folder() below depend on the test's folder.
        TestFolder::SetUp();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps tests apart and the process id keeps simultaneous runs apart, as
        // in "PalisadeRecord-MissingKeyIsNotOpened-1234".
        name_ = L"PalisadeRecord-" + Widened(test->name()) + L"-" + std::to_wstring(GetCurrentProcessId());
        keyPath_ = kUninstallRoot + name_;
        Installation() = InstallSettings();
        ClearFailureSummary();
        ClearUninstallFileList();
        record_.uninstallName = String(name_.c_str());
        record_.uninstallerPath = In(L"unins000.exe");
        record_.installerPath = Wide(L"C:\\Downloads\\product-setup.exe");
        // Both folders are the test's own folder, so a product icon is written there and
        // InstallLocation is expected to name it.
        record_.installDir = Folder();
        record_.uninstallDir = Folder();
    }

    void TearDown() override
    {
        // The result is ignored because some tests never create the key. Only this
        // HKEY_LOCAL_MACHINE key is removed here; a test that writes elsewhere has to tidy up
        // itself.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, keyPath_.c_str());
        Installation() = InstallSettings();
        ClearFailureSummary();
        TestFolder::TearDown();
    }

    // The caller closes the returned handle. A failed open is recorded as a test failure but does
    // not stop the test, and the handle is then null.
    HKEY OpenKey(const std::wstring& path) const
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS)
            << "no key";
        return key;
    }

    // Opens the key anew for each value, so the answer is what the registry holds now. A missing
    // key fails the test through OpenKey, which keeps it apart from a missing value even where
    // REG_NONE is expected.
    StoredValue Value(const wchar_t* name) const
    {
        HKEY key = OpenKey(keyPath_);
        StoredValue value = Query(key, name);
        RegCloseKey(key);
        return value;
    }

    void Seed(const wchar_t* name, DWORD number) const { SeedData(name, REG_DWORD, &number, sizeof number); }

    void SeedText(const wchar_t* name, const wchar_t* text) const
    {
        // The size counts the terminator, which Query takes off again: "stale" is stored as 6
        // characters or 12 bytes.
        SeedData(name, REG_SZ, text, static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    }

    // Creates the key or opens an existing one, so it serves both to leave stale values before a
    // write and to alter values after it. The ASSERT leaves only this helper; the calling test
    // carries on.
    void SeedData(const wchar_t* name, DWORD type, const void* data, DWORD size) const
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    std::wstring name_;
    std::wstring keyPath_;
    UninstallKeyRecord record_;
};

// A product that uses every value.
void FullProduct(InstallSettings& settings)
{
    format::Script& s = settings.script;
    settings.productName.Assign("Record Product");
    settings.version.Assign("2.10");
    // Stored as decimal text, so bit 18 is expected as "262144".
    settings.productFlags2 = 1u << 18;
    settings.monoColor = false;
    // Bit 40 does not fit in 32 bits and shows that the upper half survives. The sum is 4 + 32768
    // + 1099511627776 = 1099511660548, the text expected for ProductFlags.
    s.productFlags = (1ull << 2) | (1ull << 15) | (1ull << 40);
    s.publisher = "Palisade Tests";
    s.bitness = 1;
    s.noDowngradeBelow = format::Bytes{'1', '.', '5'};
    s.productRegistry = "Palisade\\Record Product";
    s.uninstallBatch1 = "echo one";
    s.uninstallBatch2 = "echo two";
    s.uninstallSubdir = "uninst";
    s.shortcutMode = 1;
    s.notifyUninstallUrl = "http://127.0.0.1/bye?v=%version%";
    s.displayTitle = U16(L"Record \u00c5 Title");
    s.titleColor = 0x00112233;
    s.titleSize = 1.5;
    s.topColor = 0x00AA0000;
    s.bottomColor = 0x000000BB;
    s.titleShadow = 3;
    s.titlePosition = 2;
    s.titleFont = "Arial,Tahoma";
    s.taskbarText = "Record setup";
    s.copyrightText = U16(L"\u00a9 Palisade");
    s.copyrightFont = "Verdana";
    s.copyrightSize = 1.0;
    // Unlike the other colours this one is stored as text, with the lowest byte first: 0x00332211
    // becomes "112233". The reader test expects the original number back.
    s.copyrightColor = 0x00332211;
    s.copyrightPos = 4;
    s.bitmapSize = 50;
    s.bitmapTpi = 7;
    s.stretchMode = 2;
}

TEST_F(UninstallKeyTest, EveryValueHasItsTypeAndContent)
{
    FullProduct(Installation());
    record_.startMenuFolder = Wide(L"Record \u00c5 Product");
    record_.sharedPath.Assign("C:\\Shared");
    record_.productFonts.Assign("\"Record Sans\" \"RecordSans.ttf\" ");
    // The "^" before the first closing quote has to reach the registry unchanged.
    record_.sharedFiles.Assign("\"C:\\Shared\\one.dll^\";\"C:\\Shared\\two.dll\"");
    // The estimate is in whole kilobytes, rounded down: 5000 / 1024 gives 4.
    record_.installedBytes = 5000;
    // Goes with bit 15 of the product flags; the test of empty values sets that bit without a
    // loaded bitmap and expects the bitmap values to be absent.
    record_.backgroundBitmapLoaded = true;
    // The time is taken on both sides of the write, since the clock may move on to the next second
    // in between. InstallDate may match either one.
    const String before = DateTime::NowLocal().Format("m/d/y h:ii:ssap");
    WriteUninstallKey(record_);
    const String after = DateTime::NowLocal().Format("m/d/y h:ii:ssap");
    EXPECT_FALSE(HasFailures()) << StdNarrow(FailureSummary());

    const std::wstring uninstaller = L"\"" + Std(record_.uninstallerPath) + L"\"";
    struct Expected {
        const wchar_t* name;
        DWORD type;
        std::wstring text;
        DWORD number;
    };
    // Only the column that belongs to the type is compared, so the other is a filler. Version
    // "2.10" gives the minor number 10, not 1, and MonoColor is expected to exist although it is
    // 0.
    const std::vector<Expected> table = {
        {L"UninstallString", REG_SZ, uninstaller + L" /u:\"" + name_ + L"\"", 0},
        {L"QuietUninstallString", REG_SZ, uninstaller + L" /a /u:\"" + name_ + L"\"", 0},
        {L"DisplayName", REG_SZ, L"Record Product", 0},
        {L"InstallSource", REG_SZ, L"C:\\Downloads\\product-setup.exe", 0},
        {L"Publisher", REG_SZ, L"Palisade Tests", 0},
        {L"Bitness", REG_DWORD, L"", 1},
        {L"DisplayVersion", REG_SZ, L"2.10", 0},
        {L"NoDowngradeBelow", REG_SZ, L"1.5", 0},
        {L"VersionMajor", REG_DWORD, L"", 2},
        {L"VersionMinor", REG_DWORD, L"", 10},
        {L"ProductRegistry", REG_SZ, L"Palisade\\Record Product", 0},
        {L"ProductStartMenu", REG_SZ, L"Record \u00c5 Product", 0},
        {L"SharedPath", REG_SZ, L"C:\\Shared", 0},
        {L"ProductFonts", REG_SZ, L"\"Record Sans\" \"RecordSans.ttf\" ", 0},
        {L"ProductFlags", REG_SZ, L"1099511660548", 0},
        {L"ProductFlags2", REG_SZ, L"262144", 0},
        {L"UninstallBatch1", REG_SZ, L"echo one", 0},
        {L"UninstallBatch2", REG_SZ, L"echo two", 0},
        {L"SharedFiles", REG_SZ, L"\"C:\\Shared\\one.dll^\";\"C:\\Shared\\two.dll\"", 0},
        {L"UninstallSubdir", REG_SZ, L"uninst", 0},
        {L"ShortcutMode", REG_DWORD, L"", 1},
        {L"NotifyURL", REG_SZ, L"http://127.0.0.1/bye?v=%version%", 0},
        {L"EstimatedSize", REG_DWORD, L"", 4},
        {L"DisplayTitle", REG_SZ, L"Record \u00c5 Title", 0},
        {L"TitleColor", REG_DWORD, L"", 0x00112233},
        {L"TitleSize", REG_SZ, L"1.5", 0},
        {L"TopColor", REG_DWORD, L"", 0x00AA0000},
        {L"BottomColor", REG_DWORD, L"", 0x000000BB},
        {L"MonoColor", REG_DWORD, L"", 0},
        {L"TitleShadow", REG_DWORD, L"", 3},
        {L"TitlePosition", REG_DWORD, L"", 2},
        {L"TitleFont", REG_SZ, L"Arial,Tahoma", 0},
        {L"TaskbarText", REG_SZ, L"Record setup", 0},
        {L"CopyrightText", REG_SZ, L"\u00a9 Palisade", 0},
        {L"CopyrightFont", REG_SZ, L"Verdana", 0},
        {L"CopyrightSize", REG_SZ, L"1", 0},
        {L"CopyrightColor", REG_SZ, L"112233", 0},
        {L"CopyrightPos", REG_DWORD, L"", 4},
        {L"BitmapSize", REG_DWORD, L"", 50},
        {L"BitmapTPI", REG_DWORD, L"", 7},
        {L"StretchMode", REG_DWORD, L"", 2},
        {L"InstallLocation", REG_SZ, Std(Folder()), 0},
    };
    // EXPECT rather than ASSERT lets the loop run through the whole table, and each failure
    // carries the value's name.
    for (const Expected& expected : table) {
        const StoredValue value = Value(expected.name);
        EXPECT_EQ(value.type, expected.type) << expected.name;
        if (expected.type == REG_DWORD)
            EXPECT_EQ(value.number, expected.number) << expected.name;
        else
            EXPECT_EQ(value.text, expected.text) << expected.name;
    }
    // InstallDate is left out of the table because its text depends on the clock.
    const std::wstring date = Value(L"InstallDate").text;
    EXPECT_TRUE(date == Widened(before.Data()) || date == Widened(after.Data()))
        << StdNarrow(before) << " / " << std::string(date.begin(), date.end());
}

TEST_F(UninstallKeyTest, EmptyValuesDeleteStaleOnes)
{
    // These start out as "stale" and the numbers below as 9, so a value that is absent afterwards
    // was deleted by the write and not merely never written.
    const wchar_t* emptiedTexts[] = {L"Publisher",       L"DisplayVersion",   L"NoDowngradeBelow",
                                     L"ProductRegistry", L"ProductStartMenu", L"SharedPath",
                                     L"ProductFonts",    L"UninstallBatch1",  L"UninstallBatch2",
                                     L"SharedFiles",     L"UninstallSubdir",  L"NotifyURL"};
    const wchar_t* emptiedNumbers[] = {L"ShortcutMode", L"EstimatedSize", L"BottomColor",
                                       L"BitmapSize",   L"BitmapTPI",     L"StretchMode"};
    for (const wchar_t* name : emptiedTexts)
        SeedText(name, L"stale");
    for (const wchar_t* name : emptiedNumbers)
        Seed(name, 9);
    // The version numbers are the exception. With an empty version DisplayVersion is deleted, but
    // these two are left alone and must still read 7 and 8 after the write.
    Seed(L"VersionMajor", 7);
    Seed(L"VersionMinor", 8);
    Installation().productName.Assign("Plain");
    Installation().monoColor = true;
    Installation().script.productFlags = 1ull << 15;  // a bitmap was asked for, but none loaded
    // One byte short of a kilobyte: 1023 / 1024 rounds down to 0, and a size of 0 counts as empty,
    // so the stale EstimatedSize has to go.
    record_.installedBytes = 1023;
    WriteUninstallKey(record_);

    for (const wchar_t* name : emptiedTexts)
        EXPECT_EQ(Value(name).type, static_cast<DWORD>(REG_NONE)) << name;
    for (const wchar_t* name : emptiedNumbers)
        EXPECT_EQ(Value(name).type, static_cast<DWORD>(REG_NONE)) << name;
    EXPECT_EQ(Value(L"VersionMajor").number, 7u);
    EXPECT_EQ(Value(L"VersionMinor").number, 8u);
    EXPECT_EQ(Value(L"MonoColor").number, 1u);
    EXPECT_EQ(Value(L"ProductFlags").text, L"32768");
}

TEST_F(UninstallKeyTest, MarkedTextsAreShownAndPathsKeptAsRecorded)
{
    // A leading "|" marks the text as UTF-8, where the bytes C3 85 are U+00C5. The marker itself
    // must not show up in DisplayName.
    Installation().productName.Assign("|Record \xC3\x85");
    Installation().script.uninstallSubdir = "|Daten \xC3\x85";
    // The font list holds paths, so it is not converted for display. Its bytes, including the "|"
    // within the second name, must come back from the reader exactly as recorded.
    record_.productFonts.Assign("\"Record \xC3\x85\" \"|R\xC3\x85.ttf\" ");
    WriteUninstallKey(record_);
    EXPECT_EQ(Value(L"DisplayName").text, L"Record \u00c5");
    RegistryKey key;
    ASSERT_EQ(OpenUninstallRecordKey(key, record_.uninstallName), RegistryOpened);
    RecordedProduct product;
    ReadRecordedProduct(key, record_.uninstallName, product);
    EXPECT_EQ(Std(product.displayName), L"Record \u00c5");
    EXPECT_EQ(Std(product.uninstallSubdir), L"Daten \u00c5");
    EXPECT_EQ(StdNarrow(product.productFonts), StdNarrow(record_.productFonts));
}

TEST_F(UninstallKeyTest, VersionWithoutDotWritesNoNumbersAndHugeSizeNoEstimate)
{
    // Without a dot there is no major and minor part to split, so the text is written and the
    // numbers are not.
    Installation().version.Assign("3");
    // 2^42 bytes are 2^32 kilobytes, one more than a DWORD can hold. No estimate is written then,
    // and the stale 9 is removed instead of being left as a wrong size.
    record_.installedBytes = 1ull << 42;
    Seed(L"EstimatedSize", 9);
    WriteUninstallKey(record_);
    EXPECT_EQ(Value(L"DisplayVersion").text, L"3");
    EXPECT_EQ(Value(L"VersionMajor").type, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(Value(L"EstimatedSize").type, static_cast<DWORD>(REG_NONE));
}

TEST_F(UninstallKeyTest, ProductDefinedValuesTakeTheirTypesAndSubKeys)
{
    SetEnvironmentVariableW(L"PALISADE_RECORD_TEST", L"42");
    // Appends a value as the script would define it: name, type and data, where the data is text
    // even for a number.
    auto add = [](const char* name, uint8_t type, const char* data) {
        Installation().script.uninstallValues.push_back(format::UninstallValue{name, type, data});
    };
    add("Wide", 1, "in %InstallDir%");
    add("Expandable", 2, "%SystemRoot%\\x");
    // Above 2147483647, so it would not survive being parsed as a signed 32-bit number.
    add("Number", 4, "4000000000");
    // Type 3 is the one whose data is taken literally; the percent signs must still be there after
    // the write.
    add("Plain", 3, "as %it% stands");
    // The part after the last backslash is the value's name and the rest is a sub key. The checks
    // below find Mode in Settings\Deeper and make sure that it is absent from the product's own
    // key.
    add("Settings\\Deeper\\Mode", 1, "on");
    add("EmptyWide", 1, "");
    SeedText(L"EmptyWide", L"stale");
    record_.installDir = Wide(L"C:\\Record Dir");
    // Set to the same folder as the record, so %InstallDir% in a value and InstallLocation are
    // expected to agree.
    Sequence().installDir = record_.installDir;
    WriteUninstallKey(record_);

    EXPECT_EQ(Value(L"Wide").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Value(L"Wide").text, L"in C:\\Record Dir");
    EXPECT_EQ(Value(L"Expandable").type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(Value(L"Number").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(Value(L"Number").number, 4000000000u);
    EXPECT_EQ(Value(L"Plain").text, L"as %it% stands");
    EXPECT_EQ(Value(L"EmptyWide").type, static_cast<DWORD>(REG_NONE));
    HKEY sub = OpenKey(keyPath_ + L"\\Settings\\Deeper");
    EXPECT_EQ(Query(sub, L"Mode").text, L"on");
    RegCloseKey(sub);
    EXPECT_EQ(Value(L"Mode").type, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(Value(L"InstallLocation").text, L"C:\\Record Dir");
}

TEST_F(UninstallKeyTest, ProductValueThatCannotBeSavedIsReported)
{
    // A registry key name may have at most 255 characters, so creating this sub key of 300 fails
    // reliably.
    const std::string name = std::string(300, 'k') + "\\Value";
    Installation().script.uninstallValues.push_back(format::UninstallValue{name, 1, "data"});
    // Follows the failing value on purpose: one value that cannot be saved must not keep later
    // ones from being written.
    Installation().script.uninstallValues.push_back(format::UninstallValue{"After", 1, "written"});
    WriteUninstallKey(record_);
    const std::string summary = StdNarrow(FailureSummary());
    // rfind with position 0 looks only at the start of the text, so 0 means that the summary
    // begins with this message. What follows the colon is the system's own wording and is not
    // compared.
    EXPECT_EQ(summary.rfind("Failed to save data in registry key \"" + name + "\": ", 0), 0u) << summary;
    // That wording belongs to a failure of the whole key, which did not happen here.
    EXPECT_EQ(summary.find("Unable to save"), std::string::npos);
    EXPECT_EQ(Value(L"After").text, L"written");
}

TEST_F(UninstallKeyTest, ProductIconIsWrittenAndNamed)
{
    Installation().script.productIcon = format::Bytes{0, 0, 1, 0, 'i', 'c', 'o'};
    WriteUninstallKey(record_);
    // The icon is also entered in the list of files to uninstall, one path to a line, so that it
    // is removed with the product.
    EXPECT_EQ(StdNarrow(UninstallFileList()), Narrow(In(L"product.ico")) + "\r\n");
    EXPECT_EQ(Value(L"DisplayIcon").text, Std(In(L"product.ico")));
    // The length is given because the data contains zero bytes; a plain literal would end at the
    // first one.
    EXPECT_EQ(ReadFixture(In(L"product.ico")), std::string("\0\0\1\0ico", 7));
}

TEST_F(UninstallKeyTest, ProductIconThatCannotBeWrittenIsNotNamed)
{
    Installation().script.productIcon = format::Bytes{0, 0, 1, 0};
    // The folder does not exist, so writing the icon fails. Neither the file list nor DisplayIcon
    // may then name a file that is not there.
    record_.uninstallDir = In(L"missing folder");
    WriteUninstallKey(record_);
    EXPECT_TRUE(UninstallFileList().IsEmpty());
    EXPECT_EQ(Value(L"DisplayIcon").type, static_cast<DWORD>(REG_NONE));
}

TEST_F(UninstallKeyTest, InstallationFolderGoesToTheScriptsValue)
{
    const std::wstring own = L"Software\\PalisadeRecord-" + std::to_wstring(GetCurrentProcessId());
    // The script gives root, key and value name in one path; the last part, Location, is the
    // value.
    Installation().script.previousLocationValue =
        "\\HKCU\\" + StdNarrow(NarrowPath(String(own.c_str()))) + "\\Location";
    record_.installDir = Wide(L"C:\\Record \u00c5");
    WriteUninstallKey(record_);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, own.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, L"Location").text, L"C:\\Record \u00c5");
    RegCloseKey(key);
    // TearDown does not know this key under HKEY_CURRENT_USER, so the test removes it.
    RegDeleteTreeW(HKEY_CURRENT_USER, own.c_str());
}

TEST_F(UninstallKeyTest, KeyThatCannotBeCreatedIsReported)
{
    // Too long for a registry key name, so the key itself cannot be created. keyPath_ still holds
    // the usual name, which this test never creates.
    record_.uninstallName = String(std::wstring(300, L'x').c_str());
    WriteUninstallKey(record_);
    const std::string summary = StdNarrow(FailureSummary());
    EXPECT_EQ(summary.rfind("System error: ", 0), 0u) << summary;
    const std::string tail = "Unable to save the uninstall information to the registry.  Uninstall will not "
                             "work properly.\r\n\r\n";
    // Guards the subtraction below, which would wrap around for a summary shorter than the
    // expected ending. Between start and ending stands the system's text, which is not compared.
    ASSERT_GE(summary.size(), tail.size());
    EXPECT_EQ(summary.substr(summary.size() - tail.size()), tail);
}

TEST_F(UninstallKeyTest, ReaderConvertsAndDefaults)
{
    FullProduct(Installation());
    // The bytes are U+0132, U+6771 and U+4EAC. No single-byte code page covers this mix, so the
    // check below passes only if the text is carried as Unicode.
    Installation().script.taskbarText = "|\xC4\xB2ssel \xE6\x9D\xB1\xE4\xBA\xAC & Co";  // marked UTF-8
    record_.backgroundBitmapLoaded = true;
    WriteUninstallKey(record_);
    // Changed after the write, so the 5 read below can only come from the registry and not from
    // the settings, which still say 2. Bitness becomes text in the same way, and the reader has to
    // turn it into the number 1.
    Seed(L"TitlePosition", 5);
    SeedText(L"Bitness", L"1");
    RegistryKey key;
    ASSERT_EQ(OpenUninstallRecordKey(key, record_.uninstallName), RegistryOpened);
    RecordedProduct product;
    ReadRecordedProduct(key, record_.uninstallName, product);
    EXPECT_EQ(Std(product.displayName), L"Record Product");
    EXPECT_EQ(Std(product.installLocation), Std(Folder()));
    EXPECT_EQ(product.productFlags, static_cast<std::int64_t>(Installation().script.productFlags));
    EXPECT_EQ(product.productFlags2, 1 << 18);
    EXPECT_EQ(product.bitness, 1u);
    EXPECT_EQ(product.background.titleSize, 1.5);
    EXPECT_EQ(product.background.copyrightColor, 0x00332211);
    EXPECT_EQ(product.background.titlePosition, 5u);
    EXPECT_EQ(Std(product.background.taskbarText), L"\u0132ssel \u6771\u4eac & Co");
    EXPECT_FALSE(product.background.monoColor);
    EXPECT_EQ(product.background.bitmapTpi, 7);
    EXPECT_EQ(product.background.bitmapSize, 50u);
    EXPECT_EQ(Std(product.displayVersion), L"2.10");
    EXPECT_EQ(Std(product.uninstallSubdir), L"uninst");
    EXPECT_EQ(product.shortcutMode, 1u);
    // The helpers convert in both directions: a DWORD is read as text here and the text "262144"
    // as a number below. SharedPath was empty in the record and so deleted, which brings out the
    // given default.
    EXPECT_EQ(Std(ReadRecordText(key, L"TitleShadow")), L"3");
    EXPECT_EQ(ReadRecordNumber(key, L"ProductFlags2", 0), 1 << 18);
    EXPECT_EQ(Std(ReadRecordText(key, L"SharedPath", L"none")), L"none");
}

TEST_F(UninstallKeyTest, ReaderDefaultsForAnEmptyKey)
{
    // One seeded value is enough to make the key exist; all that is checked below has to come from
    // defaults, with the key's own name as the display name.
    Seed(L"ProductFlags", 1u << 15);
    RegistryKey key;
    ASSERT_EQ(OpenUninstallRecordKey(key, record_.uninstallName), RegistryOpened);
    RecordedProduct product;
    ReadRecordedProduct(key, record_.uninstallName, product);
    EXPECT_EQ(Std(product.displayName), name_);
    EXPECT_TRUE(product.installLocation.IsEmpty());
    EXPECT_EQ(product.background.titleSize, 1.0);
    EXPECT_EQ(product.background.titleShadow, 1u);
    EXPECT_EQ(product.background.titleColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(product.background.topColor, GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(product.background.monoColor);
    // No colour has this value, so an absent colour stays distinct from black, which is 0.
    EXPECT_EQ(product.background.copyrightColor, -1);
    EXPECT_EQ(product.background.bitmapTpi, -1);
}

TEST_F(UninstallKeyTest, MissingKeyIsNotOpened)
{
    RegistryKey key;
    EXPECT_EQ(OpenUninstallRecordKey(key, record_.uninstallName), RegistryFailed);
}

// Wine's own list of installed programs, as Windows' control panel shows it.
// The output stays in the pipe until the program has ended; it is read
// without waiting, as processes of Wine's console may hold the pipe's other
// end for longer.
std::string InstalledProgramsList()
{
    // The write end must be inheritable to serve as the child's output. The large buffer matters
    // because nothing is read before the program ends: a full pipe would block it until the wait
    // runs out.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 20))
        return "<no pipe>";
    // The child has no use for the read end, so it is kept from inheriting it.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    // An array and not a literal pointer, because CreateProcessW may modify the command line in
    // place.
    wchar_t command[] = L"C:\\windows\\system32\\uninstaller.exe --list";
    const bool started = CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(writeEnd);
    // The texts in angle brackets end up in the message of a failed check and tell why there is no
    // list.
    std::string output = started ? "" : "<not started>";
    if (started) {
        WaitForSingleObject(process.hProcess, 60000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        DWORD available = 0;
        // PeekNamedPipe reports how much is waiting, and just that amount is read. A plain
        // ReadFile on an empty pipe would block for as long as any process holds the other end.
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::string chunk(available, '\0');
            DWORD got = 0;
            if (!ReadFile(readEnd, chunk.data(), available, &got, nullptr))
                break;
            output.append(chunk, 0, got);
        }
    }
    CloseHandle(readEnd);
    return output;
}

TEST_F(UninstallKeyTest, WinesListOfProgramsShowsTheProduct)
{
    Installation().productName.Assign("Record Listed Product");
    Installation().version.Assign("1.0");
    WriteUninstallKey(record_);
    const std::string listed = InstalledProgramsList();
    EXPECT_NE(listed.find("Record Listed Product"), std::string::npos) << listed;
    // The second listing, taken without the key, ties the entry to the key rather than to
    // something else on the system. TearDown's own deletion then finds nothing, which does no
    // harm.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, keyPath_.c_str());
    EXPECT_EQ(InstalledProgramsList().find("Record Listed Product"), std::string::npos);
}

}  // namespace
