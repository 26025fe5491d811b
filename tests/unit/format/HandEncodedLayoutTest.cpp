// The stored layouts, encoded here byte by byte from the field tables
// rather than by the writer: every field holds a value of its own, so a
// reader (and with it the writer, which shares the field list) that takes
// two fields of one type in the wrong order fails.
#include "format/ArchiveHeader.h"
#include "format/Checksum.h"
#include "format/ScriptReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace format {
namespace {

// Collects bytes in call order; each call returns the encoder, so a chain of calls reads like the
// stored layout itself. Numbers are copied as they lie in memory, which gives the low byte first
// on a little-endian host and would give another layout on a big-endian one.
class Encoder {
public:
    Encoder& u8(uint8_t v) { return put(&v, 1); }
    Encoder& u16(uint16_t v) { return put(&v, 2); }
    Encoder& u32(uint32_t v) { return put(&v, 4); }
    Encoder& i32(int32_t v) { return put(&v, 4); }
    Encoder& u64(uint64_t v) { return put(&v, 8); }
    Encoder& f64(double v) { return put(&v, 8); }
    // The length plus one takes the literal's terminating zero along, so "f3 taskbar" becomes 11
    // bytes.
    Encoder& text(const char* v) { return put(v, strlen(v) + 1); }
    // Stores 16-bit units up to the zero and then the zero itself as a whole unit: u"f4 title"
    // takes 8 units and the end, 18 bytes.
    Encoder& wtext(const char16_t* v)
    {
        for (; *v; ++v)
            u16(*v);
        return u16(0);
    }
    Encoder& raw(const char* v, size_t n) { return put(v, n); }
    // The length goes into one byte and no terminator follows, so the text must stay below 256
    // characters or the cast would drop the high bits. "f63 floor" is stored as a 9 and nine
    // characters.
    Encoder& blob8(const char* v) { return u8(static_cast<uint8_t>(strlen(v))).raw(v, strlen(v)); }
    // Same shape with a two-byte length: "f24 link" takes 2 + 8 = 10 bytes.
    Encoder& blob16(const char* v) { return u16(static_cast<uint16_t>(strlen(v))).raw(v, strlen(v)); }
    Encoder& blob32(const char* v) { return i32(static_cast<int32_t>(strlen(v))).raw(v, strlen(v)); }
    const Bytes& bytes() const { return bytes_; }

private:
    // All the other methods end here, so nothing is padded or aligned: a u8 followed by a u32
    // takes exactly five bytes.
    Encoder& put(const void* v, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(v);
        bytes_.insert(bytes_.end(), p, p + n);
        return *this;
    }
    Bytes bytes_;
};

// Leaves out the literal's terminating zero, because the blob fields it is compared with carry a
// length instead of an end mark.
Bytes B(const char* text)
{
    return Bytes(text, text + strlen(text));
}

// Bit 40 lies in the upper half of the 64 bits, so a reader that kept only 32 of them would fail
// the comparison.
constexpr uint64_t kFlags = (1ull << 2) | (1ull << 16) | (1ull << 40);  // record, master product, one of B

// Writes one script by hand, reads it with readScript and compares the whole struct at once. Most
// values carry the number of their field (32 for field 32, "f36 font" for field 36), so a mismatch
// tells which two fields changed places.
TEST(HandEncodedScript, EveryFieldIsReadFromItsPlace)
{
    Encoder e;
    // The doubles 1.5 and, further down, 4.25 are exact in binary, so they can be compared for
    // equality without a tolerance.
    e.u64(kFlags).u8(2).text("f3 taskbar").wtext(u"f4 title").f64(1.5).u32(6);
    // The date's six parts all differ, so swapping any two of them, such as the 9 and the 8 after
    // the year, shows up in uninstallerDate.
    e.u16(7).u8(1).i32(2024).i32(9).i32(8).i32(10).i32(11).i32(12);  // 7, 8, 9
    e.text("f10 publisher").text("f11 name").text("f12 description").u8(13).u8(14);
    e.text("f15 shared").text("f16 removable").wtext(u"f17 menu").text("f18 version");
    e.text("f19 dir").text("f20 registry").text("f21 entries").i32(22).i32(23).blob16("f24 link");
    // The licence and readme texts are lists: a count comes first, then that many blobs with
    // 32-bit lengths.
    e.i32(1).blob32("f25 licence").i32(1).blob32("f26 readme");
    e.text("f27 subdir").text("f28 uninstaller").text("f29 key").text("f30 value").wtext(u"f31 banner");
    e.u8(32).u32(33).u8(34).u8(35).text("f36 font").u32(37).u32(38);
    e.i32(0);                                                                    // 39: no bitmap
    e.u8(40).u32(0x400040).f64(4.25).wtext(u"f40 copyright").text("f40 cfont");  // 40
    e.text("f41 master key").text("f41 master name");                            // 41
    e.text("f42 desktop").blob32("f43 icon");
    // Field 51 ends this run as twenty raw bytes with neither length nor terminator; a literal of
    // another length would shift everything after it.
    e.text("f44 pre").text("f45 post").text("f46 exit").text("f47 un1").text("f48 un2");
    e.text("f49 upgrade").text("f50 reinstall").raw("f51 twenty bytes....", 20).u32(52).u8(53);
    e.text("f54 doc").text("f55 program").text("f56 doc2");
    e.text("f57 install")
        .text("f58 upgrade")
        .text("f59 downgrade")
        .text("f60 reinstall")
        .text("f61 uninstall");
    e.text("f62 threshold").blob8("f63 floor").text("f64 password").text("f65 must").text("f66 firewall");
    e.u64(67);
    // Gives 1, 2, 0, 1, 2, 0, 1, 2. Neighbours always differ, so a reader that starts one entry
    // early or late is noticed.
    for (int32_t layout = 1; layout <= 8; ++layout)
        e.i32(layout % 3);
    e.blob32("f68 uninstall icon");
    // This list has no count. Its end is the marker text, standing where the next entry's pattern
    // would be. The list of field 78 ends in the same way but with another spelling, ~~THE~END~~,
    // so the two markers must not be interchanged.
    e.text("f69 pattern").u8(1).text("f69 value").u8(8).text("~~THE END~~");
    // The two ones are the number of entries and the entry's own leading number, which is the
    // first member in the expected value.
    e.i32(1).i32(1).text("f70 ext").text("f70 type").text("f70 desc").text("f70 verb").text("f70 label");
    e.text("f70 command").wtext(u"f70 language").text("f70 icon");
    // A single count, then five texts, three bytes, the folder text and two more bytes make up one
    // shortcut.
    e.i32(1).text("f71 target").text("f71 name").text("f71 icon").text("f71 args").text("f71 dir");
    e.u8(1).u8(0).u8(1).text("f71 folder").u8(2).u8(1);
    e.wtext(u"f72 root command").text("f73 root name").wtext(u"f74 pin command").wtext(u"f75 pin name");
    e.i32(1).text("f76 value name").u8(4).text("f76 data");
    e.blob32("f77 product icon");
    e.text("f78 class").text("f78 title").text("f78 program").u8(2).u8(3).text("~~THE~END~~");
    // One language with two strings each: one language name follows, then 1 x 2 = 2 localised
    // strings.
    e.u8(1).i32(2).wtext(u"f81 English").wtext(u"f82 first").wtext(u"f82 second");
    e.u32(0xD3E82B97);

    // The same values, assigned by member name, so the order of the statements has no influence on
    // the result. A field added to the layout needs its bytes above and its value here.
    Script expected;
    expected.productFlags = kFlags;
    expected.automaticMode = 2;
    expected.taskbarText = "f3 taskbar";
    expected.displayTitle = u"f4 title";
    expected.titleSize = 1.5;
    expected.progressPlacement = 6;
    expected.statusMinimumMs = 7;
    expected.shortcutMode = 1;
    expected.uninstallerDate = {2024, 9, 8, 10, 11, 12};
    expected.publisher = "f10 publisher";
    expected.productName = "f11 name";
    expected.productDescription = "f12 description";
    expected.bitness = 13;
    expected.sharedFolderBase = 14;
    expected.sharedPath = "f15 shared";
    expected.removableSharedPath = "f16 removable";
    expected.productStartMenu = u"f17 menu";
    expected.displayVersion = "f18 version";
    expected.defaultInstallDir = "f19 dir";
    expected.productRegistry = "f20 registry";
    expected.registryEntries = "f21 entries";
    expected.bitmapSize = 22;
    expected.stretchMode = 23;
    expected.greetingLink = B("f24 link");
    expected.licenceTexts = {B("f25 licence")};
    expected.readmeTexts = {B("f26 readme")};
    expected.uninstallSubdir = "f27 subdir";
    expected.uninstallerFileName = "f28 uninstaller";
    expected.uninstallKeyName = "f29 key";
    expected.previousLocationValue = "f30 value";
    expected.bannerText = u"f31 banner";
    expected.sideBitmapFrame = 32;
    expected.titleColor = 33;
    expected.titleShadow = 34;
    expected.titlePosition = 35;
    expected.titleFont = "f36 font";
    expected.topColor = 37;
    expected.bottomColor = 38;
    expected.copyrightPos = 40;
    expected.copyrightColor = 0x400040;
    expected.copyrightSize = 4.25;
    expected.copyrightText = u"f40 copyright";
    expected.copyrightFont = "f40 cfont";
    expected.masterUninstallKey = "f41 master key";
    expected.masterDisplayName = "f41 master name";
    expected.desktopFolderName = "f42 desktop";
    expected.desktopFolderIcon = B("f43 icon");
    expected.preInstallBatch = "f44 pre";
    expected.postInstallBatch = "f45 post";
    expected.installExitBatch = "f46 exit";
    expected.uninstallBatch1 = "f47 un1";
    expected.uninstallBatch2 = "f48 un2";
    expected.upgradeBatch = "f49 upgrade";
    expected.reinstallBatch = "f50 reinstall";
    // Copies the twenty characters without the literal's terminator, just as they were encoded;
    // the destination must have room for all twenty.
    memcpy(expected.unused51.data(), "f51 twenty bytes....", 20);
    expected.excludedSystems = 52;
    expected.dataAreaInFile = 53;
    expected.exitDocument = "f54 doc";
    expected.exitProgram = "f55 program";
    expected.exitSecondDocument = "f56 doc2";
    expected.notifyInstallUrl = "f57 install";
    expected.notifyUpgradeUrl = "f58 upgrade";
    expected.notifyDowngradeUrl = "f59 downgrade";
    expected.notifyReinstallUrl = "f60 reinstall";
    expected.notifyUninstallUrl = "f61 uninstall";
    expected.oldVersionThreshold = "f62 threshold";
    expected.noDowngradeBelow = B("f63 floor");
    expected.installPassword = "f64 password";
    expected.mustUninstallBelow = "f65 must";
    expected.firewallExceptions = "f66 firewall";
    expected.extraDiskSpace = 67;
    expected.pageLayouts = {1, 2, 0, 1, 2, 0, 1, 2};
    expected.uninstallerIcon = B("f68 uninstall icon");
    expected.conditionalDeletions = {{"f69 pattern", 1, "f69 value", 8}};
    expected.fileAssociations = {{1, "f70 ext", "f70 type", "f70 desc", "f70 verb", "f70 label",
                                  "f70 command", u"f70 language", "f70 icon"}};
    expected.shortcuts = {
        {"f71 target", "f71 name", "f71 icon", "f71 args", "f71 dir", 1, 0, 1, "f71 folder", 2, 1}};
    expected.driveRootCommand = u"f72 root command";
    expected.driveRootName = "f73 root name";
    expected.taskbarPinCommand = u"f74 pin command";
    expected.taskbarPinName = u"f75 pin name";
    expected.uninstallValues = {{"f76 value name", 4, "f76 data"}};
    expected.productIcon = B("f77 product icon");
    expected.programsToClose = {{"f78 class", "f78 title", "f78 program", 2, 3}};
    expected.languageNames = {u"f81 English"};
    expected.stringsPerLanguage = 2;
    expected.localisedStrings = {u"f82 first", u"f82 second"};

    Script read;
    // The checksum is taken over the very bytes just encoded, so a failure here points at the
    // layout and not at a checksum mismatch.
    ASSERT_EQ(readScript(e.bytes(), checksum(e.bytes()), read), Code::Ok);
    EXPECT_EQ(read, expected);
}

// The header's numbers repeat one digit each (0x111, 0x22222222 and so on), so a value found in
// the wrong member shows which field it came from.
TEST(HandEncodedArchiveHeader, EveryFieldIsReadFromItsOffset)
{
    Encoder e;
    e.u32(0xA4F23DE5).text("31.0.5").u32(0x21).i32(0x111).u32(0x22222222).u32(0x33333333);
    // The 2 is the file count, and it decides how many content sizes follow: 0x777 and 0x888. With
    // a 3 here the reader would need four more bytes.
    e.i32(0x444).i32(2).i32(0x555).u32(0x66666666).i32(0x777).i32(0x888);

    ByteReader reader(e.bytes());
    ArchiveHeader header;
    ASSERT_EQ(readArchiveHeader(reader, header), Code::Ok);
    EXPECT_EQ(header.productFlags2, 0x21u);
    EXPECT_EQ(header.scriptSize, 0x111);
    EXPECT_EQ(header.scriptChecksum, 0x22222222u);
    EXPECT_EQ(header.stubChecksum, 0x33333333u);
    EXPECT_EQ(header.archiveSize, 0x444);
    EXPECT_EQ(header.fileCount, 2);
    EXPECT_EQ(header.dataAreaSize, 0x555);
    EXPECT_EQ(header.dataAreaChecksum, 0x66666666u);
    EXPECT_EQ(header.contentSizes, (std::vector<int32_t>{0x777, 0x888}));
    EXPECT_EQ(reader.position(), e.bytes().size()) << "the header ends after the content sizes";
}

}  // namespace
}  // namespace format
