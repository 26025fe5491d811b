// The component registration of one installation: the kinds registered as
// each file is written (fonts, Windows Installer packages, control-panel
// applets), and those registered once every file is in place (COM servers,
// type libraries, driver INF files), each under its own crash guard.
#pragma once

#include "core/String.h"
#include "format/FileRecord.h"

// After a file of the record has been written to targetW (wide): kinds 4,
// 11 and 12 are registered at once; other kinds have nothing to do here.
void RegisterWrittenComponent(const format::FileRecordFields& record, const String& targetW);

// After all files, in this order: with an uninstall record the shared-file
// counts, the COM servers and type libraries of the installation lists,
// status text 26 and progress 95, the driver INF files.
void RegisterComponentsAfterFiles();
