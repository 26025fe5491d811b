#pragma once
// Result codes of the archive reader and the script decoder, and the fixed
// constants of the ".setup" archive. A numeric code is the number that the
// corrupt-installer message shows ("Error code: %d").

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/ProductFlags.h"

namespace format {

enum class Code : int32_t {
    Ok = 0,

    // Outcomes that are not a corrupt-archive number; each has its own message.
    NoInstallationData = -1,  // no section named ".setup"
    VersionMismatch = -2,     // the header's engine version differs from ours
    DataAreaUnreadable = -3,  // the data area's source could not read its bytes

    NegativeContentSize = 5,  // a content of negative size reaches the file writer
    SectionRawOffsetZero = 9,
    SectionUnreachable = 10,    // the raw-data offset lies beyond the file
    StatusTimeOutOfRange = 19,  // script field 7
    BadMagic = 20,
    ScriptSizeOutOfRange = 22,
    LicenceCountOutOfRange = 24,  // script field 25
    ScriptChecksumMismatch = 25,
    ReadmeCountOutOfRange = 26,  // script field 26
    FileCountNegative = 27,
    ContentSizeOutOfRange = 28,  // an entry of the header's content-size table
    DataAreaSizeNegative = 29,
    LanguageCountOutOfRange = 30,  // script field 79
    StringCountOutOfRange = 31,    // script field 80
    BadEndMarker = 32,             // script field 83
    StubUnreadable = 35,
    AssociationCountOutOfRange = 36,     // script field 70
    UninstallValueCountOutOfRange = 37,  // script field 76
    TooManyConditionalDeletions = 38,    // script field 69
    BitmapSizeOutOfRange = 39,           // script field 22
    StubChecksumMismatch = 40,
    TooManyProgramsToClose = 41,  // script field 78
    AfterSectionUnreadable = 42,
    PeOffsetOutOfRange = 43,
    SectionCountOutOfRange = 44,
    ArchiveSizeNegative = 45,
    DataAreaLengthMismatch = 46,
    ScriptNotInflatable = 47,
    ShortcutCountOutOfRange = 48,  // script field 71
    DataAreaChecksumMismatch = 55,
    BlockNotInflatable = 60,
    BlockLengthNotPositive = 61,
    BlockChecksumMismatch = 62,
    BlockLongerThanRest = 63,
    DeletionDateInvalid = 65,  // checked where the deletions run
    RecordWithoutName = 70,
    RecordContentSizeNegative = 71,
    RecordContentSizeTooLarge = 72,
    DataAreaBytesLeft = 80,
    RecordStreamBytesLeft = 83,
    FirewallLineMalformed = 90,  // checked where the firewall list is used
    ContentChecksumMismatch = 100,
    FileKindUnknown = 110,  // checked by the file installer
};

constexpr int32_t number(Code code)
{
    return static_cast<int32_t>(code);
}

// Archive header and data area.
constexpr uint32_t kArchiveMagic = 0xA4F23DE5;
constexpr std::string_view kEngineVersion = "31.0.5";
constexpr std::string_view kSectionName = ".setup";
constexpr int32_t kMaxScriptSize = 0x31FFFFF;
constexpr int32_t kMaxContentSize = 0x40000000;

// PE image limits checked while locating the section.
constexpr uint32_t kMinPeOffset = 64;
constexpr uint32_t kMaxPeOffset = 4096;
constexpr uint16_t kMinSectionCount = 4;
constexpr uint16_t kMaxSectionCount = 99;

// Script limits, sentinels and the end marker.
constexpr uint16_t kMaxStatusTimeMs = 9999;
constexpr int32_t kMaxBitmapSize = 100;
constexpr int32_t kMaxDocumentTexts = 20;          // fields 25 and 26
constexpr int32_t kMaxListEntries = 1000;          // fields 70, 71, 76
constexpr size_t kMaxConditionalDeletions = 1001;  // field 69
constexpr size_t kMaxProgramsToClose = 1000;       // field 78
constexpr int32_t kMaxLanguages = 200;
constexpr int32_t kMaxStringsPerLanguage = 10000;
constexpr std::string_view kDeletionListEnd = "~~THE END~~";
constexpr std::string_view kCloseListEnd = "~~THE~END~~";
constexpr uint32_t kScriptEndMarker = 0xD3E82B97;

}  // namespace format
