#pragma once
// The one ordered list of the script's fields, shared by the reader and the
// writer so that both take the fields in exactly the same order. `Io` is the
// direction: ScriptReader's decoder (reads into the struct, applies the
// checks, stops at the first failure) or ScriptWriter's encoder (writes the
// struct, ignores the checks). `S` is Script or const Script.
//
// Io operations: u8/u16/u32/i32/u64/f64/text/wtext/date/raw, blob8/16/32,
// bitmap (i32 count, then the bytes; true when bytes follow), check(condition,
// code), checksumPoint(), countedList(list, limit, code, entry),
// endedList(list, first text member, end text, limit, code, rest of entry),
// languageCount(names), localisedStrings(strings, count), endMarker().

#include "format/Codes.h"
#include "format/Script.h"

namespace format {

// Moving, adding or dropping a call changes reader and writer together, so a round trip still
// succeeds while scripts stored in the former order no longer decode.
template <typename Io, typename S>
void transferScriptFields(Io& io, S& s)
{
    io.u64(s.productFlags);       // 1
    io.u8(s.automaticMode);       // 2
    io.text(s.taskbarText);       // 3
    io.wtext(s.displayTitle);     // 4
    io.f64(s.titleSize);          // 5
    io.u32(s.progressPlacement);  // 6
    // The decoder compares the checksum of the whole buffer here, so a damaged script fails before
    // any list count or blob length is taken from it.
    io.checksumPoint();
    io.u16(s.statusMinimumMs);  // 7
    io.check(s.statusMinimumMs <= kMaxStatusTimeMs, Code::StatusTimeOutOfRange);
    io.u8(s.shortcutMode);           // 8
    io.date(s.uninstallerDate);      // 9
    io.text(s.publisher);            // 10
    io.text(s.productName);          // 11
    io.text(s.productDescription);   // 12
    io.u8(s.bitness);                // 13
    io.u8(s.sharedFolderBase);       // 14
    io.text(s.sharedPath);           // 15
    io.text(s.removableSharedPath);  // 16
    io.wtext(s.productStartMenu);    // 17
    io.text(s.displayVersion);       // 18
    io.text(s.defaultInstallDir);    // 19
    io.text(s.productRegistry);      // 20
    io.text(s.registryEntries);      // 21
    io.i32(s.bitmapSize);            // 22
    // The size is signed, so the lower bound is needed as well: a stored -1 would pass the upper
    // limit alone.
    io.check(s.bitmapSize >= 0 && s.bitmapSize <= kMaxBitmapSize, Code::BitmapSizeOutOfRange);
    io.i32(s.stretchMode);                                                           // 23
    io.blob16(s.greetingLink);                                                       // 24
    // The entries are plain byte strings, so one blob32 is the whole entry.
    io.countedList(s.licenceTexts, kMaxDocumentTexts, Code::LicenceCountOutOfRange,  // 25
                   [&](auto& text) { io.blob32(text); });
    io.countedList(s.readmeTexts, kMaxDocumentTexts, Code::ReadmeCountOutOfRange,  // 26
                   [&](auto& text) { io.blob32(text); });
    io.text(s.uninstallSubdir);        // 27
    io.text(s.uninstallerFileName);    // 28
    io.text(s.uninstallKeyName);       // 29
    io.text(s.previousLocationValue);  // 30
    io.wtext(s.bannerText);            // 31
    io.u8(s.sideBitmapFrame);          // 32
    io.u32(s.titleColor);              // 33
    io.u8(s.titleShadow);              // 34
    io.u8(s.titlePosition);            // 35
    io.text(s.titleFont);              // 36
    io.u32(s.topColor);                // 37
    io.u32(s.bottomColor);             // 38
    // An empty bitmap stores just its count of 0. bitmapTpi then takes no bytes, and decoding
    // leaves the member as it was.
    if (io.bitmap(s.backgroundBitmap))
        io.u32(s.bitmapTpi);  // 39
    io.u8(s.copyrightPos);    // 40
    // With position 0 the next stored byte already belongs to field 41 or 42; taking these four
    // anyway would shift everything after them.
    if (s.copyrightPos != 0) {
        io.u32(s.copyrightColor);
        io.f64(s.copyrightSize);
        io.wtext(s.copyrightText);
        io.text(s.copyrightFont);
    }
    // Tests the flags taken as field 1. With the bit clear the writer leaves both texts out, even
    // when the struct holds them.
    if (s.productFlags & product_flag::NeedsMasterProduct) {  // 41
        io.text(s.masterUninstallKey);
        io.text(s.masterDisplayName);
    }
    io.text(s.desktopFolderName);    // 42
    io.blob32(s.desktopFolderIcon);  // 43
    io.text(s.preInstallBatch);      // 44
    io.text(s.postInstallBatch);     // 45
    io.text(s.installExitBatch);     // 46
    io.text(s.uninstallBatch1);      // 47
    io.text(s.uninstallBatch2);      // 48
    io.text(s.upgradeBatch);         // 49
    io.text(s.reinstallBatch);       // 50
    // Stored without a length, so all 20 bytes have to pass through to keep field 52 in its place.
    io.raw(s.unused51);              // 51
    io.u32(s.excludedSystems);       // 52
    io.u8(s.dataAreaInFile);         // 53
    io.text(s.exitDocument);         // 54
    io.text(s.exitProgram);          // 55
    io.text(s.exitSecondDocument);   // 56
    io.text(s.notifyInstallUrl);     // 57
    io.text(s.notifyUpgradeUrl);     // 58
    io.text(s.notifyDowngradeUrl);   // 59
    io.text(s.notifyReinstallUrl);   // 60
    io.text(s.notifyUninstallUrl);   // 61
    io.text(s.oldVersionThreshold);  // 62
    io.blob8(s.noDowngradeBelow);    // 63
    io.text(s.installPassword);      // 64
    io.text(s.mustUninstallBelow);   // 65
    io.text(s.firewallExceptions);   // 66
    io.u64(s.extraDiskSpace);        // 67
    // No count is stored; the array's size fixes how many values there are.
    for (auto& layout : s.pageLayouts)
        io.i32(layout);
    // Without the bit not even a zero length is stored, unlike field 43, whose length is there
    // when the icon is empty.
    if (s.productFlags & product_flag::KeepsUninstallRecord)
        io.blob32(s.uninstallerIcon);                                                      // 68
    // endedList() takes the pattern itself, because it must be compared with the end text before
    // it is known whether an entry follows. The lambda covers the remaining members: one deletion
    // is stored as pattern, kind, value, flags, end text.
    io.endedList(s.conditionalDeletions, &ConditionalDeletion::pattern, kDeletionListEnd,  // 69
                 kMaxConditionalDeletions, Code::TooManyConditionalDeletions, [&](auto& entry) {
                     io.u8(entry.conditionKind);
                     io.text(entry.conditionValue);
                     io.u8(entry.flags);
                 });
    // A count comes first here, so no end text is needed and the lambda covers every member, the
    // first one included.
    io.countedList(s.fileAssociations, kMaxListEntries, Code::AssociationCountOutOfRange,  // 70
                   [&](auto& entry) {
                       io.i32(entry.kind);
                       io.text(entry.extension);
                       io.text(entry.typeName);
                       io.text(entry.description);
                       io.text(entry.verb);
                       io.text(entry.verbLabel);
                       io.text(entry.command);
                       io.wtext(entry.language);
                       io.text(entry.icon);
                   });
    // The calls, not the member declarations, set the stored order: reordering the struct leaves
    // the format alone, reordering these lines breaks it.
    io.countedList(s.shortcuts, kMaxListEntries, Code::ShortcutCountOutOfRange,  // 71
                   [&](auto& entry) {
                       io.text(entry.target);
                       io.text(entry.name);
                       io.text(entry.icon);
                       io.text(entry.arguments);
                       io.text(entry.workingDirectory);
                       io.u8(entry.desktop);
                       io.u8(entry.startMenu);
                       io.u8(entry.startup);
                       io.text(entry.otherFolder);
                       io.u8(entry.runMode);
                       io.u8(entry.keep);
                   });
    io.wtext(s.driveRootCommand);                                                            // 72
    io.text(s.driveRootName);                                                                // 73
    io.wtext(s.taskbarPinCommand);                                                           // 74
    io.wtext(s.taskbarPinName);                                                              // 75
    io.countedList(s.uninstallValues, kMaxListEntries, Code::UninstallValueCountOutOfRange,  // 76
                   [&](auto& entry) {
                       io.text(entry.name);
                       io.u8(entry.type);
                       io.text(entry.data);
                   });
    io.blob32(s.productIcon);                                                     // 77
    // Works as field 69 does, with windowClass as the text that can end the list. An empty class
    // does not end it; only an exact match does.
    io.endedList(s.programsToClose, &AutoCloseEntry::windowClass, kCloseListEnd,  // 78
                 kMaxProgramsToClose, Code::TooManyProgramsToClose, [&](auto& entry) {
                     io.text(entry.windowTitle);
                     io.text(entry.programName);
                     io.u8(entry.action);
                     io.u8(entry.when);
                 });
    // Decoding sizes languageNames here without reading a name. The loop for field 81 relies on
    // that size, since the names come after field 80.
    io.languageCount(s.languageNames);  // 79
    io.i32(s.stringsPerLanguage);       // 80
    // A negative count that fails here is still multiplied below, but the decoder's
    // localisedStrings() then returns without using the product.
    io.check(s.stringsPerLanguage >= 1 && s.stringsPerLanguage <= kMaxStringsPerLanguage,
             Code::StringCountOutOfRange);
    for (auto& name : s.languageNames)
        io.wtext(name);                      // 81
    // With 3 strings and 2 languages the count is 6: string 0 in both languages, then string 1,
    // then string 2.
    io.localisedStrings(s.localisedStrings,  // 82
                        static_cast<size_t>(s.stringsPerLanguage) * s.languageNames.size());
    io.endMarker();  // 83
}

}  // namespace format
