// "Uninstall.DAT": the file list, then one section per kind of integration
// to undo, written whole in one go. The installation writes it at the end;
// the uninstaller writes it again with what it could not remove.
#pragma once

#include "core/String.h"
#include "uninstall/UninstallData.h"

// The string numbers that "[Strings]" carries, in their order, before the
// banner text (entry 999).
extern const int kRecordedStrings[25];

// The whole text (narrow, CRLF lines). The "[Strings]" texts come from the
// string table in the current language, as UTF-8.
String UninstallRecordText(UninstallData& data);

// "Uninstall.DAT" in the (wide) uninstall data folder.
String UninstallRecordPath(const String& uninstallDir);

// Creates or truncates the file and writes the text. False with the system
// error in the thread's last error.
bool WriteUninstallRecord(UninstallData& data, const String& uninstallDir);

// The installation's write: a failure goes to the failure summary as
// string 31, the path and the system error text.
bool SaveInstallationRecord(UninstallData& data, const String& uninstallDir);
