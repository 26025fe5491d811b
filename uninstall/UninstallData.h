// The uninstall record in memory: the lists of "Uninstall.DAT" and the
// values of the product's Uninstall key that the uninstaller reads first.
// The installation fills one of these while it runs (the file installer,
// the shortcut, association, integration steps append to the plain lists)
// and the record writer turns it into "Uninstall.DAT"; the uninstaller gets
// its own from the record reader, removes what the lists name, and hands
// what is left back to the same writer.
//
// The localised texts of "[Strings]" are not held here: the writer takes
// them from the string table of the chosen language, and the reader puts
// them back into it (RestoreStringEntry).
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "format/Script.h"

#include <cstdint>

// "[Associations]" entry. Narrow texts as recorded; only whether icon is
// empty matters to the uninstaller.
struct FileAssociation {
    String extension;
    String typeName;  // file-type key name
    String verb;
    String icon;
};

// "[ConditionalDelete]" entry. The path may hold %...% variables; a relative
// one is taken from the installation folder. Flags as the setup script's
// (DeletionAtRestartOnly ... DeletionAtUninstallation).
struct FileDeletion {
    String path;
    int conditionKind = 0;  // 0-6
    String conditionValue;  // a date or a number
    int flags = 0;
};

struct UninstallData {
    // The file list: narrow lines (narrow-text convention), each ending in
    // "\r\n": a path, "~" and a folder, or "!" and a registry value path.
    // The installation takes it from its uninstall file list
    // (engine/UninstallList.h), which records each folder once.
    String fileList;
    Array<FileAssociation> associations;
    // Programs to close at uninstallation. The record keeps the three texts
    // and the action; the reader sets `when` to 4 for action 2 (ask the
    // user), otherwise to 2.
    Array<format::AutoCloseEntry> autoClose;
    Array<String> firewallLines;  // the script's firewall lines unchanged
    Array<String> infLines;       // installed INF file paths
    Array<String> registryLines;  // value paths "\HKLM\...\Cpls\name"
    Array<String> msiLines;       // "\"package\",level"
    String registry2Text;         // the script's registry lines, each ending in "\r\n"
    // Every entry; the writer records only those with DeletionAtUninstallation.
    Array<FileDeletion> conditionalDeletions;
};

// The look of the background window as recorded in the Uninstall key; the
// reader's defaults apply to missing values.
struct RecordedBackground {
    String displayTitle;  // wide; taken as the fixed title
    double titleSize = 1.0;
    std::uint32_t titleColor = 0;  // COLORREF; default COLOR_WINDOWTEXT
    std::uint32_t titleShadow = 1;
    std::uint32_t topColor = 0;  // COLORREF; default COLOR_WINDOW
    std::uint32_t bottomColor = 0;
    bool monoColor = true;
    std::uint32_t titlePosition = 0;
    String titleFont;      // wide
    String taskbarText;    // wide
    String copyrightText;  // wide
    String copyrightFont;  // wide
    double copyrightSize = 0.0;
    int copyrightColor = -1;  // 0x00BBGGRR, -1 = no colour
    std::uint32_t copyrightPos = 0;
    // Read only with a background bitmap (ProductFlags bit 15).
    std::int32_t bitmapTpi = -1;
    std::uint32_t stretchMode = 0;
    std::uint32_t bitmapSize = 0;
};

// The values the uninstaller reads from the key before "Uninstall.DAT".
struct RecordedProduct {
    String displayName;      // wide; the /u: name when the value is empty
    String installLocation;  // wide; empty means the record is corrupt
    std::int64_t productFlags = 0;
    std::int32_t productFlags2 = 0;
    std::uint32_t bitness = 0;
    RecordedBackground background;
    String displayVersion;   // wide
    String uninstallSubdir;  // wide (the narrow value under the marker convention)
    String productFonts;     // narrow, as recorded
    std::uint32_t shortcutMode = 0;
    String notifyUrl;  // wide
};
