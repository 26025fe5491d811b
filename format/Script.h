#pragma once
// The setup script as plain values, one member per script field (the number
// in each comment is the field's place in the stored order). Narrow texts
// (std::string) are kept exactly as stored, "|" marker included; wide texts
// are UTF-16 (std::u16string); blobs and raw fields are byte strings.
// The script reader fills this struct and the script writer encodes it; the
// writer stores what it is given, limits included, so that out-of-range
// scripts can be produced on purpose.

#include "format/Bytes.h"
#include "format/DateFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace format {

// Field 69 entry (`FileDeletion`). The list ends with the pattern "~~THE END~~".
struct ConditionalDeletion {
    std::string pattern;  // path or wildcard pattern
    uint8_t conditionKind = 0;
    std::string conditionValue;
    uint8_t flags = 0;

    bool operator==(const ConditionalDeletion&) const = default;
};

// Field 70 entry (`FileAssociation`).
struct FileAssociationEntry {
    int32_t kind = 0;
    std::string extension;
    std::string typeName;
    std::string description;
    std::string verb;
    std::string verbLabel;
    std::string command;
    std::u16string language;  // empty: applies to every language
    std::string icon;

    bool operator==(const FileAssociationEntry&) const = default;
};

// Field 71 entry (`ShortcutEntry`).
struct ShortcutEntry {
    std::string target;
    std::string name;  // UTF-8 as it stands
    std::string icon;
    std::string arguments;
    std::string workingDirectory;
    uint8_t desktop = 0;
    uint8_t startMenu = 0;
    uint8_t startup = 0;
    std::string otherFolder;
    uint8_t runMode = 0;
    uint8_t keep = 0;

    bool operator==(const ShortcutEntry&) const = default;
};

// Field 76 entry: an additional value of the uninstall record's key.
struct UninstallValue {
    std::string name;  // value name, or key path and value name
    uint8_t type = 0;
    std::string data;

    bool operator==(const UninstallValue&) const = default;
};

// Field 78 entry (`AutoCloseEntry`). The list ends with the window class
// "~~THE~END~~".
struct AutoCloseEntry {
    std::string windowClass;
    std::string windowTitle;
    std::string programName;
    uint8_t action = 0;
    uint8_t when = 0;

    bool operator==(const AutoCloseEntry&) const = default;
};

struct Script {
    uint64_t productFlags = 0;             // 1  `ProductFlags` (flag words A and B)
    uint8_t automaticMode = 0;             // 2  1 forces automatic mode on, 2 off
    std::string taskbarText;               // 3  `TaskbarText`
    std::u16string displayTitle;           // 4  `DisplayTitle`
    double titleSize = 0;                  // 5  `TitleSize`
    uint32_t progressPlacement = 0;        // 6  placement code of the progress page
    uint16_t statusMinimumMs = 0;          // 7  minimum display time of a status text
    uint8_t shortcutMode = 0;              // 8  `ShortcutMode`
    DateFields uninstallerDate;            // 9  date given to the uninstaller file
    std::string publisher;                 // 10 `Publisher`
    std::string productName;               // 11 `DisplayName`
    std::string productDescription;        // 12 "<description>"
    uint8_t bitness = 0;                   // 13 `Bitness`
    uint8_t sharedFolderBase = 0;          // 14 base of the shared folder
    std::string sharedPath;                // 15 `SharedPath`
    std::string removableSharedPath;       // 16 shared folder on removable media
    std::u16string productStartMenu;       // 17 `ProductStartMenu`
    std::string displayVersion;            // 18 `DisplayVersion`
    std::string defaultInstallDir;         // 19 default installation directory
    std::string productRegistry;           // 20 `ProductRegistry`
    std::string registryEntries;           // 21 "[Registry2]" entries
    int32_t bitmapSize = 0;                // 22 `BitmapSize`
    int32_t stretchMode = 0;               // 23 `StretchMode`
    Bytes greetingLink;                    // 24 blob16: web address on the greeting page
    std::vector<Bytes> licenceTexts;       // 25 one `LicenseDlg` page each
    std::vector<Bytes> readmeTexts;        // 26 one `ReadmeDlg` page each
    std::string uninstallSubdir;           // 27 `UninstallSubdir`
    std::string uninstallerFileName;       // 28 uninstaller's file name
    std::string uninstallKeyName;          // 29 name under the Uninstall key
    std::string previousLocationValue;     // 30 registry value of the previous location
    std::u16string bannerText;             // 31 banner text
    uint8_t sideBitmapFrame = 0;           // 32 frame of the side bitmap
    uint32_t titleColor = 0;               // 33 `TitleColor`
    uint8_t titleShadow = 0;               // 34 `TitleShadow`
    uint8_t titlePosition = 0;             // 35 `TitlePosition`
    std::string titleFont;                 // 36 `TitleFont`
    uint32_t topColor = 0;                 // 37 `TopColor`
    uint32_t bottomColor = 0;              // 38 `BottomColor`
    Bytes backgroundBitmap;                // 39 bitmap bytes (i32 count, then the bytes)
    uint32_t bitmapTpi = 0;                // 39 `BitmapTPI`, stored only with a bitmap
    uint8_t copyrightPos = 0;              // 40 `CopyrightPos`; 0 = nothing follows
    uint32_t copyrightColor = 0;           // 40 `CopyrightColor`
    double copyrightSize = 0;              // 40 `CopyrightSize`
    std::u16string copyrightText;          // 40 `CopyrightText`
    std::string copyrightFont;             // 40 `CopyrightFont`
    std::string masterUninstallKey;        // 41 only with ProductFlags bit 16
    std::string masterDisplayName;         // 41 only with ProductFlags bit 16
    std::string desktopFolderName;         // 42 desktop folder for the shortcuts
    Bytes desktopFolderIcon;               // 43 blob32 "Desktop Icon.ico"
    std::string preInstallBatch;           // 44 Pre-Installation Batch
    std::string postInstallBatch;          // 45 Post-Installation Batch
    std::string installExitBatch;          // 46 Installation-Exit Batch
    std::string uninstallBatch1;           // 47 `UninstallBatch1`
    std::string uninstallBatch2;           // 48 `UninstallBatch2`
    std::string upgradeBatch;              // 49 Upgrade Batch
    std::string reinstallBatch;            // 50 Reinstall Batch
    std::array<uint8_t, 20> unused51{};    // 51 raw 20, not used by the installer
    uint32_t excludedSystems = 0;          // 52 mask of operating-system family bits
    uint8_t dataAreaInFile = 0;            // 53 0 = data area from the image, else from the file
    std::string exitDocument;              // 54 opened at exit (box 1023)
    std::string exitProgram;               // 55 started at exit (box 1025)
    std::string exitSecondDocument;        // 56 opened at exit (box 1029)
    std::string notifyInstallUrl;          // 57 after a new installation
    std::string notifyUpgradeUrl;          // 58 after an upgrade
    std::string notifyDowngradeUrl;        // 59 after a downgrade
    std::string notifyReinstallUrl;        // 60 after a reinstallation
    std::string notifyUninstallUrl;        // 61 `NotifyURL`
    std::string oldVersionThreshold;       // 62 old-version warning threshold
    Bytes noDowngradeBelow;                // 63 blob8 `NoDowngradeBelow`
    std::string installPassword;           // 64 empty = no `EnterPassword` page
    std::string mustUninstallBelow;        // 65 must-uninstall threshold version
    std::string firewallExceptions;        // 66 lines of four ";"-separated fields
    uint64_t extraDiskSpace = 0;           // 67 bytes added to the estimate
    std::array<int32_t, 8> pageLayouts{};  // 67 greeting, language, licence, readme,
                                           //    directory, Start menu, progress, summary
    Bytes uninstallerIcon;                 // 68 only with ProductFlags bit 2: "uninstall.ico"
    std::vector<ConditionalDeletion> conditionalDeletions;  // 69 at most 1001
    std::vector<FileAssociationEntry> fileAssociations;     // 70 at most 1000
    std::vector<ShortcutEntry> shortcuts;                   // 71 at most 1000
    std::u16string driveRootCommand;                        // 72 drive-root shortcut command
    std::string driveRootName;                              // 73 drive-root shortcut name (UTF-8)
    std::u16string taskbarPinCommand;                       // 74 taskbar pin command
    std::u16string taskbarPinName;                          // 75 taskbar pin name
    std::vector<UninstallValue> uninstallValues;            // 76 at most 1000
    Bytes productIcon;                                      // 77 "product.ico" (`DisplayIcon`)
    std::vector<AutoCloseEntry> programsToClose;            // 78 at most 1000
    std::vector<std::u16string> languageNames;              // 79 count L (u8), 81 the names
    int32_t stringsPerLanguage = 0;                         // 80 S
    std::vector<std::u16string> localisedStrings;           // 82 S × L, string by string:
                                                            //    [s * L + l] is string s in language l
    // 83 is the end marker, written and checked by the codec.

    const std::u16string& localisedString(size_t string, size_t language) const
    {
        return localisedStrings[string * languageNames.size() + language];
    }

    bool operator==(const Script&) const = default;
};

}  // namespace format
