// Test access to the system's "PendingFileRenameOperations" list with the
// registry's own calls. Every test program of the prefix shares the value,
// so a test adds its pairs behind the others and removes only its own.
#pragma once

#include <string>
#include <vector>

namespace pending {

// Every entry, empty ones included; the list's final zero is not an entry.
std::vector<std::wstring> Read();
void Write(const std::vector<std::wstring>& entries);
void Append(const std::vector<std::wstring>& entries);
// The entries from the first one that names a path in folder (letter case
// ignored) on: a test's own tail of the list.
std::vector<std::wstring> TailFrom(const std::vector<std::wstring>& entries, const std::wstring& folder);
// Removes every pair one of whose entries names a path in folder.
void RemovePairsIn(const std::wstring& folder);

}  // namespace pending
