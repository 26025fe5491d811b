// The first step of the uninstallation: finding the product's Uninstall key
// and the values read before "Uninstall.DAT", or the text that refuses.
#pragma once

#include "core/RegistryKey.h"
#include "core/String.h"
#include "uninstall/UninstallData.h"

// uninstallName is wide. On success the key is open for reading and writing
// and product holds its values; otherwise refusal holds the text to show.
bool OpenUninstallRecord(const String& uninstallName, RegistryKey& key, RecordedProduct& product,
                         String& refusal);
