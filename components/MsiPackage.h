// Windows Installer packages (kind 11): installed as they are written, and
// removed with the product when their entry asks for it.
#pragma once

#include "core/Array.h"
#include "core/String.h"

#include <cstdint>

// The package at targetW, installed with "REBOOT=R" at the entry's
// user-interface level. Success with removeWithProduct (entry flag bit 7)
// adds the "[MSI]" line; a failure reaches the failure summary.
void InstallMsiPackage(const String& targetW, std::uint32_t uiLevel, bool removeWithProduct);

// The "[MSI]" lines ("\"package\",level"): each package removed. The lines
// of the packages that could not be removed stay in lines (the others,
// and lines that name no package, leave it); each such failure adds its
// wide text to errors.
void RemoveRecordedPackages(Array<String>& lines, String& errors);
