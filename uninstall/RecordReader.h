// The uninstaller's reading of the uninstall record: the product's
// Uninstall key (with type conversion and defaults) and "Uninstall.DAT".
#pragma once

#include "core/RegistryKey.h"
#include "core/String.h"
#include "uninstall/UninstallData.h"

#include <cstdint>

// Opens HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\<name>
// (wide name) in the process's own view, never creating it; RegistryOpened
// or RegistryFailed (the system error in the thread's last error).
int OpenUninstallRecordKey(RegistryKey& key, const String& uninstallName);

// Value reading with type conversion: a number stored as text, or a text
// holding a number, gives the same result; a missing value the default.
String ReadRecordText(const RegistryKey& key, const wchar_t* name,
                      const wchar_t* defaultValue = L"");  // wide
// A value written as narrow text, read through the ANSI interface as it
// stands ("|" marker included): SharedPath, SharedFiles, ProductFonts ...
String ReadRecordNarrow(const RegistryKey& key, const wchar_t* name);
std::int64_t ReadRecordNumber(const RegistryKey& key, const wchar_t* name, std::int64_t defaultValue);
double ReadRecordDecimal(const RegistryKey& key, const wchar_t* name, double defaultValue);

// The values read before "Uninstall.DAT", in their order (DisplayName ...
// NotifyURL, then the bitmap values with ProductFlags bit 15). The values
// read later are read at the step that uses them: SharedPath, SharedFiles
// and ProductRegistry with ReadRecordNarrow, as they were written narrow;
// ProductStartMenu, UninstallBatch1 and UninstallBatch2 with ReadRecordText.
void ReadRecordedProduct(const RegistryKey& key, const String& uninstallName, RecordedProduct& product);

// Fills data from the text of "Uninstall.DAT" (narrow) and restores the
// "[Strings]" entries into the string table.
void ParseUninstallRecord(const String& text, UninstallData& data);

// Reads "Uninstall.DAT" from the wide path and parses it. On failure returns
// false with the refusal text "The uninstall information for %s could not
// be loaded. ..." (wide) filled with the product name, the path and the
// file error.
bool LoadUninstallRecord(const String& path, const String& productName, UninstallData& data,
                         String& failureText);
