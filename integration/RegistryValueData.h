// The data of a registry-list value, built from the line's data text by its
// type code: 1 REG_SZ (installation variables expanded), 2 REG_EXPAND_SZ
// (as written), both read in code page 1252 and stored as UTF-16; 3
// REG_BINARY from hexadecimal byte pairs (blanks ignored); 4 REG_DWORD and
// 11 REG_QWORD from a decimal number. Any other code gives empty data of
// that type.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

struct RegistryValueData {
    DWORD type = REG_NONE;
    String bytes;
};

RegistryValueData RegistryValueOf(int typeCode, const String& text);
